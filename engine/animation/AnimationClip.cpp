/*
 * Reads animation clips from content data, checks them and samples their tracks at a given time.
 * Bad input ends in a ContentError that points at the offending field. Sampling leans on what
 * reading has established: a track has at least one key, its keys are in time order, and a
 * rotation track holds a quaternion and an arc for each key. Checks that span tracks and events
 * wait until the clip has read them all.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/Content.h"

namespace engine {

namespace {

struct PropertyName {
    TrackProperty property;
    const char* name;
};
// Used both to parse a track's property and to name it in errors. A property without an entry
// cannot be read from content, and ClipTrack::Read spells the list out again in its message.
constexpr PropertyName kProperties[] = {
    {TrackProperty::LocalPosition, "localPosition"},
    {TrackProperty::LocalRotation, "localRotation"},
    {TrackProperty::LocalScale, "localScale"},
    {TrackProperty::Active, "active"},
};

glm::quat FromEulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The same order of factors as Transform::SetLocalEulerAngles, so the same degrees give the
    // same rotation from a clip as from code.
    return glm::normalize(qy * qx * qz);
}

// Index of the last key at or before the time (0 before the first key).
template <class Key>
std::size_t KeyAtOrBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key strictly later than the time. With keys at 0, 1, 1 and 2, time 1 lands
    // on index 3 and the result is 2, so the last of equal keys wins.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

template <class Key>
void CheckKeyOrder(const std::vector<Key>& keys, const std::string& pointer) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = pointer + "/keys/" + std::to_string(i) + "/time";
        if (keys[i].time < 0.0f)
            throw ContentError(at, "a key time is not negative");
        // Equal times pass, which lets a track jump from one value to another; a falling time
        // would break the binary search in KeyAtOrBefore.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw ContentError(at, "keys are in time order");
    }
}

}  // namespace

const char* TrackPropertyName(TrackProperty property) {
    for (const auto& entry : kProperties) {
        if (entry.property == property)
            return entry.name;
    }
    return "?";
}

void ClipVectorKey::Read(Fields& fields) {
    fields.Require("time", time);
    fields.Require("value", value);
}

void ClipFlagKey::Read(Fields& fields) {
    fields.Require("time", time);
    fields.Require("value", value);
}

void ClipEvent::Read(Fields& fields) {
    fields.Require("time", time);
    fields.Require("hook", hook);
    fields.Get("argument", argument);
    if (time < 0.0f)
        throw ContentError(fields.pointer() + "/time", "an event time is not negative");
    if (hook.empty())
        throw ContentError(fields.pointer() + "/hook", "an event names a hook");
}

void ClipTrack::Read(Fields& fields) {
    fields.Get("path", path_);
    std::string property;
    fields.Require("property", property);
    const auto* known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                     [&](const PropertyName& p) { return property == p.name; });
    if (known == std::end(kProperties))
        throw ContentError(fields.pointer() + "/property",
                           "unknown property '" + property +
                               "' (localPosition, localRotation, localScale or active)");
    property_ = known->property;
    if (!fields.Has("keys"))
        throw ContentError(fields.pointer(), "missing field 'keys'");
    // Only one of the two key lists is filled, depending on the property.
    if (property_ == TrackProperty::Active) {
        fields.Get("keys", flagKeys_);
        CheckKeyOrder(flagKeys_, fields.pointer());
    } else {
        fields.Get("keys", vectorKeys_);
        CheckKeyOrder(vectorKeys_, fields.pointer());
        if (property_ == TrackProperty::LocalRotation) {
            for (const auto& key : vectorKeys_)
                rotations_.push_back(FromEulerDegrees(key.value));
            // Arc i leads from key i to the next. The last key is paired with itself, so there are
            // as many arcs as keys and Sample can use one index for both.
            for (std::size_t i = 0; i < rotations_.size(); ++i)
                arcs_.push_back(
                    ArcBetween(rotations_[i], rotations_[std::min(i + 1, rotations_.size() - 1)]));
        }
    }
    // lastKeyTime and Sample read keys without checking for an empty list, so an empty track must
    // be refused here.
    if (vectorKeys_.empty() && flagKeys_.empty())
        throw ContentError(fields.pointer() + "/keys", "a track has at least one key");
}

float ClipTrack::lastKeyTime() const {
    return property_ == TrackProperty::Active ? flagKeys_.back().time : vectorKeys_.back().time;
}

// glm::slerp in two halves: what depends on the keys alone, and the blend by a weight.
ClipTrack::Arc ClipTrack::ArcBetween(const glm::quat& from, const glm::quat& to) {
    Arc arc;
    arc.to = to;
    float cosTheta = glm::dot(from, to);
    // A quaternion and its negative are the same rotation, so flipping one takes the shorter way:
    // a dot product of -0.5 becomes 0.5, and the angle 60 degrees instead of 120.
    if (cosTheta < 0.0f) {
        arc.to = -to;
        cosTheta = -cosTheta;
    }
    // Near 1 the sine approaches 0 and Blend would divide by it. A dot product rounded to just
    // above 1 also ends up here, out of acos's reach.
    arc.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!arc.linear) {
        arc.angle = glm::acos(cosTheta);
        arc.sinAngle = glm::sin(arc.angle);
    }
    return arc;
}

// Takes the same start rotation the arc was built from. At 60 degrees and weight 0.5 both factors
// are sin 30 / sin 60, about 0.577.
glm::quat ClipTrack::Blend(const glm::quat& from, const Arc& arc, float weight) {
    const glm::quat& z = arc.to;
    if (arc.linear)
        return glm::quat(glm::mix(from.w, z.w, weight), glm::mix(from.x, z.x, weight),
                         glm::mix(from.y, z.y, weight), glm::mix(from.z, z.z, weight));
    return (glm::sin((1.0f - weight) * arc.angle) * from + glm::sin(weight * arc.angle) * z) /
           arc.sinAngle;
}

ClipTrackValue ClipTrack::Sample(float time) const {
    ClipTrackValue value;
    if (property_ == TrackProperty::Active) {
        // Flags are not blended: each holds until the next key, and the first key's value also
        // applies before it.
        value.flag = flagKeys_[KeyAtOrBefore(flagKeys_, time)].value;
        return value;
    }
    const std::size_t i = KeyAtOrBefore(vectorKeys_, time);
    const std::size_t j = std::min(i + 1, vectorKeys_.size() - 1);
    const float span = vectorKeys_[j].time - vectorKeys_[i].time;
    // With keys at 1 and 3, time 1.5 gives 0.25. Before the first key the clamp gives 0; past the
    // last, i equals j and the span is 0, so the end values hold and nothing is divided by zero.
    const float t =
        span > 0.0f ? std::clamp((time - vectorKeys_[i].time) / span, 0.0f, 1.0f) : 0.0f;
    if (property_ == TrackProperty::LocalRotation) {
        // The linear branch of Blend can return a quaternion slightly shorter than 1.
        value.rotation = glm::normalize(Blend(rotations_[i], arcs_[i], t));
    } else {
        value.vector = glm::mix(vectorKeys_[i].value, vectorKeys_[j].value, t);
    }
    return value;
}

void AnimationClip::Read(Fields& fields) {
    // Remembered so that a written duration of 0 is an error while a missing one is worked out
    // below.
    const bool hasDuration = fields.Has("duration");
    fields.Get("duration", duration_);
    fields.Get("loop", loop_);
    fields.Get("tracks", tracks_);
    fields.Get("events", events_);
    if (hasDuration && duration_ <= 0.0f)
        throw ContentError(fields.pointer() + "/duration", "a clip lasts longer than 0 seconds");

    float latest = 0.0f;
    for (const auto& track : tracks_)
        latest = std::max(latest, track.lastKeyTime());
    for (const auto& event : events_)
        latest = std::max(latest, event.time);
    // A last key at 1.5 and an event at 2 give 2 seconds. With nothing later than 0 the clip gets
    // 1 second, so the duration stays positive.
    if (!hasDuration)
        duration_ = latest > 0.0f ? latest : 1.0f;

    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const std::string at = fields.pointer() + "/tracks/" + std::to_string(i);
        if (tracks_[i].lastKeyTime() > duration_)
            throw ContentError(at + "/keys", "a key lies after the clip's duration");
        // Compares with earlier tracks only, so each pair is met once and the error points at the
        // later one.
        for (std::size_t j = 0; j < i; ++j) {
            if (tracks_[j].path() == tracks_[i].path() &&
                tracks_[j].property() == tracks_[i].property())
                throw ContentError(at, std::string("a second track animates ") +
                                           TrackPropertyName(tracks_[i].property()) + " of '" +
                                           tracks_[i].path() + "'");
        }
    }
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].time > duration_)
            throw ContentError(fields.pointer() + "/events/" + std::to_string(i) + "/time",
                               "an event lies after the clip's duration");
    }
    // Sorted after the checks, whose error paths use the events' places in the content. The stable
    // sort keeps events at the same time in their written order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// Accepts a clip written in place as an object, or hands any other value to the shared pointer's
// own reading. Without the key the caller's clip is left as it was, and an inline clip replaces it
// only after it has been read without an error.
void ReadClipField(Fields& fields, std::string_view key, std::shared_ptr<AnimationClip>& clip) {
    if (!fields.Has(key))
        return;
    if (fields.json().find(key)->is_object()) {
        auto inlineClip = std::make_shared<AnimationClip>();
        fields.Get(key, *inlineClip);
        clip = std::move(inlineClip);
    } else {
        fields.Get(key, clip);
    }
}

}  // namespace engine
