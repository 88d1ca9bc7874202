// UI rectangles follow their anchors, pivot and parent, and canvases scale with the screen.
#include <cmath>
#include <optional>

#include "tests/ui/UiTestScene.h"

namespace {

using engine::UiRectangle;

// The five values that place a rectangle. Its size is the anchor span times the parent's size,
// plus sizeDelta; its pivot then sits at anchoredPosition from the matching point between the
// anchors.
struct RectFields {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

void Apply(engine::UIRect& rect, const RectFields& f) {
    rect.SetAnchorMin(f.anchorMin);
    rect.SetAnchorMax(f.anchorMax);
    rect.SetPivot(f.pivot);
    rect.SetAnchoredPosition(f.anchoredPosition);
    rect.SetSizeDelta(f.sizeDelta);
}

// One row of the table: a screen, a canvas scaling setup, an optional panel and the element, with
// the screen rectangle they must give.
struct LayoutCase {
    const char* name;
    int screenWidth, screenHeight;
    glm::vec2 referenceResolution;  // [0, 0]: constant pixel size
    // 0 scales by the width ratio, 1 by the height ratio, and values between blend the two. It has
    // no effect on rows with an empty reference resolution.
    float match;
    std::optional<RectFields> parent;  // a rectangle between the canvas and the element
    RectFields element;
    // Lower-left corner first, then size, with y growing upwards.
    UiRectangle expected;  // screen pixels
};

const RectFields kCentred100x50{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}};
// With the anchors on the parent's corners, sizeDelta is added to the parent's size: 0 fills it,
// while -20 on a 1280 wide canvas gives 1260, inset by 10 on each side.
const RectFields kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// In the nested stretch row the panel covers 440..840 by 260..460. Anchors 0.25..0.75 span 200,
// plus 10 gives a width of 210, and 200 - 20 gives a height of 180; centred on 640, 360 that
// starts at 535, 270. In the half match row the ratios are 2 and 1/4, whose logs to base 2 are 1
// and -2; their mean of -0.5 gives a scale of 1/sqrt(2), where a linear mean would give 1.125.
const LayoutCase kCases[] = {
    {"point anchors, centred", 1280, 720, {}, 0, {}, kCentred100x50, {{590, 335}, {100, 50}}},
    {"anchored position moves the pivot",
     1280,
     720,
     {},
     0,
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -20}, {100, 50}},
     {{630, 315}, {100, 50}}},
    {"stretch fills the canvas", 1280, 720, {}, 0, {}, kStretch, {{0, 0}, {1280, 720}}},
    {"stretch with a negative size delta insets",
     1280,
     720,
     {},
     0,
     {},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
     {{10, 20}, {1260, 680}}},
    {"pinned bottom-left by its corner",
     1280,
     720,
     {},
     0,
     {},
     {{0, 0}, {0, 0}, {0, 0}, {15, 25}, {40, 30}},
     {{15, 25}, {40, 30}}},
    {"pinned top-right by its corner",
     1280,
     720,
     {},
     0,
     {},
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}},
     {{1070, 610}, {200, 100}}},
    {"pivot at the top, anchors at the bottom",
     1280,
     720,
     {},
     0,
     {},
     {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 0}, {100, 50}},
     {{590, -50}, {100, 50}}},
    {"top strip of a nested panel",
     1280,
     720,
     {},
     0,
     RectFields{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}},
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}},
     {{100, 260}, {400, 40}}},
    {"stretch inside a nested panel",
     1280,
     720,
     {},
     0,
     RectFields{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}},
     {{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {10, -20}},
     {{535, 270}, {210, 180}}},
    {"1920x1080 layout on 1280x720",
     1280,
     720,
     {1920, 1080},
     0,
     {},
     {{0, 0}, {0, 0}, {0, 0}, {30, 60}, {300, 150}},
     {{20, 40}, {200, 100}}},
    {"authored full width stays full width when matching width",
     1280,
     1024,
     {1920, 1080},
     0,
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 108}},
     {{0, 512 - 36}, {1280, 72}}},
    {"authored full height stays full height when matching height",
     1280,
     1024,
     {1920, 1080},
     1,
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 1080}},
     {{640 - 256, 0}, {512, 1024}}},
    {"half match blends on a log scale",
     2000,
     250,
     {1000, 1000},
     0.5f,
     {},
     {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}},
     {{100 / std::sqrt(2.0f), 100 / std::sqrt(2.0f)},
      {100 / std::sqrt(2.0f), 100 / std::sqrt(2.0f)}}},
    {"a scaled canvas still fills the screen",
     1000,
     1000,
     {1920, 1080},
     0.5f,
     {},
     kStretch,
     {{0, 0}, {1000, 1000}}},
};

class UiRectLayout : public uitest::UiTest {};

TEST_F(UiRectLayout, FollowsAnchorsPivotParentAndCanvasScale) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // All rows share one runtime, so each sets the screen afresh and builds its own canvas;
        // nothing here removes the earlier ones.
        runtime.screen().width = c.screenWidth;
        runtime.screen().height = c.screenHeight;
        engine::GameObject& canvasObject = MakeCanvas(c.name);
        auto& canvas = *canvasObject.GetComponent<engine::Canvas>();
        canvas.SetReferenceResolution(c.referenceResolution);
        canvas.SetMatchWidthOrHeight(c.match);
        engine::GameObject* parent = &canvasObject;
        if (c.parent) {
            parent = &Make("Panel", &canvasObject);
            Apply(parent->AddComponent<engine::UIRect>(), *c.parent);
        }
        // A plain object in between fills its parent and changes nothing.
        engine::GameObject& holder = Make("Holder", parent);
        auto& element = Make("Element", &holder).AddComponent<engine::UIRect>();
        Apply(element, c.element);

        // Read without a Step, so the rectangle must already reflect the setters above.
        const UiRectangle got = element.ScreenRect();
        // The tolerance absorbs float rounding from scales such as 2/3 and 1/sqrt(2).
        EXPECT_NEAR(got.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(got.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(got.size.x, c.expected.size.x, 1e-3f);
        EXPECT_NEAR(got.size.y, c.expected.size.y, 1e-3f);
    }
}

TEST_F(UiRectLayout, FollowsAScreenResize) {
    runtime.screen() = {1920, 1080};
    engine::GameObject& canvasObject = MakeCanvas("HUD");
    canvasObject.GetComponent<engine::Canvas>()->SetReferenceResolution({1920, 1080});
    auto& corner = Make("Corner", &canvasObject).AddComponent<engine::UIRect>();
    // Pinned by its bottom-right corner: 1920 - 40 - 160 puts the left edge at 1720.
    Apply(corner, {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {160, 90}});
    EXPECT_EQ(corner.ScreenRect(), (UiRectangle{{1720, 40}, {160, 90}}));

    // Both ratios are now 0.5, so the result doesn't depend on the match setting: offset and size
    // halve, and 960 - 20 - 80 gives 860. No Step runs in between, so a rectangle cached from the
    // old screen would fail here.
    runtime.screen() = {960, 540};
    EXPECT_EQ(corner.ScreenRect(), (UiRectangle{{860, 20}, {80, 45}}));
}

// Half-open edges mean that of two boxes sharing an edge, only one holds a point on it. Here x
// runs from 10 up to but not including 40, and y from 20 up to 60.
TEST(UiRectangle, HoldsItsLeftAndBottomEdgesButNotItsRightAndTop) {
    const UiRectangle r{{10, 20}, {30, 40}};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    // Each miss from here on is outside on one axis only, so both axes are tested separately.
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
}

}  // namespace
