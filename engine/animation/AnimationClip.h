#pragma once
// A keyframed clip: tracks that move objects under the animated object, and events that call
// named hooks on the components of the animated object.
//
// A data asset ("class": "AnimationClip" in an .asset file), or the same object written inline
// wherever a clip field is (a controller's state, the clip player's "clip"):
//   {"duration": 1.0,          seconds; optional, else the last key or event time (1 when 0)
//    "loop": false,            optional
//    "tracks": [{"path": "Lid",   the animated object: a path of child names from the
//                                 animated object; "" (or no path) is the object itself
//                "property": "localPosition" | "localRotation" | "localScale" | "active",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}],
//    "events": [{"time": 0.5, "hook": "UseItem", "argument": "optional text"}]}
// Vector keys hold [x, y, z]; rotation keys are Euler degrees, applied z, then x, then y, and
// are interpolated as rotations; "active" keys hold true or false and step. Between keys the
// values are interpolated linearly; before the first key and after the last they hold.
// Keys are in time order and every time lies within [0, duration].
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Asset.h"

namespace engine {

class Fields;

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active };

const char* TrackPropertyName(TrackProperty property);

// One sampled value of a track; only the member of the track's property is meaningful.
struct ClipTrackValue {
    glm::vec3 vector{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool flag = true;
};

struct ClipVectorKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    void Read(Fields& fields);
};

struct ClipFlagKey {
    float time = 0.0f;
    bool value = true;
    void Read(Fields& fields);
};

class ClipTrack {
  public:
    const std::string& path() const { return path_; }
    TrackProperty property() const { return property_; }
    float lastKeyTime() const;
    ClipTrackValue Sample(float time) const;

    void Read(Fields& fields);

  private:
    struct Arc;
    static Arc ArcBetween(const glm::quat& from, const glm::quat& to);
    static glm::quat Blend(const glm::quat& from, const Arc& arc, float weight);

    std::string path_;
    TrackProperty property_ = TrackProperty::LocalPosition;
    std::vector<ClipVectorKey> vectorKeys_;  // position, rotation (degrees) and scale
    std::vector<glm::quat> rotations_;       // the rotation keys as rotations
    // From each rotation key to the next (the last to itself), what a spherical blend between
    // them needs but the blend's weight: worked out once, as a blend would work it out.
    struct Arc {
        glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};  // the next key, on the near side
        float angle = 0.0f;
        float sinAngle = 0.0f;
        bool linear = true;  // so close that a straight blend stands in for the arc
    };
    std::vector<Arc> arcs_;
    std::vector<ClipFlagKey> flagKeys_;
};

struct ClipEvent {
    float time = 0.0f;
    std::string hook;
    std::string argument;
    void Read(Fields& fields);
};

class AnimationClip final : public Asset {
  public:
    float duration() const { return duration_; }
    bool loop() const { return loop_; }
    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    // In time order; events at the same time keep their authored order.
    const std::vector<ClipEvent>& events() const { return events_; }

    void Read(Fields& fields) override;

  private:
    float duration_ = 0.0f;
    bool loop_ = false;
    std::vector<ClipTrack> tracks_;
    std::vector<ClipEvent> events_;
};

// Reads a clip field that names a clip asset by its path or holds the clip inline.
void ReadClipField(Fields& fields, std::string_view key, std::shared_ptr<AnimationClip>& clip);

}  // namespace engine
