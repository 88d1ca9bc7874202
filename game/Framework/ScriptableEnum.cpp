/*
 * Holds the two caches behind the enumeration registry and the code that needs no type parameter.
 * _cache maps a class to its sorted values, and _nameCache maps a class name and looked-up name to
 * the value found. Both own their values through shared pointers until they are cleared.
 */
#include "game/Framework/ScriptableEnum.h"

#include <limits>

#include "engine/Content.h"

namespace Framework {

std::unordered_map<std::type_index, std::vector<std::shared_ptr<ScriptableEnum>>>
    ScriptableEnum::_cache;
std::map<std::string, std::shared_ptr<ScriptableEnum>, std::less<>> ScriptableEnum::_nameCache;

void ScriptableEnum::Read(engine::Fields& fields) {
    engine::Asset::Read(fields);
    fields.Get("_id", _id);
    fields.Get("_order", _order);
}

bool ScriptableEnum::Equals(const ScriptableEnum* other) const {
    return other != nullptr && other->GetInstanceID() == GetInstanceID();
}

int ScriptableEnum::GetHashCode() const {
    return GetInstanceID();
}

std::string ScriptableEnum::ToString() const {
    return _id.empty() ? name() : _id;
}

void ScriptableEnum::OnLoaded() {
    FillEmptyId();
}

void ScriptableEnum::OnValidate() {
    FillEmptyId();
}

void ScriptableEnum::FillEmptyId() {
    // An authored ID is kept; only an empty one takes the asset's name.
    if (_id.empty())
        _id = name();
}

bool ScriptableEnum::EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const auto fold = [](char c) {
        // Only A to Z are shifted, so 'H' matches 'h' whatever the locale, and other bytes must be
        // equal.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

void ScriptableEnum::ForgetNameLookups(const std::string& prefix) {
    // Keys are collected first because erasing the entry the loop stands on would invalidate its
    // iterator.
    std::vector<std::string> doomed;
    for (const auto& [key, value] : _nameCache) {
        // The prefix from ClearCache ends in a colon, so clearing "Item:" leaves "ItemData:Hammer"
        // alone.
        if (key.compare(0, prefix.size(), prefix) == 0)
            doomed.push_back(key);
    }
    for (const auto& key : doomed)
        _nameCache.erase(key);
}

void ScriptableEnum::ClearCache() {
    // Both go together, or a name lookup could still return a value from the earlier load.
    _cache.clear();
    _nameCache.clear();
}

std::vector<std::string> ScriptableEnum::NameCacheKeysForTesting() {
    std::vector<std::string> keys;
    keys.reserve(_nameCache.size());
    for (const auto& [key, value] : _nameCache)
        keys.push_back(key);
    return keys;
}

}  // namespace Framework
