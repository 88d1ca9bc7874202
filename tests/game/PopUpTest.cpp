// The information pop-up and the typewriter text: the panel follows the pointer from source to
// source within the turn's rules, and a reveal steps through its text in 16-bit units.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/PopUpManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/TypeWriterEffect.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using engine::Ref;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kWithinFrame = kFrame + engine::kTimeTolerance;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/popups/content", 3);
}

std::string ErrorText(engine::Runtime& runtime) {
    std::string all;
    for (const auto& line : runtime.log().Lines()) {
        if (line.level == engine::LogLevel::Error)
            all += line.text + "\n";
    }
    return all;
}

// What the panel shows.
struct Shown {
    bool active;
    std::string primary;
    std::string secondary;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << (shown.active ? "shown " : "hidden ") << '"' << shown.primary << "\" \""
               << shown.secondary << '"';
}

// The Table scene, seen straight down by the main camera: two pills of different kinds (the
// second's collider on a child), a source on the ray-ignoring layer over the table's middle,
// and the two units with their trays at the table's far corners.
class PopUpTest : public ::testing::Test {
  protected:
    PopUpTest() : runtime(Options()) { game::RegisterGameTypes(runtime); }

    void SetUp() override {
        ASSERT_TRUE(runtime.Boot("Table")) << ErrorText(runtime);
        PointAt(kEmptySpace);
        ASSERT_EQ(Rounds()->CurrentState(), RoundStates::SetUp);
        ownItem = PlaceItem("Item_DrugTest", glm::vec3(-0.4f, 0.0f, 0.3f), Player());
        enemyItem = PlaceItem("Item_Hammer", glm::vec3(0.4f, 0.0f, 0.3f), Enemy());
        copyCat = PlaceItem("Item_CopyCat", glm::vec3(0.0f, 0.0f, 0.6f), Player());
    }

    Ref<PopUpManager> PopUps() { return PopUpManager::Instance(); }
    Ref<RoundManager> Rounds() { return RoundManager::Instance(); }
    Ref<Unit> Player() { return UnitManager::Instance()->PlayerUnit(); }
    Ref<Unit> Enemy() { return UnitManager::Instance()->EnemyUnit(); }

    engine::GameObject& Root(std::string_view name) { return *runtime.world().FindRoot(name); }
    engine::GameObject& Panel() { return Root("Hud").transform().Find("PopUp")->gameObject(); }
    Ref<engine::Text> PanelText(std::string_view line) {
        return Panel().transform().Find(line)->gameObject().GetComponent<engine::Text>();
    }
    Shown Panelled() {
        return {Panel().activeSelf(), PanelText("Primary")->text, PanelText("Secondary")->text};
    }
    static Shown Showing(std::string primary, std::string secondary) {
        return {true, std::move(primary), std::move(secondary)};
    }
    Ref<UIPopUp> SourceOf(std::string_view root) { return Root(root).GetComponent<UIPopUp>(); }

    Ref<Item> PlaceItem(std::string templateName, glm::vec3 position, const Ref<Unit>& owner) {
        const Ref<Item> item = engine::Instantiate(
            engine::TemplateRef<Item>{std::move(templateName)}, position, glm::quat(1, 0, 0, 0));
        item->SetUpUnit(owner);
        return item;
    }

    // The pointer, as the player moves it: it takes effect in the next frame, which this runs.
    void PointAt(glm::vec3 world) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        runtime.FindService<engine::InputService>()->MovePointer(glm::vec2(screen.x, screen.y));
        runtime.Step();
    }
    void PointAt(const Ref<Item>& item) {
        PointAt(item->transform().position() + glm::vec3(0.0f, 0.06f, 0.0f));
    }
    void PointAtRoot(std::string_view name) { PointAt(Root(name).transform().position()); }

    // In view but off the table: the ray meets nothing.
    static constexpr glm::vec3 kEmptySpace{2.0f, 0.0f, 0.0f};
    // The bare table, a collider with no source.
    static constexpr glm::vec3 kBareTable{-0.8f, 0.0f, 0.0f};

    const Shown pillA = Showing("这粒糖果属于:", "Sour");
    const Shown pillB = Showing("这粒糖果属于:", "甜的");
    const Shown drugTest = Showing("DrugTest 名", "DrugTest 说明");
    const Shown hammer = Showing("Hammer 名", "Hammer 说明");

    engine::Runtime runtime;
    Ref<Item> ownItem;
    Ref<Item> enemyItem;
    Ref<Item> copyCat;
};

TEST_F(PopUpTest, ThePanelFollowsThePointerFromSourceToSourceAndHidesOverBareObjects) {
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(PopUps()->IsVisible());

    PointAtRoot("PillA");
    EXPECT_EQ(Panelled(), pillA);
    EXPECT_TRUE(PopUps()->IsVisible());
    EXPECT_EQ(PopUps()->CurrentUIPopUp(), SourceOf("PillA"));

    // The next pill's collider sits on a child; its parent's source shows in the next frame.
    PointAtRoot("PillB");
    EXPECT_EQ(Panelled(), pillB);
    EXPECT_EQ(PopUps()->CurrentUIPopUp(), SourceOf("PillB"));

    // Empty space keeps the last pop-up, however long the pointer stays there.
    PointAt(kEmptySpace);
    runtime.RunFrames(5);
    EXPECT_EQ(Panelled(), pillB);
    EXPECT_TRUE(PopUps()->IsVisible());

    // An object without a source hides it.
    PointAt(kBareTable);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(PopUps()->IsVisible());
    EXPECT_FALSE(PopUps()->CurrentUIPopUp());

    // The ray passes a source on the ray-ignoring layer and meets the bare table behind it.
    PointAtRoot("PillA");
    PointAtRoot("Ghost");
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(ErrorText(runtime), "");
}

TEST_F(PopUpTest, ASourceWhoseTextsChangedShowsThemOnlyWhenShownAnew) {
    PointAtRoot("PillA");
    ASSERT_EQ(Panelled(), pillA);

    // The player's drug test has just spoken: the panel is not refreshed in place.
    SourceOf("PillA")->AssignStrings("这粒糖果是:", "致命", {});
    runtime.RunFrames(3);
    EXPECT_EQ(Panelled(), pillA);

    // Off into empty space and back: still the same source on show, nothing written.
    PointAt(kEmptySpace);
    PointAtRoot("PillA");
    EXPECT_EQ(Panelled(), pillA);

    // Via another source, or via the bare table, the tested pill is shown anew.
    PointAtRoot("PillB");
    PointAtRoot("PillA");
    EXPECT_EQ(Panelled(), Showing("这粒糖果是:", "致命"));

    SourceOf("PillA")->AssignStrings("这粒糖果是:", "安全", {});
    PointAt(kBareTable);
    PointAtRoot("PillA");
    EXPECT_EQ(Panelled(), Showing("这粒糖果是:", "安全"));
}

TEST_F(PopUpTest, TheWidgetsAreWrittenOnlyWhenTheSourceChanges) {
    PointAtRoot("PillA");
    PanelText("Primary")->text = "scribbled";
    runtime.RunFrames(3);
    EXPECT_EQ(PanelText("Primary")->text, "scribbled");
    PointAtRoot("PillB");
    EXPECT_EQ(Panelled(), pillB);
}

TEST_F(PopUpTest, AnAnimationHidesThePanelUntilItEnds) {
    PointAtRoot("PillA");
    ASSERT_EQ(Panelled(), pillA);

    const AnimationHold hold = Rounds()->SetAnimationPlaying(true);
    runtime.Step();  // the pointer rests on the shown pill
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(PopUps()->CurrentUIPopUp());
    for (const auto& over : {Root("PillB").transform().position(), ownItem->transform().position(),
                             kBareTable, kEmptySpace}) {
        PointAt(over);
        EXPECT_FALSE(Panel().activeSelf());
    }

    Rounds()->SetAnimationPlaying(false, hold);
    PointAtRoot("PillB");
    EXPECT_EQ(Panelled(), pillB);
}

// Every round state the match passes through, in an order the round machine allows.
TEST_F(PopUpTest, EnemyItemsShowOnlyToTheCopyCatInThePlayersTurnAndOwnItemsAlways) {
    struct Step {
        RoundStates state;
        void (*enter)(RoundManager&);
    };
    const Step steps[] = {
        {RoundStates::SetUp, [](RoundManager&) {}},
        {RoundStates::PlayersTurn, [](RoundManager& r) { r.PlayersTurn(); }},
        {RoundStates::rewardTime, [](RoundManager& r) { r.RewardTimeTurn(); }},
        {RoundStates::EnemysTurn, [](RoundManager& r) { r.EnemysTurn(); }},
        {RoundStates::OfferItems, [](RoundManager& r) { r.OfferItemState(); }},
        {RoundStates::WinLose, [](RoundManager& r) { r.WinLoseState(); }},
    };
    const Ref<Item> drugTestInUse =
        PlaceItem("Item_DrugTest", glm::vec3(0.0f, 0.0f, 0.8f), Player());
    const Ref<Item> destroyedCopyCat =
        PlaceItem("Item_CopyCat", glm::vec3(0.0f, 0.0f, 0.8f), Player());
    engine::Destroy(destroyedCopyCat);
    runtime.Step();
    ASSERT_FALSE(destroyedCopyCat);

    struct InUse {
        const char* name;
        Ref<Item> item;
        bool copyCat;
    };
    const InUse inUses[] = {{"nothing", {}, false},
                            {"the drug test", drugTestInUse, false},
                            {"a destroyed copy-cat", destroyedCopyCat, false},
                            {"the copy-cat", copyCat, true}};

    for (const Step& step : steps) {
        step.enter(*Rounds());
        // The enemy's turn locks the pointer to the screen's centre; the test moves it freely.
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        ASSERT_EQ(Rounds()->CurrentState(), step.state);
        for (const InUse& inUse : inUses) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step.state)) + " with " + inUse.name);
            Player()->SetCurrentlyUsingItem(inUse.item);

            PointAtRoot("PillA");
            ASSERT_EQ(Panelled(), pillA);
            PointAt(enemyItem);
            const bool shows = inUse.copyCat && step.state == RoundStates::PlayersTurn;
            EXPECT_EQ(Panelled(), shows ? hammer : pillA);
            EXPECT_EQ(PopUps()->CurrentUIPopUp(),
                      shows ? enemyItem->GetComponent<UIPopUp>() : SourceOf("PillA"));

            PointAt(ownItem);
            EXPECT_EQ(Panelled(), drugTest);
        }
    }
    EXPECT_EQ(ErrorText(runtime), "");
}

TEST(PopUpSpeedTest, TheManagerSetsTheGameSpeedWhenItStarts) {
    struct Case {
        const char* scene;
        float timeScale;
        std::string wordsAfterHalfASecond;
    };
    // The typewriter beside the manager shows what the speed does to every routine.
    const Case cases[] = {{"Speed0", 0.0f, ""}, {"Speed2", 2.0f, "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::Runtime runtime(Options());
        game::RegisterGameTypes(runtime);
        ASSERT_TRUE(runtime.Boot(c.scene)) << ErrorText(runtime);
        runtime.Step();
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
        runtime.RunFrames(30);
        const Ref<TypeWriterEffect> words =
            runtime.world().FindRoot("Words")->GetComponent<TypeWriterEffect>();
        EXPECT_EQ(words->CurrentString(), c.wordsAfterHalfASecond);
        EXPECT_EQ(ErrorText(runtime), "");
    }
}

// The reveals of the Typewriter scene, each started when its object starts.
class TypewriterTest : public ::testing::Test {
  protected:
    TypewriterTest() : runtime(Options()) { game::RegisterGameTypes(runtime); }

    void SetUp() override {
        ASSERT_TRUE(runtime.Boot("Typewriter")) << ErrorText(runtime);
        runtime.Step();
        start = runtime.time().time;
    }

    Ref<TypeWriterEffect> Writer(std::string_view name) {
        return runtime.world().FindRoot(name)->GetComponent<TypeWriterEffect>();
    }

    // What a reveal shows at each change, seconds after `from`, until `seconds` have passed;
    // the widget must always show what the reveal holds.
    struct Change {
        double at;
        std::string shown;
        bool finished;
    };
    std::vector<Change> Record(std::string_view name, std::string_view widget, double from,
                               double seconds) {
        const Ref<TypeWriterEffect> writer = Writer(name);
        const Ref<engine::Text> text =
            runtime.world().FindRoot(widget)->GetComponent<engine::Text>();
        std::vector<Change> changes;
        while (true) {
            const double at = runtime.time().time - from;
            EXPECT_EQ(text->text, writer->CurrentString());
            if (changes.empty() || changes.back().shown != writer->CurrentString() ||
                changes.back().finished != writer->FinishedTypeWriter()) {
                changes.push_back({at, writer->CurrentString(), writer->FinishedTypeWriter()});
            }
            if (at > seconds)
                return changes;
            runtime.Step();
        }
    }
    void ExpectChanges(const std::vector<Change>& actual, const std::vector<Change>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("change " + std::to_string(i) + ": \"" + expected[i].shown + "\"");
            EXPECT_NEAR(actual[i].at, expected[i].at, kWithinFrame);
            EXPECT_EQ(actual[i].shown, expected[i].shown);
            EXPECT_EQ(actual[i].finished, expected[i].finished);
        }
    }

    engine::Runtime runtime;
    double start = 0.0;
};

TEST_F(TypewriterTest, EachUnitTakesOneStepAndTheWholeTextOneMore) {
    struct Case {
        const char* writer;
        const char* widget;
        std::vector<Change> expected;
    };
    const Case cases[] = {
        {"Three",
         "Three",
         {{0.0, "", false},
          {0.1, "a", false},
          {0.2, "ab", false},
          {0.3, "abc", false},
          {0.4, "abc", true}}},
        // The authored placeholder gives way to the empty text for one step.
        {"Empty", "Empty", {{0.0, "", false}, {0.1, "", true}}},
        // 糖 is one unit and 😀 two: five units, six steps. Halfway through 😀 the text stays
        // as it was; the character shows once it is whole.
        {"Wide",
         "Wide",
         {{0.0, "", false},
          {0.1, "糖", false},
          {0.2, "糖a", false},
          {0.4, "糖a😀", false},
          {0.5, "糖a😀b", false},
          {0.6, "糖a😀b", true}}},
        // An authored widget elsewhere, at an authored speed.
        {"Linked",
         "Screen",
         {{0.0, "", false}, {0.25, "h", false}, {0.5, "hi", false}, {0.75, "hi", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        ExpectChanges(Record(c.writer, c.widget, start, 1.0), c.expected);
        // The reveals run side by side: the next one is replayed from a fresh scene.
        runtime.RequestSceneLoad("Typewriter");
        runtime.Step();  // the scene changes at the end of this frame
        runtime.Step();  // and starts in this one
        start = runtime.time().time;
    }
    EXPECT_EQ(ErrorText(runtime), "");
}

TEST_F(TypewriterTest, TheNamedHookStartsTheRevealAgain) {
    runtime.RunFrames(30);
    ASSERT_TRUE(Writer("Three")->FinishedTypeWriter());

    ASSERT_TRUE(Writer("Three")->InvokeHook("StartTypewriter"));
    EXPECT_FALSE(Writer("Three")->FinishedTypeWriter());
    ExpectChanges(Record("Three", "Three", runtime.time().time, 0.5), {{0.0, "", false},
                                                                       {0.1, "a", false},
                                                                       {0.2, "ab", false},
                                                                       {0.3, "abc", false},
                                                                       {0.4, "abc", true}});
}

}  // namespace
