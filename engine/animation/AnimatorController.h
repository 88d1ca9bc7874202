#pragma once
// A state machine of clips: parameters, layers of named states, and the transitions between
// them. A data asset, in an .asset file:
//   {"class": "AnimatorController",
//    "parameters": [{"name": "Open", "type": "bool", "default": false},
//                   {"name": "IdleOffset", "type": "float", "default": 0.0},
//                   {"name": "Hit", "type": "trigger"}],
//    "layers": [{"name": "Base",                  optional
//                "defaultState": "Closed",        optional: else the first state
//                "states": [{"name": "Closed",
//                            "clip": "Anim/TrayClosed" or an inline clip object (see
//                                    AnimationClip.h) or none: a state that only lets one
//                                    second a loop pass,
//                            "speed": 1.0,                    optional, not negative
//                            "loop": true,                    optional: else the clip's own
//                            "cycleOffsetParameter": "IdleOffset"}],  optional float: a state
//                                    entered through a transition starts at this normalized time
//                "transitions": [{"from": "Closed" or "Any State", "to": "Opened",
//                                 "conditions": [{"parameter": "Open", "equals": true},
//                                                {"parameter": "IdleOffset", "greater": 0.5},
//                                                {"parameter": "IdleOffset", "less": 0.5},
//                                                {"parameter": "Hit"}],       a trigger is set
//                                 "exitTime": 0.9,          optional normalized time of "from"
//                                 "duration": 0.25,         optional crossfade seconds, 0
//                                 "offset": 0.0,            optional normalized start of "to"
//                                 "canTransitionToSelf": false}]}]}  optional, for "Any State"
// Every condition must hold; a transition without conditions needs an exit time. A looping
// state passes an exit time below 1 once a loop; otherwise the exit time stays passed. Each
// step, "Any State" transitions are tried first, then the current state's, in authored order;
// the first that holds is taken (spending its triggers), and none is tried while a crossfade
// runs. During a crossfade both states play and fire their events, values both animate are
// blended, and the old state stops writing when it ends. Layers are applied in order, a later
// one overriding the values an earlier one animates; a value no state animates keeps its last.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

class Fields;

enum class AnimatorParameterType { Bool, Float, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    void Read(Fields& fields);
};

struct TransitionCondition {
    enum class Kind { IsTrue, IsFalse, Greater, Less, TriggerSet };
    std::string parameter;
    Kind kind = Kind::TriggerSet;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved when the controller loads
    void Read(Fields& fields);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    bool loop = false;  // the clip's own flag unless the state overrides it
    std::string cycleOffsetParameter;
    int cycleOffsetIndex = -1;  // resolved when the controller loads
    void Read(Fields& fields);
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any State";
    std::string from;
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
    int fromIndex = -1;  // -1: any state; resolved when the controller loads
    int toIndex = -1;
    void Read(Fields& fields);
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultIndex = 0;
    void Read(Fields& fields);
    int FindState(std::string_view stateName) const;
};

class AnimatorController final : public Asset {
  public:
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view parameterName) const;

    void Read(Fields& fields) override;

  private:
    void Resolve(AnimatorLayer& layer, const std::string& pointer);

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace engine
