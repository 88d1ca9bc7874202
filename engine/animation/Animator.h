#pragma once
// Plays an animator controller on its object (authored class "Animator"):
//   {"class": "Animator", "controller": "Anim/Tray", "speed": 1.0}
// Parameters start at their defaults and each layer in its default state as soon as the
// controller is read (or given); they keep their values while the object is inactive.
// Parameters set during a frame take effect in that frame's animation step, after LateUpdate.
// Names the controller does not have are warned about, naming the controller, and ignored.
// A clip that moves a node missing under the object is an error line naming the clip and the
// node; the rest of the clip plays.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationOutput.h"
#include "engine/animation/AnimationService.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayhead.h"

namespace engine {

class Animator final : public AnimatedComponent {
  public:
    const AssetRef<AnimatorController>& controller() const { return controller_; }
    // Starts the new controller from its defaults.
    void SetController(AssetRef<AnimatorController> controller);
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state at a normalized time, ending any transition of its layer. Layer -1 is
    // the first layer that has a state of that name. Its events at that time fire in the next
    // animation step.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // During a transition the current state is still the one it leaves.
    std::string GetCurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const;
    // Time in the current state over its clip's length; the whole part counts loops.
    float GetCurrentNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // The state a transition is heading to; "" when there is none.
    std::string GetNextStateName(int layer = 0) const;

    // Each node a clip of the controller moves that is not under this object, as
    // "clip 'Anim/Eat': node 'Arm/Hand'"; the animator tells of them as error lines when it
    // first plays the clip.
    std::vector<std::string> MissingNodes() const;

    void Read(Fields& fields) override;
    void Evaluate(float deltaTime) override;

  private:
    struct LayerPlay {
        int state = 0;
        ClipPlayhead playhead;
        int next = -1;  // the state a transition is heading to, or -1
        ClipPlayhead nextPlayhead;
        double fadeElapsed = 0.0;
        double fadeDuration = 0.0;
    };
    struct ParameterValue {
        bool flag = false;  // bools and triggers
        float number = 0.0f;
    };

    void Restart();
    std::string Where() const;
    // The parameter of that name and type, or -1 after a warning.
    int ParameterFor(std::string_view name, AnimatorParameterType type, const char* use) const;
    const LayerPlay* LayerAt(int layer, const char* use) const;
    void StartState(int layer, int state, double normalizedTime, ClipPlayhead& playhead) const;
    void StepLayer(int layer, double step, std::vector<ClipEvent>& passed);
    // Tells once of the nodes a state's clip moves that are not under this object.
    void CheckNodesOf(std::size_t layer, int state);
    const AnimatorTransition* ChooseTransition(int layer, double before, double after) const;
    bool Holds(const AnimatorTransition& transition, double before, double after, bool loops) const;
    void Take(int layer, const AnimatorTransition& transition, std::vector<ClipEvent>& passed);

    AssetRef<AnimatorController> controller_;
    float speed_ = 1.0f;
    std::vector<ParameterValue> values_;
    std::vector<LayerPlay> layers_;
    std::set<std::string> reportedNodes_;     // clips and nodes told of as missing
    std::vector<std::uint8_t> checkedClips_;  // by clip of the layout: its nodes looked for
    PoseLayout layout_;                       // of every state's clip
    PoseBuffer pose_, layerPose_, nextPose_;  // this frame's, kept for their room
    AnimationTargets targets_;
};

}  // namespace engine
