#pragma once
// What the UI tests share: a runtime with the UI installed and UI objects made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Ui.h"
#include "tests/QuietRuntimeOptions.h"

namespace uitest {

inline engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/ui/content", 1);
}

// A box pinned by its bottom-left corner to the bottom-left of its parent.
struct Box {
    glm::vec2 position;
    glm::vec2 size;
};

// A runtime with the UI, and objects made in code (they wake at once, as instantiated copies do).
class UiWorld {
  public:
    UiWorld() { engine::InstallUi(runtime); }
    virtual ~UiWorld() = default;

    engine::GameObject& Make(std::string name, engine::GameObject* parent = nullptr) {
        auto owned = std::make_unique<engine::GameObject>(std::move(name));
        engine::GameObject& object = *owned;
        if (parent)
            object.transform().SetParent(&parent->transform(), false);
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::move(owned));
        runtime.world().Commit(std::move(batch), parent ? parent->sceneHandle() : 2);
        return object;
    }
    engine::GameObject& MakeCanvas(std::string name, int sortingOrder = 0) {
        engine::GameObject& object = Make(std::move(name));
        object.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
        return object;
    }
    // An object with a rectangle at a fixed place in its parent.
    engine::GameObject& MakeBox(std::string name, engine::GameObject& parent, Box box) {
        engine::GameObject& object = Make(std::move(name), &parent);
        auto& rect = object.AddComponent<engine::UIRect>();
        rect.SetAnchorMin(glm::vec2(0.0f));
        rect.SetAnchorMax(glm::vec2(0.0f));
        rect.SetPivot(glm::vec2(0.0f));
        rect.SetAnchoredPosition(box.position);
        rect.SetSizeDelta(box.size);
        return object;
    }
    engine::Image& MakeImage(std::string name, engine::GameObject& parent, Box box) {
        return MakeBox(std::move(name), parent, box).AddComponent<engine::Image>();
    }
    engine::UiService& ui() { return *runtime.FindService<engine::UiService>(); }

    // The name of the widget's object under a point, or "" for none.
    std::string HitName(glm::vec2 point) {
        auto hit = engine::Ui::HitTest(point);
        return hit ? hit->gameObject().name() : "";
    }

    engine::Runtime runtime{Options()};
};

class UiTest : public ::testing::Test, public UiWorld {};

}  // namespace uitest
