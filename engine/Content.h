#pragma once
// Authored content: scenes and templates as JSON under content/, read into scene objects.
//
// An object:    {"name": "Pill", "active": true, "layer": 0, "tag": "Untagged",
//                "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//                "components": [{"class": "Pill", "field": value, ...}], "children": [...]}
// or a copy of a template: {"template": "Pill", "name": ..., "position": ...}.
// A rotation of four numbers is a quaternion [x, y, z, w] instead of Euler degrees.
// An object with "model": PATH (a model asset, such as a .glb) gets the model's objects as its
// children. An authored child with the name of a model object is that object: its transform
// fields replace the model's, its components are added to the model's and its children are
// matched the same way; the other authored children are built as usual.
// References: an object or its component by path from the file's root ("HUD/Reward1";
// in a template "" is the template's root), a component of a named class
// {"object": "HUD", "component": "VelUIMgr"}, a template by its name, an asset by its path
// in the resource store. null is none. An asset that is missing, or of another kind, costs only
// its field (an error line names the file and the field, and the field is none); any other
// fault refuses the whole file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {

class ResourceStore;
class ContentLoader;
class ContentCache;

// A fault in a content file, at a JSON pointer inside it.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string pointer, const std::string& message)
        : std::runtime_error(message), pointer_(std::move(pointer)) {}
    const std::string& pointer() const { return pointer_; }

  private:
    std::string pointer_;
};

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string className) {
        factories_[className] = [] { return std::make_unique<T>(); };
        names_[std::type_index(typeid(T))] = std::move(className);
    }
    std::unique_ptr<Component> Create(std::string_view className) const;
    bool Has(std::string_view className) const;
    // The registered name of a component's class, or "" when it has none.
    std::string NameOf(const std::type_info& type) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::type_index, std::string> names_;
};

// A template named in content: instantiate it to get a live copy.
template <class T = GameObject>
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// Where fields are read: resolves what a field refers to.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // Queues an object-path reference; it is resolved once the whole file is built.
    virtual void DeferObjectReference(const nlohmann::json& value, std::string pointer,
                                      std::function<void(GameObject*, Component*)> set,
                                      const std::type_info* componentType,
                                      std::function<bool(Component&)> matches) = 0;
    virtual bool HasTemplate(std::string_view name) const = 0;
    // The asset at a store path; none when there is none (reported through ReportFault).
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view path, const std::string& pointer) = 0;
    // A fault that costs one field only (a missing clip or picture): the field stays none and
    // the rest of the file is built. By default a context refuses the file instead.
    virtual void ReportFault(const std::string& pointer, const std::string& message) {
        throw ContentError(pointer, message);
    }
};

class Fields {
  public:
    Fields(const nlohmann::json& object, std::string pointer, FieldContext& context);

    bool Has(std::string_view key) const;
    const std::string& pointer() const { return pointer_; }
    const nlohmann::json& json() const { return object_; }

    // Reads a field if it is present; leaves the value as it was otherwise.
    template <class T>
    void Get(std::string_view key, T& out) {
        const auto it = object_.find(key);
        if (it == object_.end())
            return;
        used_.emplace_back(key);
        ReadValue(*it, PointerOf(key), out);
    }
    // Reads a field that must be present.
    template <class T>
    void Require(std::string_view key, T& out) {
        if (!Has(key))
            throw ContentError(pointer_, "missing field '" + std::string(key) + "'");
        Get(key, out);
    }
    // Keys of the object that no Get or Require has read, other than the ignored ones.
    std::vector<std::string> Unread(const std::vector<std::string>& ignored) const;

    template <class T>
    void ReadValue(const nlohmann::json& value, const std::string& pointer, T& out);

  private:
    std::string PointerOf(std::string_view key) const;
    [[noreturn]] static void WrongType(const std::string& pointer, const char* expected,
                                       const nlohmann::json& value);
    static float Number(const nlohmann::json& value, const std::string& pointer);
    template <int N>
    static glm::vec<N, float> Vector(const nlohmann::json& value, const std::string& pointer);

    const nlohmann::json& object_;
    std::string pointer_;
    FieldContext& context_;
    std::vector<std::string> used_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsTemplateRef : std::false_type {};
template <class T>
struct IsTemplateRef<TemplateRef<T>> : std::true_type {};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<std::shared_ptr<T>> : std::is_base_of<Asset, T> {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void Fields::ReadValue(const nlohmann::json& value, const std::string& pointer, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            WrongType(pointer, "true or false", value);
        out = value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!value.is_number_integer())
            WrongType(pointer, "an integer", value);
        out = static_cast<T>(value.get<std::int64_t>());
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer())
            WrongType(pointer, "an integer", value);
        // The parser keeps non-negative numbers unsigned; they may not fit a signed 64 bits.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                              : value.get<std::int64_t>() >=
                                        static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                    (value.get<std::int64_t>() < 0 ||
                                     static_cast<std::uint64_t>(value.get<std::int64_t>()) <=
                                         static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
        if (!fits)
            throw ContentError(pointer, "integer " + value.dump() + " is out of range");
        out = value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                         : static_cast<T>(value.get<std::int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(Number(value, pointer));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            WrongType(pointer, "a string", value);
        out = value.get<std::string>();
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        out = Vector<2>(value, pointer);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        out = Vector<3>(value, pointer);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        out = Vector<4>(value, pointer);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array())
            WrongType(pointer, "an array", value);
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadValue(value[i], pointer + "/" + std::to_string(i), out[i]);
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        T* slot = &out;
        if constexpr (std::is_same_v<Target, GameObject>) {
            context_.DeferObjectReference(
                value, pointer, [slot](GameObject* o, Component*) { *slot = Ref<GameObject>(o); },
                nullptr, nullptr);
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "Ref fields name objects or components");
            context_.DeferObjectReference(
                value, pointer,
                [slot](GameObject*, Component* c) {
                    *slot = Ref<Target>(dynamic_cast<Target*>(c));
                },
                &typeid(Target),
                [](Component& c) {
                    if constexpr (std::is_same_v<Target, Component>) {
                        return true;
                    } else {
                        return dynamic_cast<Target*>(&c) != nullptr;
                    }
                });
        }
    } else if constexpr (IsTemplateRef<T>::value) {
        if (value.is_null()) {
            out.name.clear();
            return;
        }
        if (!value.is_string())
            WrongType(pointer, "a template name", value);
        const auto name = value.get<std::string>();
        if (!context_.HasTemplate(name))
            throw ContentError(pointer, "dangling reference: no template '" + name + "'");
        out.name = name;
    } else if constexpr (IsAssetRef<T>::value) {
        using Target = typename IsAssetRef<T>::Target;
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        if (!value.is_string())
            WrongType(pointer, "an asset path", value);
        out = nullptr;
        auto asset = context_.LoadAsset(value.get<std::string>(), pointer);
        if (!asset)
            return;
        auto typed = std::dynamic_pointer_cast<Target>(asset);
        if (!typed) {
            context_.ReportFault(pointer, "asset '" + value.get<std::string>() + "' is not a " +
                                              ShortTypeName<Target>());
            return;
        }
        out = std::move(typed);
    } else if constexpr (requires(T & t, Fields & f) { t.Read(f); }) {
        if (!value.is_object())
            WrongType(pointer, "an object", value);
        Fields nested(value, pointer, context_);
        out.Read(nested);
        const auto unread = nested.Unread({});
        if (!unread.empty())
            throw ContentError(pointer + "/" + unread.front(),
                               "unknown field '" + unread.front() + "'");
    } else {
        static_assert(sizeof(T) == 0, "no content reader for this field type");
    }
}

template <int N>
glm::vec<N, float> Fields::Vector(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N))
        WrongType(pointer,
                  N == 2   ? "an array of 2 numbers"
                  : N == 3 ? "an array of 3 numbers"
                           : "an array of 4 numbers",
                  value);
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i)
        v[i] = Number(value[static_cast<std::size_t>(i)], pointer + "/" + std::to_string(i));
    return v;
}

// Builds scene objects from scene and template files; a bad file builds nothing.
class ContentLoader {
  public:
    // Scenes and templates are looked for in contentDir, then in each shared folder in order.
    ContentLoader(std::filesystem::path contentDir, const ComponentRegistry& components,
                  ResourceStore& resources, std::vector<std::filesystem::path> sharedDirs = {});

    using Built = std::vector<std::unique_ptr<GameObject>>;

    // content/scenes/<name>.json; none when the file is bad, after one error line that starts
    // "scene '<name>' was not loaded: " and names the file and the fault.
    std::optional<Built> BuildScene(std::string_view name);
    // content/templates/<name>.json; the root comes first in the result.
    std::optional<Built> BuildTemplate(std::string_view name);
    // The same from a file's text, named as `file` in the error lines; nothing is cached.
    std::optional<Built> BuildSceneText(std::string_view text, const std::filesystem::path& file);
    std::optional<Built> BuildTemplateText(std::string_view text, const std::string& name,
                                           const std::filesystem::path& file);

    bool HasScene(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;
    std::filesystem::path ScenePath(std::string_view name) const;
    std::filesystem::path TemplatePath(std::string_view name) const;
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // Files read through a cache shared with other runtimes (none: read as they are needed).
    void SetCache(ContentCache* cache) { cache_ = cache; }

  private:
    const nlohmann::json* LoadTemplateJson(std::string_view name, std::string& error);
    // refusal starts the error line of a file that cannot be built.
    std::optional<Built> Build(const nlohmann::json& document, const std::filesystem::path& file,
                               bool isTemplate, const std::string& templateName,
                               const std::string& refusal);

    friend class FileBuilder;
    // Writes the error line unless this run has written it already.
    void ReportOnce(const std::string& line);
    // The file in contentDir's folder, else in the first shared folder that has it; the one in
    // contentDir (missing) when none has it.
    std::filesystem::path ContentFile(const char* folder, std::string_view name) const;
    bool IsFile(const std::filesystem::path& file) const;

    std::filesystem::path contentDir_;
    std::vector<std::filesystem::path> sharedDirs_;
    const ComponentRegistry& components_;
    ResourceStore& resources_;
    ContentCache* cache_ = nullptr;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> templateCache_;
    std::set<std::string, std::less<>> reported_;  // the error lines written so far
};

}  // namespace engine
