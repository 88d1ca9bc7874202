/*
 * Plays a clip by advancing a playhead, sampling a pose from it, applying the pose and then firing
 * the events passed. Evaluate does nothing until Play has set playing_; Stop clears it and
 * rewinds.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/animation/AnimationOutput.h"

namespace engine {

void ClipPlayer::Read(Fields& fields) {
    ReadClipField(fields, "clip", clip_);
    fields.Get("playAutomatically", playAutomatically_);
    Rewind();
}

void ClipPlayer::SetClip(AssetRef<AnimationClip> clip) {
    clip_ = std::move(clip);
    targets_ = {};
    Stop();
}

void ClipPlayer::OnAnimationEnabled() {
    if (!playAutomatically_ || !clip_)
        return;
    // Play continues from the present time, so the rewind is what makes each enabling start at 0.
    Rewind();
    Play();
}

void ClipPlayer::Play() {
    if (!clip_) {
        Log::Warning(Where() + ": Play: it has no clip");
        return;
    }
    playing_ = true;
}

void ClipPlayer::Stop() {
    playing_ = false;
    Rewind();
}

void ClipPlayer::Rewind() {
    playhead_.Start(clip_.get(), clip_ && clip_->loop(), 0.0);
}

std::string ClipPlayer::Where() const {
    return Describe() + " (clip '" + (clip_ ? clip_->path() : std::string()) + "')";
}

void ClipPlayer::Evaluate(float deltaTime) {
    if (!playing_ || !clip_)
        return;
    std::vector<ClipEvent> passed;
    playhead_.Advance(deltaTime, passed);
    AnimationPose pose;
    playhead_.SampleInto(pose);
    // Stop rewinds the playhead, so the last pose is sampled before it. Events fire after it, so a
    // handler's Play is not undone.
    if (playhead_.finished())
        Stop();
    const AnimationOwner owner = [this] { return Where(); };
    ApplyAnimationPose(pose, transform(), targets_, owner);
    if (!passed.empty())
        FireAnimationEvents(gameObject(), passed, owner);
}

}  // namespace engine
