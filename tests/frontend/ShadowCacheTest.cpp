// What the shadow maps draw again as casters come, rest, move, stir and go, and as the light
// changes: the still casters' map, the moving ones over its copy, and the map the lit pass
// reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/frontend/ShadowCache.h"

namespace {

using engine::frontend::CasterKey;
using engine::frontend::CasterPose;
using engine::frontend::ShadowCache;
using engine::frontend::ShadowPlan;
using Still = ShadowPlan::Still;
using Shown = ShadowPlan::Shown;

// Three casters told apart by their keys; each is one value with a tolerance of a millimetre.
const int kA = 0, kB = 1, kC = 2;
// A key is told apart by address, so the array is static: the same caster gets the same key in
// each frame and in the expected sets. A local array could give a new address on each call, and
// the cache would see new casters.
CasterKey Key(int caster) {
    static const int renderers[3] = {};
    return {&renderers[caster], nullptr};
}
CasterPose Pose(int caster, float at, bool skinned = false) {
    return CasterPose{Key(caster), skinned, {at}, {0.001f}};
}
std::set<CasterKey> Keys(std::initializer_list<int> casters) {
    std::set<CasterKey> keys;
    for (const int caster : casters)
        keys.insert(Key(caster));
    return keys;
}
// glm matrices are indexed by column first, so [3][0] is the x translation. Two shifts give two
// unequal lights, which is all the cases need.
glm::mat4 Light(float shift = 0.0f) {
    glm::mat4 light(1.0f);
    light[3][0] = shift;
    return light;
}

struct Expected {
    Still still;
    std::set<CasterKey> stillCasters;
    bool redrawMoving;
    std::set<CasterKey> movingCasters;
    Shown shown;
};

struct Case {
    const char* name;
    // The casters of each frame, and the light.
    std::function<std::vector<CasterPose>(std::uint64_t frame)> casters;
    // Chosen to fall just on one side of a wait. The stirring caster alternates between two poses
    // on even and odd frames and is drawn again only after eight frames and when off its last
    // drawn pose. Its draws fall on 0, 9, 18 and 27: at 26 the wait is over, but the pose is the
    // one drawn at 18.
    std::uint64_t checked;  // the frame whose plan is looked at
    Expected expected;
    std::function<glm::mat4(std::uint64_t frame)> light = [](std::uint64_t) { return Light(); };
};

TEST(ShadowCache, DrawsAgainWhatChangedAndKeepsTheRest) {
    const Case cases[] = {
        {"the first frame: every caster moving, over an empty still map",
         [](std::uint64_t) {
             return std::vector{Pose(kA, 0), Pose(kB, 1)};
         },
         0,
         {Still::Redrawn, {}, true, Keys({kA, kB}), Shown::Moving}},
        {"casters at rest for a third of a second join the still map",
         [](std::uint64_t) {
             // The moving map drawn at frame 0 already shows both casters where they rest, so
             // joining them to the still map changes nothing in the map on show.
             return std::vector{Pose(kA, 0), Pose(kB, 1)};
         },
         20,
         {Still::Joined, Keys({kA, kB}), false, {}, Shown::Unchanged}},
        {"resting, nothing is drawn",
         [](std::uint64_t) {
             return std::vector{Pose(kA, 0), Pose(kB, 1)};
         },
         24,
         {Still::Kept, {}, false, {}, Shown::Unchanged}},
        {"a still caster that leaves the scene is taken out of the still map",
         [](std::uint64_t frame) {
             return frame < 30 ? std::vector{Pose(kA, 0), Pose(kB, 1)} : std::vector{Pose(kA, 0)};
         },
         30,
         {Still::Redrawn, Keys({kA}), false, {}, Shown::Still}},
        {"a still caster that moves leaves the still map for the moving one",
         [](std::uint64_t frame) {
             // The jump of 0.5 is far over the tolerance. The still map must be drawn without B in
             // the same plan that draws B in the moving map, or B would cast its shadow from both
             // places.
             return std::vector{Pose(kA, 0), Pose(kB, frame < 30 ? 1.0f : 1.5f)};
         },
         30,
         {Still::Redrawn, Keys({kA}), true, Keys({kB}), Shown::Moving}},
        {"a still caster that moves less than it shows stays",
         [](std::uint64_t frame) {
             return std::vector{Pose(kA, 0), Pose(kB, frame < 30 ? 1.0f : 1.0005f)};
         },
         32,
         {Still::Kept, {}, false, {}, Shown::Unchanged}},
        {"the light moves: the still map is drawn anew",
         [](std::uint64_t) {
             return std::vector{Pose(kA, 0), Pose(kB, 1)};
         },
         30,
         {Still::Redrawn, Keys({kA, kB}), false, {}, Shown::Still},
         [](std::uint64_t frame) { return Light(frame < 30 ? 0.0f : 0.5f); }},
        {"a skinned caster stays with the moving ones however still it is",
         [](std::uint64_t) {
             // C holds the same pose throughout, so only its skinned flag keeps it out of the
             // still map. The moving map needs no redraw either, as C has not moved since it was
             // drawn.
             return std::vector{Pose(kA, 0), Pose(kC, 2, true)};
         },
         20,
         {Still::Joined, Keys({kA}), false, {}, Shown::Unchanged}},
        {"a moving caster draws the moving map",
         [](std::uint64_t frame) {
             // Each frame shifts B by 0.01, ten times its tolerance, so it never rests long enough
             // to join the still map.
             return std::vector{Pose(kA, 0), Pose(kB, 0.01f * static_cast<float>(frame))};
         },
         24,
         {Still::Kept, {}, true, Keys({kB}), Shown::Moving}},
        {"a moving caster draws it at most every fourth frame",
         [](std::uint64_t frame) {
             // Same motion as above, looked at two frames after the redraw at frame 24: B has
             // moved on, but the next redraw is not due until 28.
             return std::vector{Pose(kA, 0), Pose(kB, 0.01f * static_cast<float>(frame))};
         },
         26,
         {Still::Kept, {}, false, {}, Shown::Unchanged}},
        {"a caster that only stirs (drawn at frame 18) waits more than four frames",
         [](std::uint64_t frame) { return std::vector{Pose(kB, frame % 2 ? 1.003f : 1.0f)}; },
         24,
         {Still::Kept, {}, false, {}, Shown::Unchanged}},
        {"... and is drawn again eight frames on, where it stirred",
         [](std::uint64_t frame) { return std::vector{Pose(kB, frame % 2 ? 1.003f : 1.0f)}; },
         27,
         {Still::Kept, {}, true, Keys({kB}), Shown::Moving}},
        {"the last moving caster leaves: the still map is shown",
         [](std::uint64_t frame) {
             // B leaves at frame 30, between two redraws of the moving map. The switch to the
             // still map waits for the next due frame, 32, and the still map itself is kept, since
             // B was never in it.
             return frame < 30
                        ? std::vector{Pose(kA, 0), Pose(kB, 0.01f * static_cast<float>(frame))}
                        : std::vector{Pose(kA, 0)};
         },
         32,
         {Still::Kept, {}, false, {}, Shown::Still}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cache for each case, since a plan depends on all the frames before it. They are
        // played from 0 without gaps, as the rest and redraw waits are counted in frames.
        ShadowCache cache;
        std::optional<ShadowPlan> plan;
        for (std::uint64_t frame = 0; frame <= c.checked; ++frame)
            plan = cache.Update(c.casters(frame), c.light(frame), frame);
        // The loop above runs at least once, even with checked at 0, so the plan is set here.
        EXPECT_EQ(plan->still, c.expected.still);
        EXPECT_EQ(plan->stillCasters, c.expected.stillCasters);
        EXPECT_EQ(plan->redrawMoving, c.expected.redrawMoving);
        EXPECT_EQ(plan->movingCasters, c.expected.movingCasters);
        EXPECT_EQ(plan->shown, c.expected.shown);
        EXPECT_EQ(plan->light, c.light(c.checked));
    }
}

TEST(ShadowCache, TheStillMapNeverHoldsACasterThatLeftOrMovedForLong) {
    // Casters come, rest, move and go over a long run: within the four frames a redraw may
    // wait, the still map holds only casters in the scene where they were drawn, and never a
    // skinned one.
    ShadowCache cache;
    std::vector<std::vector<CasterPose>> recent;  // the casters of the last frames
    for (std::uint64_t frame = 0; frame < 600; ++frame) {
        std::vector<CasterPose> casters;
        // A is away for the last 30 frames of each 100 and comes back at the other position: gone
        // from 0 after frame 69, it returns at 3 on frame 100 under the same key.
        if (frame % 100 < 70)
            casters.push_back(Pose(kA, frame % 200 < 100 ? 0.0f : 3.0f));
        // B's cycles of 130 and 160 frames drift apart, so it comes and goes both while moving and
        // while at rest. It slides through frames 0 to 39, jumps to 1 at 40 and rests there until
        // it leaves at 90.
        if (frame % 130 < 90)
            casters.push_back(Pose(kB, frame % 160 < 40 ? 0.01f * static_cast<float>(frame) : 1));
        casters.push_back(Pose(kC, 2, true));
        cache.Update(casters, Light(), frame);
        recent.push_back(casters);
        // The current frame is already in the list, so it spans kMovingFrames frames including
        // this one. Keeping more would let a caster that left too long ago pass.
        if (recent.size() > ShadowCache::kMovingFrames)
            recent.erase(recent.begin());
        for (const auto& drawn : cache.stillDrawn()) {
            const CasterKey& key = drawn.first;
            const std::vector<float>& values = drawn.second;
            // Key and position must match in one and the same pose: a caster still in the scene
            // but drawn where it no longer stood in these frames fails.
            const bool there = std::any_of(recent.begin(), recent.end(), [&](const auto& poses) {
                return std::any_of(poses.begin(), poses.end(), [&](const CasterPose& pose) {
                    return pose.key == key && pose.Near(values);
                });
            });
            EXPECT_TRUE(there) << "frame " << frame;
        }
        // C is in the scene at one position in every frame, so the check above would accept it in
        // the still map; only this one rules it out.
        EXPECT_FALSE(cache.stillDrawn().count(Key(kC))) << "frame " << frame;
    }
}

}  // namespace
