#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/animation/AnimationOutput.h"

namespace engine {

void Animator::Read(Fields& fields) {
    fields.Get("controller", controller_);
    fields.Get("speed", speed_);
    if (speed_ < 0.0f)
        throw ContentError(fields.pointer() + "/speed", "an animator's speed is not negative");
    Restart();
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
    controller_ = std::move(controller);
    Restart();
}

void Animator::Restart() {
    values_.clear();
    layers_.clear();
    reportedNodes_.clear();
    checkedClips_.clear();
    layout_ = {};
    targets_ = {};
    if (!controller_)
        return;
    std::vector<const AnimationClip*> clips;
    for (const auto& layer : controller_->layers()) {
        for (const auto& state : layer.states)
            clips.push_back(state.clip.get());
    }
    layout_ = PoseLayout(clips);
    checkedClips_.assign(clips.size(), 0);
    for (const auto& parameter : controller_->parameters()) {
        values_.push_back({parameter.type == AnimatorParameterType::Bool && parameter.defaultBool,
                           parameter.defaultFloat});
    }
    layers_.resize(controller_->layers().size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const int layer = static_cast<int>(i);
        layers_[i].state = controller_->layers()[i].defaultIndex;
        StartState(layer, layers_[i].state, 0.0, layers_[i].playhead);
    }
}

std::string Animator::Where() const {
    return Describe() + " (controller '" + (controller_ ? controller_->path() : std::string()) +
           "')";
}

// Returns the index into values_, or -1 after a warning when there is no controller, no such
// parameter or one of another type. Callers test for -1 before indexing; the getters then fall
// back to false or 0.
int Animator::ParameterFor(std::string_view name, AnimatorParameterType type,
                           const char* use) const {
    if (!controller_) {
        Log::Warning(Describe() + ": " + use + "('" + std::string(name) +
                     "'): it has no controller");
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        Log::Warning(Where() + ": " + use + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual =
        controller_->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        Log::Warning(Where() + ": " + use + ": parameter '" + std::string(name) + "' is a " +
                     AnimatorParameterTypeName(actual) + ", not a " +
                     AnimatorParameterTypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParameterFor(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0)
        values_[static_cast<std::size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterFor(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParameterFor(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0)
        values_[static_cast<std::size_t>(i)].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterFor(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

// The trigger stays set across frames until a transition that asks for it is taken, ResetTrigger
// is called or the animator restarts.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterFor(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0)
        values_[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterFor(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0)
        values_[static_cast<std::size_t>(i)].flag = false;
}

// Jumps to a state at once, without a fade. Parameters and set triggers are left as they are.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const std::string wanted = "state '" + std::string(stateName) + "'";
    if (!controller_) {
        Log::Warning(Describe() + ": Play(" + wanted + "): it has no controller");
        return;
    }
    int state = -1;
    // Layer -1 means search: the first layer that has the state wins, and layer becomes its index.
    // If none has it, layer stays -1 and the warning below names no layer.
    if (layer == -1) {
        for (std::size_t i = 0; i < layers_.size() && state < 0; ++i) {
            state = controller_->layers()[i].FindState(stateName);
            if (state >= 0)
                layer = static_cast<int>(i);
        }
    } else if (layer >= 0 && layer < layerCount()) {
        state = controller_->layers()[static_cast<std::size_t>(layer)].FindState(stateName);
    } else {
        Log::Warning(Where() + ": Play(" + wanted + "): no layer " + std::to_string(layer));
        return;
    }
    if (state < 0) {
        Log::Warning(Where() + ": Play: no " + wanted +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    LayerPlay& play = layers_[static_cast<std::size_t>(layer)];
    play.state = state;
    // Drops any transition under way; otherwise the next step would go on fading towards its
    // target.
    play.next = -1;
    StartState(layer, state, std::max(0.0f, normalizedTime), play.playhead);
}

// Shared check of the layer queries; use is the caller's name for the warning. The pointer leads
// into layers_, so it must not be kept across a Restart.
const Animator::LayerPlay* Animator::LayerAt(int layer, const char* use) const {
    if (!controller_) {
        Log::Warning(Describe() + ": " + use + ": it has no controller");
        return nullptr;
    }
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning(Where() + ": " + use + ": no layer " + std::to_string(layer));
        return nullptr;
    }
    return &layers_[static_cast<std::size_t>(layer)];
}

// During a transition this is still the state being left; GetNextStateName gives the one being
// entered.
std::string Animator::GetCurrentStateName(int layer) const {
    const LayerPlay* play = LayerAt(layer, "GetCurrentStateName");
    return play ? controller_->layers()[static_cast<std::size_t>(layer)]
                      .states[static_cast<std::size_t>(play->state)]
                      .name
                : std::string();
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
    const LayerPlay* play = LayerAt(layer, "IsInState");
    return play && controller_->layers()[static_cast<std::size_t>(layer)]
                           .states[static_cast<std::size_t>(play->state)]
                           .name == stateName;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    const LayerPlay* play = LayerAt(layer, "GetCurrentNormalizedTime");
    return play ? static_cast<float>(play->playhead.normalizedTime()) : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
    const LayerPlay* play = LayerAt(layer, "IsInTransition");
    return play && play->next >= 0;
}

std::string Animator::GetNextStateName(int layer) const {
    const LayerPlay* play = LayerAt(layer, "GetNextStateName");
    if (!play || play->next < 0)
        return {};
    return controller_->layers()[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(play->next)]
        .name;
}

void Animator::StartState(int layer, int state, double normalizedTime,
                          ClipPlayhead& playhead) const {
    const AnimatorState& s = controller_->layers()[static_cast<std::size_t>(layer)]
                                 .states[static_cast<std::size_t>(state)];
    // A state without a clip counts as 1 second long.
    const double length = s.clip ? static_cast<double>(s.clip->duration()) : 1.0;
    playhead.Start(s.clip.get(), s.loop, normalizedTime * length);
}

void Animator::Evaluate(float deltaTime) {
    if (!controller_)
        return;
    const double step = static_cast<double>(deltaTime) * speed_;
    if (step <= 0.0)
        return;
    std::vector<ClipEvent> passed;
    const std::size_t slots = layout_.size();
    pose_.Reset(slots);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        StepLayer(static_cast<int>(i), step, passed);
        const LayerPlay& play = layers_[i];
        layerPose_.Reset(slots);
        play.playhead.SampleInto(layout_.SlotsOf(play.playhead.clip()), layerPose_);
        if (play.next >= 0) {
            nextPose_.Reset(slots);
            play.nextPlayhead.SampleInto(layout_.SlotsOf(play.nextPlayhead.clip()), nextPose_);
            layerPose_.BlendIn(nextPose_, static_cast<float>(play.fadeElapsed / play.fadeDuration),
                               layout_);
        }
        pose_.Overlay(layerPose_);
    }
    for (std::size_t layer = 0; layer < layers_.size(); ++layer) {
        for (const int state : {layers_[layer].state, layers_[layer].next})
            CheckNodesOf(layer, state);
    }
    ApplyAnimationPose(pose_, layout_, transform(), targets_);
    if (!passed.empty())
        FireAnimationEvents(gameObject(), passed, [this] { return Where(); });
}

void Animator::CheckNodesOf(std::size_t layer, int state) {
    if (state < 0)
        return;
    const AnimatorState& s = controller_->layers()[layer].states[static_cast<std::size_t>(state)];
    const int clip = s.clip ? layout_.IndexOf(s.clip.get()) : -1;
    if (clip < 0 || checkedClips_[static_cast<std::size_t>(clip)])
        return;
    checkedClips_[static_cast<std::size_t>(clip)] = 1;
    ReportMissingTrackNodes(*s.clip, ClipName(*s.clip, "of state '" + s.name + "'"), transform(),
                            reportedNodes_, Where());
}

std::vector<std::string> Animator::MissingNodes() const {
    std::vector<std::string> missing;
    if (!controller_)
        return missing;
    for (const auto& layer : controller_->layers()) {
        for (const auto& state : layer.states) {
            if (!state.clip)
                continue;
            for (const auto& path : MissingTrackNodes(*state.clip, transform()))
                missing.push_back("clip " + ClipName(*state.clip, "of state '" + state.name + "'") +
                                  ": node '" + path + "'");
        }
    }
    return missing;
}

// Advances one layer and adds the events passed to the list. While a fade runs, both the old and
// the new state advance and add theirs. At most one transition is started per step.
void Animator::StepLayer(int layer, double step, std::vector<ClipEvent>& passed) {
    LayerPlay& play = layers_[static_cast<std::size_t>(layer)];
    const auto& states = controller_->layers()[static_cast<std::size_t>(layer)].states;
    // Taken before the advance, since a looping state's exit time is judged by whether this step
    // crossed it.
    const double before = play.playhead.normalizedTime();
    play.playhead.Advance(step * states[static_cast<std::size_t>(play.state)].speed, passed);
    if (play.next >= 0) {
        // A transition under way runs to its end before another can start.
        play.nextPlayhead.Advance(step * states[static_cast<std::size_t>(play.next)].speed, passed);
        // The fade runs on the animator's step, not on either state's speed, so a state with speed
        // 0 still fades out on time.
        play.fadeElapsed += step;
        if (play.fadeElapsed >= play.fadeDuration) {
            play.state = play.next;
            // The new state carries on from where it got to during the fade instead of starting
            // over. Its own transitions are first looked at in the next step.
            play.playhead = play.nextPlayhead;
            play.next = -1;
        }
        return;
    }
    if (const AnimatorTransition* transition =
            ChooseTransition(layer, before, play.playhead.normalizedTime()))
        Take(layer, *transition, passed);
}

const AnimatorTransition* Animator::ChooseTransition(int layer, double before, double after) const {
    const LayerPlay& play = layers_[static_cast<std::size_t>(layer)];
    const auto& transitions = controller_->layers()[static_cast<std::size_t>(layer)].transitions;
    const bool loops = play.playhead.loop();
    // Transitions from any state come first, then the current state's own, each in authored order.
    for (const auto& t : transitions) {
        // An index of -1 marks a transition from any state. One that leads to the current state is
        // skipped unless it allows that; otherwise a condition that stays true would restart the
        // state again and again.
        if (t.fromIndex != -1 || (t.toIndex == play.state && !t.canTransitionToSelf))
            continue;
        if (Holds(t, before, after, loops))
            return &t;
    }
    for (const auto& t : transitions) {
        if (t.fromIndex == play.state && Holds(t, before, after, loops))
            return &t;
    }
    return nullptr;
}

// True when the exit time, if there is one, has been passed and all conditions hold. A transition
// with neither holds at once.
bool Animator::Holds(const AnimatorTransition& transition, double before, double after,
                     bool loops) const {
    if (transition.hasExitTime) {
        // For a loop with exit time 0.75, a step from 1.7 to 1.8 gives floor(1.05) = 1 against
        // floor(0.95) = 0, so it passes. The next step, 1.8 to 1.9, gives 1 against 1 and does
        // not. A condition that turns true just after the crossing therefore waits for the next
        // loop.
        const double exit = transition.exitTime;
        // A looping state passes an exit time below 1 once a loop; otherwise it stays passed.
        const bool passed = loops && exit < 1.0
                                ? std::floor(after - exit) > std::floor(before - exit)
                                : after >= exit;
        if (!passed)
            return false;
    }
    for (const auto& condition : transition.conditions) {
        const ParameterValue& value = values_[static_cast<std::size_t>(condition.parameterIndex)];
        using Kind = TransitionCondition::Kind;
        switch (condition.kind) {
            // Both read the same flag; the difference is that Take clears it for a trigger.
            case Kind::IsTrue:
            case Kind::TriggerSet:
                if (!value.flag)
                    return false;
                break;
            case Kind::IsFalse:
                if (value.flag)
                    return false;
                break;
            // The threshold itself satisfies neither Greater nor Less, and a NaN value fails both
            // because the comparison is negated.
            case Kind::Greater:
                if (!(value.number > condition.threshold))
                    return false;
                break;
            case Kind::Less:
                if (!(value.number < condition.threshold))
                    return false;
                break;
        }
    }
    return true;
}

// Starts the chosen transition, either as an immediate switch or as a fade that StepLayer carries
// on.
void Animator::Take(int layer, const AnimatorTransition& transition,
                    std::vector<ClipEvent>& passed) {
    // Uses up the triggers this transition asked for, so one SetTrigger does not start it twice.
    // Other triggers stay set.
    for (const auto& condition : transition.conditions) {
        if (condition.kind == TransitionCondition::Kind::TriggerSet)
            values_[static_cast<std::size_t>(condition.parameterIndex)].flag = false;
    }
    LayerPlay& play = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& target = controller_->layers()[static_cast<std::size_t>(layer)]
                                      .states[static_cast<std::size_t>(transition.toIndex)];
    // A fraction of the target's length, not seconds: offset 0.25 plus a cycle offset parameter of
    // 0.5 starts a 2 second clip at 1.5 seconds.
    double start = transition.offset;
    if (target.cycleOffsetIndex >= 0)
        start += values_[static_cast<std::size_t>(target.cycleOffsetIndex)].number;
    // Without a duration the state changes at once and next stays -1, so Evaluate never blends
    // with a fade duration of 0.
    if (transition.duration <= 0.0f) {
        play.state = transition.toIndex;
        StartState(layer, play.state, start, play.playhead);
        play.playhead.Advance(0.0, passed);  // its events at the start time
        return;
    }
    // The current state stays in place until the fade ends. In this first frame the fade's weight
    // is 0, so the pose is still that of the old state.
    play.next = transition.toIndex;
    StartState(layer, play.next, start, play.nextPlayhead);
    play.nextPlayhead.Advance(0.0, passed);
    play.fadeElapsed = 0.0;
    play.fadeDuration = transition.duration;
}

}  // namespace engine
