#pragma once
// Authored enumerations: every value is a data asset in the resource store (a ".asset" file
// with a "class"), carrying an identifier and a sort order. Each enumeration class gets a
// registry of all its values, loaded from the store once and then served from a cache.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Engine.h"
#include "engine/TypeName.h"

namespace Framework {

// Values are handed out as std::shared_ptr<T>, and `==` on those is the identity test the
// game relies on: the same asset gives true, none against none gives true, none against a
// value gives false. Two distinct assets never share an instance id, so this agrees with
// Equals.
class ScriptableEnum : public engine::Asset {
  public:
    const std::string& ID() const { return _id; }
    std::int32_t Order() const { return _order; }

    // Reads "_id" and "_order", both optional. Subclasses that read more call this first.
    void Read(engine::Fields& fields) override;

    // Same engine instance id; false for none.
    virtual bool Equals(const ScriptableEnum* other) const;
    virtual int GetHashCode() const;
    // The ID, or the asset name while the ID is empty.
    virtual std::string ToString() const;

    // The registry. T is a concrete enumeration class; registry order is Order ascending,
    // then asset name. Every call returns a fresh vector, so callers may change it freely.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetValues();
    // The first value, in registry order, whose asset name or ID matches, ignoring case.
    template <class T>
    static std::shared_ptr<T> GetValue(std::string_view name);
    template <class T>
    static std::shared_ptr<T> GetValue(int index);
    template <class T>
    static bool HasValue(std::string_view name);
    // -1 for none or a value that is not in the registry.
    template <class T>
    static int GetIndex(const std::shared_ptr<T>& instance);
    template <class T>
    static int GetCount();
    // Forgets the registry and name lookups of T only; the next call loads T again.
    template <class T>
    static void ClearCache();
    static void ClearCache();

    // The remembered name lookups ("ItemData:Hammer"), for tests to inspect.
    static std::vector<std::string> NameCacheKeysForTesting();

  protected:
    ScriptableEnum() = default;

    void SetID(std::string id) { _id = std::move(id); }
    void SetOrder(std::int32_t order) { _order = order; }

    // Runs when the store has loaded the asset; overrides call this one.
    void OnLoaded() override;
    // The authoring tool's hook on every edit; nothing calls it while the game runs.
    virtual void OnValidate();

  private:
    template <class T>
    static void CheckEnumClass() {
        static_assert(std::is_base_of_v<ScriptableEnum, T>, "T must derive from ScriptableEnum");
    }
    template <class T>
    static std::string NameCacheKey(std::string_view name) {
        return engine::ShortTypeName<T>() + ":" + std::string(name);
    }
    void FillEmptyId();
    // Ordinal comparison with ASCII case folding: the authored names and IDs are ASCII.
    static bool EqualsIgnoringCase(std::string_view a, std::string_view b);
    static void ForgetNameLookups(const std::string& prefix);

    std::string _id;
    std::int32_t _order = 0;

    // Shared by every enumeration class for the life of the process.
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<ScriptableEnum>>> _cache;
    static std::map<std::string, std::shared_ptr<ScriptableEnum>, std::less<>> _nameCache;
};

template <class T>
std::vector<std::shared_ptr<T>> ScriptableEnum::GetValues() {
    CheckEnumClass<T>();
    const std::type_index type(typeid(T));
    if (const auto it = _cache.find(type); it != _cache.end()) {
        std::vector<std::shared_ptr<T>> copy;
        copy.reserve(it->second.size());
        for (const auto& value : it->second)
            copy.push_back(std::static_pointer_cast<T>(value));
        return copy;
    }
    auto values = engine::Resources::LoadAll<T>("");
    std::stable_sort(values.begin(), values.end(),
                     [](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
                         if (a->Order() != b->Order())
                             return a->Order() < b->Order();
                         return a->name() < b->name();
                     });
    for (const auto& value : values)
        static_cast<ScriptableEnum&>(*value).FillEmptyId();
    _cache[type].assign(values.begin(), values.end());
    return values;
}

template <class T>
std::shared_ptr<T> ScriptableEnum::GetValue(std::string_view name) {
    CheckEnumClass<T>();
    if (name.empty())
        return nullptr;
    auto key = NameCacheKey<T>(name);
    if (const auto it = _nameCache.find(key); it != _nameCache.end()) {
        // Classes of one short name in different namespaces share keys.
        return std::dynamic_pointer_cast<T>(it->second);
    }
    for (auto& value : GetValues<T>()) {
        if (EqualsIgnoringCase(value->name(), name) || EqualsIgnoringCase(value->ID(), name)) {
            _nameCache.emplace(std::move(key), value);
            return value;
        }
    }
    // A miss is not remembered: it is looked up in full again next time.
    return nullptr;
}

template <class T>
std::shared_ptr<T> ScriptableEnum::GetValue(int index) {
    auto values = GetValues<T>();
    if (index < 0 || index >= static_cast<int>(values.size()))
        return nullptr;
    return values[static_cast<std::size_t>(index)];
}

template <class T>
bool ScriptableEnum::HasValue(std::string_view name) {
    return GetValue<T>(name) != nullptr;
}

template <class T>
int ScriptableEnum::GetIndex(const std::shared_ptr<T>& instance) {
    if (instance == nullptr)
        return -1;
    const auto values = GetValues<T>();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]->Equals(instance.get()))
            return static_cast<int>(i);
    }
    return -1;
}

template <class T>
int ScriptableEnum::GetCount() {
    return static_cast<int>(GetValues<T>().size());
}

template <class T>
void ScriptableEnum::ClearCache() {
    CheckEnumClass<T>();
    _cache.erase(std::type_index(typeid(T)));
    ForgetNameLookups(NameCacheKey<T>(""));
}

}  // namespace Framework
