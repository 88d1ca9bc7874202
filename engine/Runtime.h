#pragma once
// The engine as one object: clock, routines, scene objects, scenes, content, resources,
// settings, random numbers and the log. One runtime lives at a time; game code reaches it
// through the facades in engine/Engine.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Content.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/RunValues.h"
#include "engine/Scheduler.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

class ContentCache;

struct RuntimeOptions {
    std::filesystem::path contentDir{};  // holds scenes/, templates/ and Resources/
    // Folders laid out like contentDir, asked in order for the scenes, templates and resources
    // that contentDir lacks: content several sets have in common lives in one place.
    std::vector<std::filesystem::path> sharedContentDirs{};
    // Content files read once for every runtime given the same cache (engine/ContentCache.h);
    // none: this runtime reads its files as it needs them.
    std::shared_ptr<ContentCache> contentCache{};
    std::filesystem::path dataDir{};  // the settings store's folder; empty keeps settings in memory
    std::optional<std::uint32_t> seed{};  // none: a seed from the system
    float frameDelta = 1.0f / 60.0f;      // the headless driver's fixed frame step
    bool echoLog = true;
    std::size_t logHistory = LogConsole::kDefaultHistory;  // lines the log keeps
};

// A platform service that takes part in every frame (physics, input, animation, audio, …).
class Service {
  public:
    virtual ~Service() = default;
    virtual void FixedStep(float /*fixedDeltaTime*/) {}  // after the components' FixedUpdate
    virtual void BeforeUpdate() {}                       // input and the like
    virtual void AfterLateUpdate() {}                    // animation, cameras, audio, drawing
    virtual void EndOfFrame() {}
};

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();  // throws MissingReference when no runtime lives
    static Runtime* TryCurrent();

    LogConsole& log() { return log_; }
    RandomGenerator& random() { return random_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    World& world() { return world_; }
    ComponentRegistry& components() { return components_; }
    AssetRegistry& assets() { return assets_; }
    ResourceStore& resources() { return resources_; }
    ContentLoader& content() { return content_; }
    SettingsStore& settings() { return settings_; }
    ScreenState& screen() { return screen_; }
    // What lasts as long as the run (engine/RunValues.h).
    RunValues& values() { return values_; }
    const RunValues& values() const { return values_; }
    const RuntimeOptions& options() const { return options_; }

    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& added = *service;
        services_.push_back(std::move(service));
        foundServices_.clear();
        return added;
    }
    // The service of a type, or nullptr when it is not installed (looked up once per type).
    template <class T>
    T* FindService() const {
        const auto slot = static_cast<std::size_t>(ClassSlot<T>());
        if (slot < foundServices_.size() && foundServices_[slot].known)
            return static_cast<T*>(foundServices_[slot].service);
        T* found = nullptr;
        for (const auto& service : services_) {
            if ((found = dynamic_cast<T*>(service.get())))
                break;
        }
        if (slot >= foundServices_.size())
            foundServices_.resize(slot + 1);
        foundServices_[slot] = {true, found};
        return found;
    }
    // Runs once, after the first scene has loaded.
    void AddApplicationStartHook(std::function<void()> hook) {
        startHooks_.push_back(std::move(hook));
    }

    // Loads the first scene at once and runs the application-start hooks; false if it failed.
    bool Boot(std::string_view firstScene);
    // Loads a scene at the end of this frame (the last request of a frame wins). A scene that
    // cannot be built is told once and never built again in this run: the game stays where it
    // is, or, when fallbacks are given, goes to the first of them that loads, after an error
    // line naming the scene that did not.
    void RequestSceneLoad(std::string name, std::vector<std::string> fallbacks = {}) {
        pendingScene_ = std::move(name);
        pendingFallbacks_ = std::move(fallbacks);
    }
    const std::string& activeSceneName() const { return world_.activeSceneName(); }

    // Objects from templates; a bad or missing template gives none (after an error line).
    Ref<GameObject> Instantiate(std::string_view templateName, Transform* parent = nullptr);
    Ref<GameObject> Instantiate(std::string_view templateName, glm::vec3 position,
                                glm::quat rotation, Transform* parent = nullptr);

    // One frame with the fixed step.
    void Step() { Step(options_.frameDelta); }
    void Step(float unscaledDelta);
    void RunFrames(int count);
    void RunFor(double seconds);  // of game (scaled) time; stops early on quit
    // Steps until the condition holds; false when the time limit (game seconds) ran out first.
    bool RunUntil(const std::function<bool()>& condition, double limitSeconds);

    // The host activity (none off the device) and its callbacks, delivered at the start of the
    // next frame to every component of the active object of that name that answers the method.
    // PostHostMessage is for the game thread; a host with threads of its own hands its
    // callbacks over through HostActivity::TakeMessages.
    HostActivity* host() const { return host_.get(); }
    void SetHost(std::shared_ptr<HostActivity> host) { host_ = std::move(host); }
    void PostHostMessage(HostMessage message) { hostMessages_.push_back(std::move(message)); }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool isDevicePlatform() const { return devicePlatform_; }
    void SetDevicePlatform(bool device) { devicePlatform_ = device; }

  private:
    bool LoadSceneNow(const std::string& name);
    // The pending request, with its fallbacks.
    void LoadPendingScene();
    void RunFixedSteps();
    void DeliverHostMessages();

    RuntimeOptions options_;
    LogConsole log_;
    RunValues values_;  // before the world: its objects' last hooks may still reach them
    RandomGenerator random_;
    TimeState time_;
    Scheduler scheduler_;
    ComponentRegistry components_;
    AssetRegistry assets_;
    ResourceStore resources_;
    ContentLoader content_;
    SettingsStore settings_;
    World world_;
    ScreenState screen_;
    std::vector<std::unique_ptr<Service>> services_;
    struct FoundService {
        bool known = false;
        void* service = nullptr;  // the service as the type asked for
    };
    mutable std::vector<FoundService> foundServices_;  // by class slot
    std::vector<std::function<void()>> startHooks_;
    std::optional<std::string> pendingScene_;
    std::vector<std::string> pendingFallbacks_;
    std::set<std::string, std::less<>> unbuildableScenes_;
    std::shared_ptr<HostActivity> host_;
    std::vector<HostMessage> hostMessages_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool devicePlatform_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
