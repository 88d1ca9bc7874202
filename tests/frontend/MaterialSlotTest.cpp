// Which material slot draws which part of a mesh.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frontend/SceneRenderer.h"

namespace {

using engine::frontend::MaterialSlotOfPart;

// The slots a mesh of `parts` parts draws with, part by part.
std::vector<int> DrawnSlots(int parts, int slots) {
    std::vector<int> drawn;
    for (int part = 0; part < parts; ++part)
        drawn.push_back(MaterialSlotOfPart(part, slots));
    return drawn;
}

TEST(MaterialSlotOfPart, EachPartItsSlotTheRestTheLastAndExtraSlotsUnused) {
    const struct {
        int parts;
        int slots;
        std::vector<int> drawn;
    } cases[] = {
        {1, 1, {0}},       {1, 4, {0}},  // a character's capsule with four slots shows slot 0
        {3, 3, {0, 1, 2}}, {4, 2, {0, 1, 1, 1}},
        {3, 1, {0, 0, 0}}, {2, 0, {-1, -1}},  // no slots, nothing drawn
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawnSlots(c.parts, c.slots), c.drawn)
            << c.parts << " parts, " << c.slots << " slots";
    EXPECT_EQ(MaterialSlotOfPart(-1, 3), -1);
}

}  // namespace
