#pragma once
// What game code calls: the current runtime's services as plain functions.
#include <string>
#include <string_view>

#include "engine/Runtime.h"

namespace engine {

// Scene objects.
inline Ref<GameObject> Instantiate(std::string_view templateName, Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(templateName, parent);
}
inline Ref<GameObject> Instantiate(std::string_view templateName, glm::vec3 position,
                                   glm::quat rotation, Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(templateName, position, rotation, parent);
}
// A copy of a template, handed back as its root's component of the template's type.
template <class T>
Ref<T> Instantiate(const TemplateRef<T>& source, Transform* parent = nullptr) {
    auto object = Instantiate(source.name, parent);
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else {
        return object ? object->template GetComponent<T>() : Ref<T>();
    }
}
template <class T>
Ref<T> Instantiate(const TemplateRef<T>& source, glm::vec3 position, glm::quat rotation,
                   Transform* parent = nullptr) {
    auto object = Instantiate(source.name, position, rotation, parent);
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else {
        return object ? object->template GetComponent<T>() : Ref<T>();
    }
}

// A copy of a live object, made from the template it came from and given its pose.
inline Ref<GameObject> InstantiateCopy(const GameObject& original, Transform* parent = nullptr) {
    if (original.templateName().empty()) {
        Log::Error("cannot copy " + original.Describe() + ": it was not made from a template");
        return {};
    }
    const Transform& pose = original.transform();
    auto copy = Instantiate(original.templateName(), pose.position(), pose.rotation(), parent);
    if (copy)
        copy->transform().SetLocalScale(pose.localScale());
    return copy;
}

// Takes effect at the end of the frame, so code running on the object finishes safely.
inline void Destroy(GameObject& object) {
    Runtime::Current().world().Destroy(object);
}
inline void Destroy(Component& component) {
    Runtime::Current().world().Destroy(component);
}
template <class T>
void Destroy(const Ref<T>& object) {
    if (T* o = object.TryGet())
        Destroy(*o);
}
inline void Destroy(const Object& object, float delaySeconds) {
    Runtime::Current().world().Destroy(object, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().world().MarkSurvivesSceneLoads(object);
}

template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().world().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().world().FindObjectsOfType<T>(includeInactive);
}

struct SceneManager {
    static void LoadScene(std::string name) {
        Runtime::Current().RequestSceneLoad(std::move(name));
    }
    // The first of the fallbacks that loads, should the scene not.
    static void LoadScene(std::string name, std::vector<std::string> fallbacks) {
        Runtime::Current().RequestSceneLoad(std::move(name), std::move(fallbacks));
    }
    static const std::string& GetActiveSceneName() { return Runtime::Current().activeSceneName(); }
};

struct Application {
    static void Quit() { Runtime::Current().Quit(); }
    // True on the phones the game ships to; false on the desktop and in tests.
    static bool isDevicePlatform() { return Runtime::Current().isDevicePlatform(); }
};

struct Resources {
    static AssetRef<TextAsset> LoadText(std::string_view path) {
        return Runtime::Current().resources().LoadText(path);
    }
    static AssetRef<Texture> LoadPicture(std::string_view path) {
        return Runtime::Current().resources().LoadPicture(path);
    }
    template <class T>
    static AssetRef<T> Load(std::string_view path) {
        return Runtime::Current().resources().Load<T>(path);
    }
    template <class T>
    static std::vector<AssetRef<T>> LoadAll(std::string_view folder) {
        return Runtime::Current().resources().LoadAll<T>(folder);
    }
};

// The run's value of a type, made on first use and kept across scene loads (engine/RunValues.h).
template <class T>
T& RunValue() {
    return Runtime::Current().values().Get<T>();
}

// The persistent settings store.
inline SettingsStore& Settings() {
    return Runtime::Current().settings();
}

}  // namespace engine
