// The UI hit test finds the topmost drawn raycast target under a point.
#include <functional>
#include <map>

#include "engine/Engine.h"
#include "tests/ui/UiTestScene.h"

namespace {

using engine::GameObject;

// Low (order 0): Back (whole screen); Panel (100,100 400x300) with Icon (150,150 100x100) and a
//   Label strip (100,100 400x50) that ignores the pointer; Later (400,100 200x200) over Panel.
// High (order 5, made first): Popup (200,200 100x100), over Icon.
// Tie (order 0, made after Low): Cover (1000,600 100x100).
// Loose: an image on no canvas over the whole screen.
class HitScene : public uitest::UiWorld {
  public:
    HitScene() {
        GameObject& high = MakeCanvas("High", 5);
        Keep(MakeImage("Popup", high, {{200, 200}, {100, 100}}));
        GameObject& low = MakeCanvas("Low", 0);
        Keep(MakeImage("Back", low, {{0, 0}, {1280, 720}}));
        Keep(MakeImage("Panel", low, {{100, 100}, {400, 300}}));
        Keep(MakeImage("Icon", *objects["Panel"], {{50, 50}, {100, 100}}));
        auto& label =
            MakeBox("Label", *objects["Panel"], {{0, 0}, {400, 50}}).AddComponent<engine::Text>();
        label.SetRaycastTarget(false);
        Keep(label);
        Keep(MakeImage("Later", low, {{400, 100}, {200, 200}}));
        GameObject& tie = MakeCanvas("Tie", 0);
        Keep(MakeImage("Cover", tie, {{1000, 600}, {100, 100}}));
        Keep(MakeImage("Loose", Make("LooseRoot"), {{0, 0}, {1280, 720}}));
        objects["High"] = &high;
        objects["Low"] = &low;
    }
    GameObject& At(const std::string& name) { return *objects.at(name); }
    template <class T>
    T& On(const std::string& name) {
        return *At(name).GetComponent<T>();
    }

  private:
    void Keep(engine::Graphic& graphic) {
        objects[graphic.gameObject().name()] = &graphic.gameObject();
    }
    std::map<std::string, GameObject*> objects;
};

TEST(UiHitTest, PicksTheTopmostRaycastTarget) {
    HitScene scene;
    const struct {
        glm::vec2 point;
        const char* expected;
    } cases[] = {
        {{10, 10}, "Back"},     {{700, 700}, "Back"},
        {{120, 120}, "Panel"},                          // the label ignores the pointer
        {{160, 160}, "Icon"},   {{450, 200}, "Later"},  // a later sibling over an earlier one
        {{220, 220}, "Popup"},   // a higher sorting order over an earlier canvas
        {{1050, 650}, "Cover"},  // same order: the later canvas on top
        {{-5, 10}, ""},         {{1280, 720}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(scene.HitName(c.point), c.expected);
    }
}

TEST(UiHitTest, SkipsWhatIsNotDrawnOrIgnoresThePointer) {
    const struct {
        const char* name;
        std::function<void(HitScene&)> change;
        glm::vec2 point;
        const char* expected;
    } cases[] = {
        {"disabled image",
         [](HitScene& t) { t.On<engine::Image>("Icon").SetEnabled(false); },
         {160, 160},
         "Panel"},
        {"inactive parent hides its children",
         [](HitScene& t) { t.At("Panel").SetActive(false); },
         {160, 160},
         "Back"},
        {"parent that ignores the pointer",
         [](HitScene& t) { t.On<engine::Image>("Panel").SetRaycastTarget(false); },
         {120, 120},
         "Back"},
        {"a text that takes the pointer",
         [](HitScene& t) { t.On<engine::Text>("Label").SetRaycastTarget(true); },
         {120, 120},
         "Label"},
        {"disabled canvas",
         [](HitScene& t) { t.On<engine::Canvas>("High").SetEnabled(false); },
         {220, 220},
         "Icon"},
        {"inactive canvas", [](HitScene& t) { t.At("High").SetActive(false); }, {220, 220}, "Icon"},
        {"raised sorting order",
         [](HitScene& t) { t.On<engine::Canvas>("Low").SetSortingOrder(10); },
         {220, 220},
         "Icon"},
        {"destroyed this frame",
         [](HitScene& t) { engine::Destroy(t.At("Later")); },
         {450, 200},
         "Panel"},
        {"disabled nested canvas hides its part",
         [](HitScene& t) { t.At("Panel").AddComponent<engine::Canvas>().SetEnabled(false); },
         {160, 160},
         "Back"},
        {"moved away",
         [](HitScene& t) {
             t.On<engine::UIRect>("Icon").SetAnchoredPosition({500, 500});
         },
         {160, 160},
         "Panel"},
        {"grown over",
         [](HitScene& t) {
             t.On<engine::UIRect>("Later").SetSizeDelta({400, 400});
         },
         {620, 200},
         "Later"},
        {"a nested canvas's order does not lift it",
         [](HitScene& t) { t.At("Panel").AddComponent<engine::Canvas>().SetSortingOrder(100); },
         {220, 220},
         "Popup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HitScene scene;
        scene.HitName(c.point);  // an answer the UI keeps until something changes
        c.change(scene);
        EXPECT_EQ(scene.HitName(c.point), c.expected);
    }
}

TEST(UiHitTest, FollowsTheScreenSize) {
    HitScene scene;
    scene.On<engine::Canvas>("High").SetReferenceResolution({1280, 720});
    EXPECT_EQ(scene.HitName({220, 220}), "Popup");
    scene.runtime.screen() = {640, 360};  // the high canvas at half size
    EXPECT_EQ(scene.HitName({220, 220}), "Icon");
    EXPECT_EQ(scene.HitName({120, 120}), "Popup");
}

TEST(UiHitTest, DrawsCanvasesBySortingOrderThenHierarchy) {
    HitScene scene;
    std::vector<std::string> names;
    for (const auto& graphic : engine::Ui::DrawnGraphics())
        names.push_back(graphic->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Panel", "Icon", "Label", "Later", "Cover",
                                               "Popup"}));
}

}  // namespace
