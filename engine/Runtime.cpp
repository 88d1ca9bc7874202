#include "engine/Runtime.h"

#include <random>

#include "engine/BuiltIns.h"
#include "engine/Guard.h"

namespace engine {

namespace {
Runtime* current = nullptr;

std::uint32_t SeedOf(const RuntimeOptions& options) {
    if (options.seed)
        return *options.seed;
    return std::random_device{}();
}
std::vector<std::filesystem::path> ResourceFoldersOf(
    const std::vector<std::filesystem::path>& contentDirs) {
    std::vector<std::filesystem::path> folders;
    for (const auto& dir : contentDirs)
        folders.push_back(dir / "Resources");
    return folders;
}
}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      random_(SeedOf(options_)),
      scheduler_(time_),
      resources_(options_.contentDir / "Resources", assets_,
                 ResourceFoldersOf(options_.sharedContentDirs)),
      content_(options_.contentDir, components_, resources_, options_.sharedContentDirs),
      settings_((SetCurrentLogConsole(&log_), options_.dataDir)),
      world_(scheduler_, time_),
      previous_(current) {
    log_.SetEcho(options_.echoLog);
    log_.SetHistory(options_.logHistory);
    resources_.SetTemplateLookup(
        [this](std::string_view name) { return content_.HasTemplate(name); });
    content_.SetCache(options_.contentCache.get());
    resources_.SetCache(options_.contentCache.get());
    current = this;
    InstallBuiltIns(*this);
}

Runtime::~Runtime() {
    // Objects end while the runtime can still be reached from their hooks.
    world_.DestroyAll();
    current = previous_;
    SetCurrentLogConsole(previous_ ? &previous_->log_ : nullptr);
}

Runtime& Runtime::Current() {
    if (!current)
        throw MissingReference("no engine runtime is running");
    return *current;
}

Runtime* Runtime::TryCurrent() {
    return current;
}

bool Runtime::Boot(std::string_view firstScene) {
    if (!LoadSceneNow(std::string(firstScene)))
        return false;
    auto hooks = std::move(startHooks_);
    startHooks_.clear();
    for (auto& hook : hooks)
        Guarded("application start hook", hook);
    // A scene a start hook asks for replaces the first one before its first frame, so the
    // first scene's Start and Update never run against a world that is already leaving.
    if (pendingScene_)
        LoadPendingScene();
    return true;
}

void Runtime::LoadPendingScene() {
    const std::string name = std::move(*pendingScene_);
    const std::vector<std::string> fallbacks = std::move(pendingFallbacks_);
    pendingScene_.reset();
    pendingFallbacks_.clear();
    const bool toldBefore = unbuildableScenes_.count(name) > 0;
    if (LoadSceneNow(name))
        return;
    for (const std::string& fallback : fallbacks) {
        if (fallback == activeSceneName() || unbuildableScenes_.count(fallback))
            continue;
        if (!toldBefore)
            Log::Error("scene '" + name + "' could not be loaded; going to '" + fallback +
                       "' instead");
        if (LoadSceneNow(fallback))
            return;
    }
}

bool Runtime::LoadSceneNow(const std::string& name) {
    // Told once: a control pressed again, or a request made every frame, does not rebuild it.
    if (unbuildableScenes_.count(name))
        return false;
    // The new scene is built before the old one goes, so a bad file leaves the game where it was.
    auto built = content_.BuildScene(name);
    if (!built) {
        unbuildableScenes_.insert(name);
        return false;
    }
    // The new scene is active before the old one ends, so what the old scene's last hooks
    // create belongs to the new one and is not left in a scene that no longer exists.
    const int previous = world_.activeSceneHandle();
    const int handle = world_.NewSceneHandle();
    world_.SetActiveScene(handle, name);
    if (previous != 0)
        world_.UnloadScene(previous);
    world_.Commit(std::move(*built), handle);
    return true;
}

Ref<GameObject> Runtime::Instantiate(std::string_view templateName, Transform* parent) {
    auto built = content_.BuildTemplate(templateName);
    if (!built || built->empty())
        return {};
    GameObject& root = *built->front();
    if (parent)
        root.transform().SetParent(parent, false);
    const int scene = parent ? parent->gameObject().sceneHandle() : world_.activeSceneHandle();
    world_.Commit(std::move(*built), scene);
    return Ref<GameObject>(&root);
}

Ref<GameObject> Runtime::Instantiate(std::string_view templateName, glm::vec3 position,
                                     glm::quat rotation, Transform* parent) {
    auto built = content_.BuildTemplate(templateName);
    if (!built || built->empty())
        return {};
    GameObject& root = *built->front();
    if (parent)
        root.transform().SetParent(parent, false);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    const int scene = parent ? parent->gameObject().sceneHandle() : world_.activeSceneHandle();
    world_.Commit(std::move(*built), scene);
    return Ref<GameObject>(&root);
}

void Runtime::RunFixedSteps() {
    const float step = time_.fixedDeltaTime;
    if (step <= 0.0f)
        return;
    fixedAccumulator_ += time_.deltaTime;
    // A small tolerance so that 0.02 s frames give one step each despite float sums.
    while (fixedAccumulator_ + kTimeTolerance >= step) {
        fixedAccumulator_ -= step;
        world_.RunFixedUpdate();
        for (std::size_t i = 0; i < services_.size(); ++i)
            services_[i]->FixedStep(step);
    }
}

void Runtime::Step(float unscaledDelta) {
    time_.BeginFrame(unscaledDelta);
    world_.RunStarts();
    RunFixedSteps();
    DeliverHostMessages();
    // By index: a service may be added while they run (a pointer press that starts a turn).
    for (std::size_t i = 0; i < services_.size(); ++i)
        services_[i]->BeforeUpdate();
    world_.RunUpdate();
    scheduler_.Step();
    world_.RunLateUpdate();
    for (std::size_t i = 0; i < services_.size(); ++i)
        services_[i]->AfterLateUpdate();
    world_.EndOfFrame();
    for (std::size_t i = 0; i < services_.size(); ++i)
        services_[i]->EndOfFrame();
    if (pendingScene_)
        LoadPendingScene();
}

void Runtime::DeliverHostMessages() {
    auto messages = std::move(hostMessages_);
    hostMessages_.clear();
    if (host_) {
        for (auto& message : host_->TakeMessages())
            messages.push_back(std::move(message));
    }
    for (const auto& message : messages) {
        GameObject* target = nullptr;
        for (const auto& object : world_.objects()) {
            if (object->name() == message.objectName && object->activeInHierarchy() &&
                !object->IsDestroyPending()) {
                target = object.get();
                break;
            }
        }
        if (!target) {
            Log::Warning("host message " + message.method + ": no object named '" +
                         message.objectName + "'");
            continue;
        }
        bool answered = false;
        const auto count = target->components().size();
        for (std::size_t i = 0; i < count && i < target->components().size(); ++i) {
            Component& component = *target->components()[i];
            // A hook that faults was still there to answer.
            answered |= !Guarded(
                [&] { return component.Describe() + " " + message.method; },
                [&] { answered |= component.InvokeHook(message.method, message.argument); });
        }
        if (!answered)
            Log::Warning("host message " + message.method + ": nothing on '" + message.objectName +
                         "' answers it");
    }
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i)
        Step();
}

void Runtime::RunFor(double seconds) {
    const double end = time_.time + seconds;
    // Guard against a time scale of 0, which would never reach the end.
    const std::int64_t maxFrames = static_cast<std::int64_t>(seconds / options_.frameDelta) + 2;
    for (std::int64_t i = 0; i < maxFrames && time_.time + kTimeTolerance < end && !quitRequested_;
         ++i)
        Step();
}

bool Runtime::RunUntil(const std::function<bool()>& condition, double limitSeconds) {
    const std::int64_t maxFrames =
        static_cast<std::int64_t>(limitSeconds / options_.frameDelta) + 1;
    for (std::int64_t i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        if (quitRequested_)
            return false;
        Step();
    }
    return condition();
}

}  // namespace engine
