#pragma once
// Plays every enabled animator and clip player once a frame, after LateUpdate: what game code
// sets in Update, in routines or in LateUpdate shows in the same frame's poses and events. It
// runs in scaled time, so a time scale of 0 holds states, poses and events where they are.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Runtime.h"

namespace engine {

// A component the animation service plays while it is enabled on an active object.
class AnimatedComponent : public Component {
  public:
    void OnEnable() final;
    void OnDisable() final;
    // One frame of animation, in scaled seconds (more than 0).
    virtual void Evaluate(float deltaTime) = 0;

  protected:
    virtual void OnAnimationEnabled() {}
};

class AnimationService final : public Service {
  public:
    explicit AnimationService(const TimeState& time) : time_(time) {}

    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    void AfterLateUpdate() override;

  private:
    const TimeState& time_;
    std::vector<Ref<AnimatedComponent>> playing_;  // in the order they were enabled
};

}  // namespace engine
