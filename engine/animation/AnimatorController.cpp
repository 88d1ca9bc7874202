/*
 * Reads an authored controller, checks it and replaces the names in it by indices. The Read of
 * each smaller type copies its own fields and rejects values that are wrong by themselves.
 * AnimatorController::Read then refuses repeated parameter names and passes each layer to Resolve,
 * which looks names up and so needs the parameter list complete. A problem is thrown as a
 * ContentError with a pointer to the offending place in the data, and the first one ends the read.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/Content.h"

namespace engine {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void AnimatorParameter::Read(Fields& fields) {
    fields.Require("name", name);
    std::string typeName;
    fields.Require("type", typeName);
    // The type is settled before the default is read because it decides which member receives it:
    // a bool fills defaultBool, a float fills defaultFloat, and the other member keeps its initial
    // value.
    if (typeName == "bool") {
        type = AnimatorParameterType::Bool;
        fields.Get("default", defaultBool);
    } else if (typeName == "float") {
        type = AnimatorParameterType::Float;
        fields.Get("default", defaultFloat);
    } else if (typeName == "trigger") {
        type = AnimatorParameterType::Trigger;
        if (fields.Has("default"))
            throw ContentError(fields.pointer() + "/default", "a trigger has no default");
    } else {
        throw ContentError(fields.pointer() + "/type",
                           "unknown parameter type '" + typeName + "' (bool, float or trigger)");
    }
    if (name.empty())
        throw ContentError(fields.pointer() + "/name", "a parameter has a name");
}

void TransitionCondition::Read(Fields& fields) {
    fields.Require("parameter", parameter);
    // Each Has adds 0 or 1, so 'greater' together with 'less' gives 2 and is refused; a range
    // takes two conditions on the same parameter. A sum of 0 is valid and becomes a trigger test.
    const int tests = fields.Has("equals") + fields.Has("greater") + fields.Has("less");
    if (tests > 1)
        throw ContentError(fields.pointer(),
                           "a condition has one of 'equals', 'greater' or 'less'");
    // The authored value is folded into the kind: "equals": false becomes IsFalse, and threshold
    // stays unused.
    if (fields.Has("equals")) {
        bool equals = true;
        fields.Get("equals", equals);
        kind = equals ? Kind::IsTrue : Kind::IsFalse;
    } else if (fields.Has("greater")) {
        kind = Kind::Greater;
        fields.Get("greater", threshold);
    } else if (fields.Has("less")) {
        kind = Kind::Less;
        fields.Get("less", threshold);
    } else {
        // The parameter's type is not known yet, so a bool named without 'equals' lands here too;
        // Resolve refuses it once it can look the parameter up.
        kind = Kind::TriggerSet;
    }
}

void AnimatorState::Read(Fields& fields) {
    fields.Require("name", name);
    ReadClipField(fields, "clip", clip);
    fields.Get("speed", speed);
    // The clip must be read before this, as its own flag is the default that "loop" may override.
    // A state without a clip loops unless told otherwise, although the member itself starts as
    // false.
    loop = clip ? clip->loop() : true;
    fields.Get("loop", loop);
    fields.Get("cycleOffsetParameter", cycleOffsetParameter);
    // The any-state name is reserved because Resolve treats it as a wildcard in "from"; a state
    // called that could not be named as the source of a transition.
    if (name.empty() || name == AnimatorTransition::kAnyState)
        throw ContentError(
            fields.pointer() + "/name",
            std::string("a state has a name other than '") + AnimatorTransition::kAnyState + "'");
    if (speed < 0.0f)
        throw ContentError(fields.pointer() + "/speed", "a state's speed is not negative");
}

void AnimatorTransition::Read(Fields& fields) {
    fields.Require("from", from);
    fields.Require("to", to);
    fields.Get("conditions", conditions);
    // Presence is kept apart from the value because an authored exit time of 0 is valid and equals
    // the member's default.
    hasExitTime = fields.Has("exitTime");
    fields.Get("exitTime", exitTime);
    fields.Get("duration", duration);
    fields.Get("offset", offset);
    fields.Get("canTransitionToSelf", canTransitionToSelf);
    if (hasExitTime && exitTime < 0.0f)
        throw ContentError(fields.pointer() + "/exitTime", "an exit time is not negative");
    if (duration < 0.0f)
        throw ContentError(fields.pointer() + "/duration",
                           "a transition's duration is not negative");
    if (offset < 0.0f)
        throw ContentError(fields.pointer() + "/offset", "an offset is not negative");
    // An empty condition list holds trivially, so without an exit time nothing would delay the
    // transition.
    if (conditions.empty() && !hasExitTime)
        throw ContentError(fields.pointer(), "a transition has a condition or an exit time");
}

void AnimatorLayer::Read(Fields& fields) {
    fields.Get("name", name);
    fields.Get("defaultState", defaultState);
    fields.Require("states", states);
    fields.Get("transitions", transitions);
    if (states.empty())
        throw ContentError(fields.pointer() + "/states", "a layer has at least one state");
}

// Gives the position of the first exact match, or -1. Resolve depends on it being the first in
// order to detect duplicates.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == parameterName)
            return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::Read(Fields& fields) {
    fields.Get("parameters", parameters_);
    fields.Require("layers", layers_);
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        // A name is unique when its first match is its own position. With Open, Hit, Open, index 2
        // finds 0, so the error points at /parameters/2/name, the repeat and not the original.
        if (FindParameter(parameters_[i].name) != static_cast<int>(i))
            throw ContentError(fields.pointer() + "/parameters/" + std::to_string(i) + "/name",
                               "a second parameter '" + parameters_[i].name + "'");
    }
    if (layers_.empty())
        throw ContentError(fields.pointer() + "/layers", "a controller has at least one layer");
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Resolve(layers_[i], fields.pointer() + "/layers/" + std::to_string(i));
    }
}

// Fills the index members of one layer in place. State indices are positions within this layer,
// while parameter indices refer to the list all layers share; reordering either vector afterwards
// would make them point at the wrong entries.
void AnimatorController::Resolve(AnimatorLayer& layer, const std::string& pointer) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        AnimatorState& state = layer.states[i];
        const std::string at = pointer + "/states/" + std::to_string(i);
        if (layer.FindState(state.name) != static_cast<int>(i))
            throw ContentError(at + "/name", "a second state '" + state.name + "'");
        if (!state.cycleOffsetParameter.empty()) {
            state.cycleOffsetIndex = FindParameter(state.cycleOffsetParameter);
            // The negative test has to come first: cast to size_t, -1 would become a huge
            // subscript. A state that names no parameter skips this block and keeps -1.
            if (state.cycleOffsetIndex < 0 ||
                parameters_[static_cast<std::size_t>(state.cycleOffsetIndex)].type !=
                    AnimatorParameterType::Float)
                throw ContentError(at + "/cycleOffsetParameter",
                                   "no float parameter '" + state.cycleOffsetParameter + "'");
        }
    }
    // With no name given, defaultIndex stays 0, the first state, which exists because
    // AnimatorLayer::Read refuses an empty list.
    if (!layer.defaultState.empty()) {
        layer.defaultIndex = layer.FindState(layer.defaultState);
        if (layer.defaultIndex < 0)
            throw ContentError(pointer + "/defaultState", "no state '" + layer.defaultState + "'");
    }
    for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
        AnimatorTransition& transition = layer.transitions[i];
        const std::string at = pointer + "/transitions/" + std::to_string(i);
        // For the any-state name fromIndex stays -1, which is also what FindState returns for an
        // unknown name. The failed lookup must therefore throw, or a misspelled source would turn
        // into a transition from any state.
        if (transition.from != AnimatorTransition::kAnyState) {
            transition.fromIndex = layer.FindState(transition.from);
            if (transition.fromIndex < 0)
                throw ContentError(at + "/from", "no state '" + transition.from + "'");
        }
        transition.toIndex = layer.FindState(transition.to);
        if (transition.toIndex < 0)
            throw ContentError(at + "/to", "no state '" + transition.to + "'");
        for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
            TransitionCondition& condition = transition.conditions[c];
            const std::string conditionAt = at + "/conditions/" + std::to_string(c);
            condition.parameterIndex = FindParameter(condition.parameter);
            if (condition.parameterIndex < 0)
                throw ContentError(conditionAt + "/parameter",
                                   "no parameter '" + condition.parameter + "'");
            const AnimatorParameterType type =
                parameters_[static_cast<std::size_t>(condition.parameterIndex)].type;
            using Kind = TransitionCondition::Kind;
            // The kind fixes the type the parameter must have. For {"parameter": "Hit", "greater":
            // 0.5} with Hit a trigger, the kind is Greater, wanted is Float, and the message says
            // that 'Hit' is a trigger and this test needs a float.
            const AnimatorParameterType wanted =
                condition.kind == Kind::IsTrue || condition.kind == Kind::IsFalse
                    ? AnimatorParameterType::Bool
                : condition.kind == Kind::TriggerSet ? AnimatorParameterType::Trigger
                                                     : AnimatorParameterType::Float;
            if (type != wanted)
                throw ContentError(conditionAt, "parameter '" + condition.parameter + "' is a " +
                                                    AnimatorParameterTypeName(type) +
                                                    "; this test needs a " +
                                                    AnimatorParameterTypeName(wanted));
        }
    }
}

}  // namespace engine
