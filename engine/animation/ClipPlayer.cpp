/*
 * Each step moves the playhead on, samples the clip into a pose by the layout's slots and applies
 * that pose below this object. Layout and targets belong to one clip, so reading or setting a clip
 * renews both. Events go out last.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/animation/AnimationOutput.h"

namespace engine {

void ClipPlayer::Read(Fields& fields) {
    ReadClipField(fields, "clip", clip_);
    fields.Get("playAutomatically", playAutomatically_);
    layout_ = PoseLayout({clip_.get()});
    targets_ = {};
    Rewind();
}

void ClipPlayer::SetClip(AssetRef<AnimationClip> clip) {
    clip_ = std::move(clip);
    reportedNodes_.clear();
    nodesChecked_ = false;
    layout_ = PoseLayout({clip_.get()});
    targets_ = {};
    Stop();
}

void ClipPlayer::OnAnimationEnabled() {
    if (!playAutomatically_ || !clip_)
        return;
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
    pose_.Reset(layout_.size());
    playhead_.SampleInto(layout_.SlotsOf(clip_.get()), pose_);
    // Stop rewinds the playhead, so it has to follow the sampling: the pose applied below is then
    // the clip's last, not its first.
    if (playhead_.finished())
        Stop();
    if (!nodesChecked_) {
        nodesChecked_ = true;
        ReportMissingTrackNodes(*clip_, ClipName(*clip_, "(inline)"), transform(), reportedNodes_,
                                Describe());
    }
    ApplyAnimationPose(pose_, layout_, transform(), targets_);
    // A finished clip has already stopped here, so a handler that calls Play starts it again and
    // it stays playing.
    if (!passed.empty())
        FireAnimationEvents(gameObject(), passed, [this] { return Where(); });
}

}  // namespace engine
