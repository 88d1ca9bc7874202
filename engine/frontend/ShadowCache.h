#pragma once
// Which shadows to draw again, frame by frame, apart from the drawing itself. The casters that
// have held still for a while are kept in a map of their own, drawn again only when the light
// changes or one of them moves or goes; the others are drawn over a copy of it, at most every
// few frames, and more slowly still while they only stir (a patient's breathing). A caster is
// a renderer with its mesh, seen through its placement or its bones.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

namespace engine::frontend {

using CasterKey = std::pair<const void*, const void*>;  // renderer and mesh

// Where one casting renderer is: its placement or its bones, and how far each value may move
// unseen.
struct CasterPose {
    CasterKey key;
    bool skinned = false;
    std::vector<float> values;
    std::vector<float> tolerances;
    // Whether these values lie within the tolerances (times scale) of the drawn ones.
    bool Near(const std::vector<float>& drawn, float scale = 1.0f) const;
};

// What a frame draws into the shadow maps.
struct ShadowPlan {
    // The still casters' map: cleared and drawn anew with `light`, or only `stillCasters`
    // (casters that came to rest) added to it, or left as it is.
    enum class Still { Kept, Redrawn, Joined } still = Still::Kept;
    std::set<CasterKey> stillCasters;
    // The moving casters over a copy of the still map, when `redrawMoving`.
    bool redrawMoving = false;
    std::set<CasterKey> movingCasters;
    // Which map the lit pass reads from now on: the one it read, the still one, or the copy.
    enum class Shown { Unchanged, Still, Moving } shown = Shown::Unchanged;
    glm::mat4 light{1.0f};  // the light's view and projection the maps are drawn with
};

class ShadowCache {
  public:
    // Moving casters draw the map again at most every fourth frame: a quarter of the cost
    // while candies roll, a lag of three frames (50 ms) a rolling candy's shadow hardly shows.
    static constexpr std::uint64_t kMovingFrames = 4;
    // Casters that only stir follow at half that pace.
    static constexpr std::uint64_t kStirringFrames = 8;
    // A caster that has not moved for this many frames (a third of a second) joins the still
    // ones.
    static constexpr std::uint64_t kStillFrames = 20;
    // A rigid caster within this many times its tolerance of where it was drawn only stirs,
    // like an eye or a bump riding on a breathing patient: half a centimetre, under a degree
    // and a half.
    static constexpr float kStirring = 5.0f;

    // The casters of frame `frame` (frames count up by one) and the light fitted to them.
    ShadowPlan Update(const std::vector<CasterPose>& poses, const glm::mat4& light,
                      std::uint64_t frame);

    // What the maps hold, as drawn.
    const std::map<CasterKey, std::vector<float>>& stillDrawn() const { return stillDrawn_; }
    const std::map<CasterKey, std::vector<float>>& movingDrawn() const { return movingDrawn_; }

  private:
    struct Stillness {
        std::vector<float> values;  // where it was when it last moved
        std::uint64_t since = 0;    // the frame it last moved in
    };
    std::map<CasterKey, Stillness> stillness_;
    std::map<CasterKey, std::vector<float>> stillDrawn_;
    std::map<CasterKey, std::vector<float>> movingDrawn_;
    glm::mat4 stillLight_{0.0f};
    std::uint64_t drawnFrame_ = 0;  // the frame the shadows were last drawn in
    bool drawn_ = false;
};

}  // namespace engine::frontend
