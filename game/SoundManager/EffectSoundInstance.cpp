/*
 * Wraps one audio source on its own scene object behind chainable calls. Create builds both, and
 * the setters then act through Source(), which yields null once the instance is torn down or when
 * no source exists, so such calls turn into no-ops that still return the instance. The volume
 * heard is the base volume times the multiplier, and both are kept here so the source can be
 * refreshed from them. The fades are routines that hold a shared pointer to the instance, and
 * StopAndDestroy ends everything by destroying the object and clearing both references.
 */
#include "game/SoundManager/EffectSoundInstance.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Transform.h"

namespace SoundManager {

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// A new empty object in the parent's scene, or the active one, woken at once like a template copy.
engine::GameObject& NewSceneObject(std::string name, glm::vec3 position,
                                   engine::GameObject* parent) {
    auto owned = std::make_unique<engine::GameObject>(std::move(name));
    // Taken before ownership moves into the batch, so the object can still be returned once the
    // world owns it.
    engine::GameObject& object = *owned;
    object.transform().SetPosition(position);
    if (parent != nullptr)
        object.transform().SetParent(&parent->transform(), true);
    engine::World& world = engine::Runtime::Current().world();
    std::vector<std::unique_ptr<engine::GameObject>> batch;
    batch.push_back(std::move(owned));
    // A child has to live in its parent's scene, so the parent's handle wins over the active
    // scene.
    world.Commit(std::move(batch),
                 parent != nullptr ? parent->sceneHandle() : world.activeSceneHandle());
    return object;
}

}  // namespace

std::shared_ptr<EffectSoundInstance> EffectSoundInstance::Create(
    std::shared_ptr<engine::AudioClip> audioClip, glm::vec3 position, float baseVolume,
    engine::GameObject* parent) {
    // Shared ownership is required because the fade routines call shared_from_this. Key is
    // private, which keeps other code from calling the public constructor that make_shared needs.
    return std::make_shared<EffectSoundInstance>(Key{}, std::move(audioClip), position, baseVolume,
                                                 parent);
}

EffectSoundInstance::EffectSoundInstance(Key, std::shared_ptr<engine::AudioClip> audioClip,
                                         glm::vec3 position, float baseVolume,
                                         engine::GameObject* parent) {
    if (!audioClip) {
        // The instance still exists but has no object or source: playback calls do nothing, the
        // getters report false or 0, and the base volume stays at its default of 1 instead of the
        // value passed in.
        engine::Log::Error("AudioClip is null!");
        return;
    }
    // Stored as given: only the setters clamp.
    _baseVolume = baseVolume;
    _volumeMultiplier = 1.0f;

    // The name is read from the clip here, before the clip is moved into the source below.
    engine::GameObject& object =
        NewSceneObject("SoundEffect_" + audioClip->name(), position, parent);
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = std::move(audioClip);
    // The multiplier is still 1 at this point, so the source starts at the given base volume.
    source.SetVolume(GetCurrentVolume());
    source.SetSpatialBlend(0.0f);
    source.rolloffMode = engine::AudioRolloffMode::Logarithmic;
    source.minDistance = 1.0f;
    source.maxDistance = 50.0f;
    _soundObject = engine::Ref<engine::GameObject>(object);
    _audioSource = engine::Ref<engine::AudioSource>(source);
}

// The source reference is weak in use: TryGet gives null when the component is gone, for example
// after its scene object was destroyed from elsewhere.
engine::AudioSource* EffectSoundInstance::Source() const {
    return _isDestroyed ? nullptr : _audioSource.TryGet();
}

void EffectSoundInstance::UpdateVolume() {
    if (engine::AudioSource* source = Source())
        source->SetVolume(GetCurrentVolume());
}

void EffectSoundInstance::BaseVolume(float volume) {
    _baseVolume = Clamp01(volume);
    UpdateVolume();
}

void EffectSoundInstance::VolumeMultiplier(float multiplier) {
    _volumeMultiplier = Clamp01(multiplier);
    UpdateVolume();
}

bool EffectSoundInstance::IsPlaying() const {
    const engine::AudioSource* source = _audioSource.TryGet();
    return source != nullptr && source->isPlaying();
}

bool EffectSoundInstance::IsLooping() const {
    const engine::AudioSource* source = _audioSource.TryGet();
    return source != nullptr && source->loop;
}

void EffectSoundInstance::IsLooping(bool looping) {
    if (engine::AudioSource* source = _audioSource.TryGet())
        source->loop = looping;
}

// The length of the clip itself, or 0 without a source or clip. It does not take pitch into
// account.
float EffectSoundInstance::Length() const {
    const engine::AudioSource* source = _audioSource.TryGet();
    return source != nullptr && source->clip ? source->clip->length : 0.0f;
}

float EffectSoundInstance::Time() const {
    const engine::AudioSource* source = _audioSource.TryGet();
    return source != nullptr ? source->time() : 0.0f;
}

void EffectSoundInstance::Time(float seconds) {
    if (engine::AudioSource* source = _audioSource.TryGet())
        source->SetTime(seconds);
}

EffectSoundInstance& EffectSoundInstance::Play() {
    if (engine::AudioSource* source = Source())
        source->Play();
    return *this;
}

EffectSoundInstance& EffectSoundInstance::Pause() {
    if (engine::AudioSource* source = Source())
        source->Pause();
    return *this;
}

EffectSoundInstance& EffectSoundInstance::Stop() {
    if (engine::AudioSource* source = Source())
        source->Stop();
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetLooping(bool looping) {
    if (engine::AudioSource* source = Source())
        source->loop = looping;
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetBaseVolume(float volume) {
    BaseVolume(volume);
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetVolumeMultiplier(float multiplier) {
    VolumeMultiplier(multiplier);
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetPitch(float pitch) {
    if (engine::AudioSource* source = Source())
        source->pitch = pitch;
    return *this;
}

// Blend is clamped here, while pitch and the distances are passed on unchanged.
EffectSoundInstance& EffectSoundInstance::SetSpatialBlend(float spatialBlend) {
    if (engine::AudioSource* source = Source())
        source->SetSpatialBlend(Clamp01(spatialBlend));
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetMinDistance(float distance) {
    if (engine::AudioSource* source = Source())
        source->minDistance = distance;
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetMaxDistance(float distance) {
    if (engine::AudioSource* source = Source())
        source->maxDistance = distance;
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetRolloffMode(engine::AudioRolloffMode mode) {
    if (engine::AudioSource* source = Source())
        source->rolloffMode = mode;
    return *this;
}

EffectSoundInstance& EffectSoundInstance::SetGroup(engine::AudioGroup group) {
    if (engine::AudioSource* source = Source())
        source->group = group;
    return *this;
}

// The fades run on the sound's own object, so they end with it; each takes one frame, whatever
// the duration.
EffectSoundInstance& EffectSoundInstance::FadeIn(float duration) {
    if (_soundObject && !_isDestroyed) {
        if (engine::AudioSource* source = _audioSource.TryGet())
            source->StartRoutine(FadeInRoutine(duration));
    }
    return *this;
}

EffectSoundInstance& EffectSoundInstance::FadeOut(float duration, bool destroyAfterFade) {
    if (_soundObject && !_isDestroyed) {
        if (engine::AudioSource* source = _audioSource.TryGet())
            source->StartRoutine(FadeOutRoutine(duration, destroyAfterFade));
    }
    return *this;
}

engine::Routine EffectSoundInstance::FadeInRoutine(float /*duration*/) {
    const std::shared_ptr<EffectSoundInstance> self = shared_from_this();
    // Computed from the stored volumes and not from the source, so a fade-in after a fade-out
    // still returns to the full level. With base 0.8 and multiplier 0.5 the source is silent for
    // one frame, then set to 0.4. A volume change made during that frame is overwritten on the
    // source by this earlier target.
    const float target = GetCurrentVolume();
    _audioSource->SetVolume(0.0f);
    co_await engine::NextFrame();
    // Source() is asked again because the instance may have been torn down while the routine was
    // waiting.
    if (engine::AudioSource* source = self->Source())
        source->SetVolume(target);
}

engine::Routine EffectSoundInstance::FadeOutRoutine(float /*duration*/, bool destroyAfterFade) {
    // Holds the instance until the routine finishes, since the caller may let go of it during the
    // wait.
    const std::shared_ptr<EffectSoundInstance> self = shared_from_this();
    co_await engine::NextFrame();
    if (self->_isDestroyed)
        co_return;
    // Only the source is silenced; the stored volumes stay, so a later call to a volume setter
    // makes it audible again.
    if (engine::AudioSource* source = self->Source())
        source->SetVolume(0.0f);
    if (destroyAfterFade)
        self->StopAndDestroy();
}

void EffectSoundInstance::StopAndDestroy() {
    if (_isDestroyed)
        return;
    // Set before the cleanup, so a second call returns at once. From here on Source() gives null,
    // which is why the stop below reads the reference directly.
    _isDestroyed = true;
    if (engine::AudioSource* source = _audioSource.TryGet())
        source->Stop();
    if (_soundObject)
        engine::Destroy(_soundObject);
    // With the references cleared, the getters that bypass Source() also report nothing playing
    // and a length of 0.
    _audioSource = nullptr;
    _soundObject = nullptr;
}

}  // namespace SoundManager
