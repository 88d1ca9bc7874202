#pragma once
// Plays one clip on its object, like the legacy clip player (authored class "Animation"):
//   {"class": "Animation", "clip": "Anim/Tap" or an inline clip, "playAutomatically": true}
// With playAutomatically it plays from the start each time it is enabled. A clip that does not
// loop stops at its end, holding its last pose, and goes back to time 0 for the next Play.
#include <memory>
#include <set>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationOutput.h"
#include "engine/animation/AnimationService.h"
#include "engine/animation/ClipPlayhead.h"

namespace engine {

class ClipPlayer final : public AnimatedComponent {
  public:
    const AssetRef<AnimationClip>& clip() const { return clip_; }
    // Stops and goes back to the start of the new clip.
    void SetClip(AssetRef<AnimationClip> clip);
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // Plays on from the present time; playing already, it goes on undisturbed.
    void Play();
    // Stops and goes back to time 0; the objects keep the pose they have.
    void Stop();
    // Back to time 0, playing or not; the events at time 0 fire again when it plays on.
    void Rewind();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(playhead_.time()); }

    void Read(Fields& fields) override;
    void Evaluate(float deltaTime) override;

  protected:
    void OnAnimationEnabled() override;

  private:
    std::string Where() const;

    AssetRef<AnimationClip> clip_;
    bool playAutomatically_ = true;
    bool playing_ = false;
    ClipPlayhead playhead_;
    bool nodesChecked_ = false;            // the clip's nodes looked for, and the missing told of
    std::set<std::string> reportedNodes_;  // clips and nodes told of as missing
    PoseLayout layout_;                    // of the clip
    PoseBuffer pose_;
    AnimationTargets targets_;
};

}  // namespace engine
