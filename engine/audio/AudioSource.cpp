/*
 * Tracks the playback position of a source's clip and of its one-shots, without producing sound
 * itself. Enabling joins the audio service, which then calls Advance every frame; disabling stops
 * playback and leaves the service. Play, Pause and Stop change two flags and the position, and
 * Advance moves the clip and the one-shots by the same step, dropping whatever has run out. The
 * pause flag is shared by the clip and the one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"

namespace engine {

namespace {

// NaN is tested first because clamp would let it through.
float Unit(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

float LengthOf(const std::shared_ptr<AudioClip>& clip) {
    return clip ? clip->length : 0.0f;
}

// Moves a position through a clip; false when a non-looping play ran off either end.
bool Move(float& time, float step, float length, bool loop) {
    // Reaching the length exactly counts as the end, so a loop of 2 seconds goes from 2.0 to 0.0.
    time += step;
    if (time >= 0.0f && time < length)
        return true;
    if (!loop || length <= 0.0f)
        return false;
    // The remainder handles steps longer than the clip and keeps the sign of the position. With
    // length 2, 2.3 becomes 0.3, while -0.3 stays negative and needs the length added to give 1.7.
    time = std::fmod(time, length);
    if (time < 0.0f)
        time += length;
    return true;
}

AudioService* CurrentAudio() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<AudioService>() : nullptr;
}

}  // namespace

void AudioSource::Read(Fields& fields) {
    fields.Get("clip", clip);
    float v = volume_;
    fields.Get("volume", v);
    SetVolume(v);
    fields.Get("pitch", pitch);
    fields.Get("loop", loop);
    float blend = spatialBlend_;
    fields.Get("spatialBlend", blend);
    SetSpatialBlend(blend);
    fields.Get("minDistance", minDistance);
    fields.Get("maxDistance", maxDistance);
    fields.Get("rolloffMode", rolloffMode);
    fields.Get("group", group);
    fields.Get("playOnAwake", playOnAwake);
    fields.Get("mute", mute);
}

void AudioSource::OnEnable() {
    if (AudioService* service = CurrentAudio()) {
        service->Add(*this);
    } else {
        Log::Error(Describe() + ": audio is not installed in this runtime");
    }
    // The clip test keeps a source without one from logging Play's warning on every enable.
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioService* service = CurrentAudio())
        service->Remove(*this);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Unit(volume);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Unit(blend);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning(Describe() + ": Play with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot play a disabled audio source");
        return;
    }
    if (playing_ || paused_)
        time_ = 0.0f;
    // The clip or its length may have changed since the time was set, so the position is fitted to
    // the present clip.
    time_ = std::clamp(time_, 0.0f, clip->length);
    if (pitch < 0.0f && time_ == 0.0f)
        time_ = clip->length;
    playing_ = true;
    // This also releases one-shots that were held by a pause.
    paused_ = false;
}

void AudioSource::Pause() {
    // Pausing a silent source has no effect, so a later one-shot is not held back.
    if (playing_ || !oneShots_.empty())
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::SetTime(float seconds) {
    time_ = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, LengthOf(clip));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning(Describe() + ": PlayOneShot with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot play a disabled audio source");
        return;
    }
    // The start is worked out before the clip is moved from on the next line, after which oneShot
    // is empty.
    const float start = pitch < 0.0f ? oneShot->length : 0.0f;
    oneShots_.push_back({std::move(oneShot), std::max(volumeScale, 0.0f), start});
}

float AudioSource::DistanceGain(float distance) const {
    const float lower = std::max(minDistance, 0.0f);
    // A maximum below the minimum is raised to it, since clamp needs ordered bounds.
    const float upper = std::max(maxDistance, lower);
    const float d = std::clamp(distance, lower, upper);
    if (rolloffMode == AudioRolloffMode::Linear) {
        // Equal bounds would divide by zero below, so the fade becomes a hard edge at that
        // distance.
        if (upper <= lower)
            return distance <= lower ? 1.0f : 0.0f;
        // With bounds 1 and 5, a distance of 3 gives 1 - 2/4 = 0.5.
        return 1.0f - (d - lower) / (upper - lower);
    }
    if (d <= 0.0f)
        return 1.0f;
    // With a minimum of 1, a distance of 4 gives 0.25; beyond the maximum, d stays there and so
    // does the gain.
    return std::min(1.0f, lower / d);
}

void AudioSource::Advance(float seconds) {
    if (paused_)
        return;
    const float step = seconds * pitch;
    if (playing_ && !Move(time_, step, LengthOf(clip), loop)) {
        playing_ = false;
        time_ = 0.0f;
    }
    // One-shots never loop, whatever the source's loop setting, and share its current pitch.
    std::erase_if(oneShots_, [step](OneShot& shot) {
        return !Move(shot.time, step, LengthOf(shot.clip), false);
    });
}

}  // namespace engine
