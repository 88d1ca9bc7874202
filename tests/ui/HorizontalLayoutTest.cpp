// A row lays its active children side by side, and again when a child joins or leaves.
#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/ui/UiTestScene.h"

namespace {

// Positions are read only after a Step, once when the icons are built and again when one is
// switched off, so each check sees the row laid out for its current children.
TEST(UiHorizontalLayout, ChildrenStandSideBySideAndTheRowFollowsChanges) {
    uitest::UiWorld ui;
    engine::GameObject& canvas = ui.MakeCanvas("Canvas");
    engine::GameObject& row = ui.MakeBox("Row", canvas, {{100, 100}, {400, 40}});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 10;
    layout.paddingLeft = 5;
    std::vector<engine::GameObject*> icons;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& icon = ui.Make("Icon" + std::to_string(i), &row);
        icon.AddComponent<engine::UIRect>().SetSizeDelta({30, 30});
        icons.push_back(&icon);
    }
    ui.runtime.Step();
    for (int i = 0; i < 3; ++i) {
        const auto rect =
            icons[static_cast<std::size_t>(i)]->GetComponent<engine::UIRect>()->ScreenRect();
        // A slot is the 30 wide icon plus 10 spacing, so the left edges are 105, 145 and 185.
        EXPECT_FLOAT_EQ(rect.min.x, 100 + 5 + 40.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(rect.min.y, 105) << i;  // centred in the row's height
    }
    // Icon1 has to slide from 145 to 105; a gap kept for the inactive child would leave it behind.
    icons[0]->SetActive(false);
    ui.runtime.Step();
    EXPECT_FLOAT_EQ(icons[1]->GetComponent<engine::UIRect>()->ScreenRect().min.x, 105);
}

}  // namespace
