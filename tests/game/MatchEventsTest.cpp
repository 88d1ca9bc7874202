// What the match announces, played through the pointer on the authored match scene: each
// action's events in the order the rules take its steps, each carrying what the rules had just
// done (a listener that reads the match inside the announcement finds it in that state), for
// the player's side and the opponent's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/DebugKeys.h"
#include "game/Scripts/MatchEvents.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

using engine::Ref;
using matchscene::MatchSceneTest;

// The word for a side in the heard lines. The expected lists spell it out, so a change here must
// be made there too.
std::string Side(bool isPlayer) {
    return isPlayer ? "player" : "enemy";
}

// Kinds are told apart by pointer, not by content, which relies on each ItemData function handing
// out the same shared object on every call. A null or any other kind reads as "?".
std::string KindName(const std::shared_ptr<ItemData>& kind) {
    if (kind == ItemData::DrugTest())
        return "DrugTest";
    if (kind == ItemData::Hammer())
        return "Hammer";
    if (kind == ItemData::Skip())
        return "Skip";
    if (kind == ItemData::Vaccine())
        return "Vaccine";
    if (kind == ItemData::CopyCat())
        return "CopyCat";
    return "?";
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new state; until it is named here it reads as "?".
std::string StateName(RoundStates state) {
    switch (state) {
        case RoundStates::SetUp:
            return "SetUp";
        case RoundStates::PlayersTurn:
            return "PlayersTurn";
        case RoundStates::EnemysTurn:
            return "EnemysTurn";
        case RoundStates::OfferItems:
            return "OfferItems";
        case RoundStates::WinLose:
            return "WinLose";
        case RoundStates::rewardTime:
            return "rewardTime";
    }
    return "?";
}

// Every announcement as a line, from before the match scene boots; and each announcement that
// did not match the state of the match it was made in.
class MatchEventsTest : public MatchSceneTest {
  public:
    // Listeners are added in the constructor because gtest builds the fixture before it calls
    // SetUp, where the scene boots; added later, they would miss the first set-up and the boxes.
    // Each one writes a line and compares the event with the live match at that very moment, since
    // the same check made after the action would see a later state.
    MatchEventsTest() {
        MatchEvents& events = MatchEvents::Of(runtime);
        events.On<RoundStateChanged>([this](const RoundStateChanged& e) {
            Heard("RoundStateChanged " + StateName(e.state) + " " + std::to_string(e.round),
                  Rounds()->CurrentState() == e.state);
        });
        events.On<BoxOpened>([this](const BoxOpened& e) {
            Heard("BoxOpened " + e.kind->pillName, static_cast<bool>(e.box));
        });
        // Comparing the two truths covers both sides at once: the taker must be the player when
        // byPlayer is set, and must not be when it is clear.
        events.On<CandyChosen>([this](const CandyChosen& e) {
            Heard("CandyChosen " + Side(e.byPlayer) + " " + e.kind->pillName,
                  e.candy->IsChosen() && (e.taker == Player()) == e.byPlayer);
        });
        // By this point the candy must be out of sight and the reported position must be the
        // taker's grab point, so the event comes after the candy has travelled there.
        events.On<CandySwallowed>([this](const CandySwallowed& e) {
            Heard("CandySwallowed " + Side(e.byPlayer) + " " + e.kind->pillName,
                  !e.candy->MeshRenderer()->enabled() &&
                      matchscene::Near(e.position, e.taker->GrabPosition()->position()));
        });
        // The amount asked for is written next to the real change because they can differ: a
        // health candy at full health asks for 1 and changes nothing, and is still announced.
        events.On<HealthChanged>([this](const HealthChanged& e) {
            Heard("HealthChanged " + Side(e.isPlayer) + " " + std::to_string(e.before) + "->" +
                      std::to_string(e.after) + " asked " + std::to_string(e.requested),
                  e.unit->CurrentHealth() == e.after);
        });
        events.On<SweetnessChanged>([this](const SweetnessChanged& e) {
            Heard("SweetnessChanged " + Side(e.isPlayer) + " " + std::to_string(e.before) + "->" +
                      std::to_string(e.after),
                  e.unit->CurrentTolerance() == e.after);
        });
        events.On<VaccineCancelled>([this](const VaccineCancelled& e) {
            Heard("VaccineCancelled " + Side(e.isPlayer), !e.unit->HasVaccine());
        });
        events.On<SweetnessRanOut>([this](const SweetnessRanOut& e) {
            Heard("SweetnessRanOut " + Side(e.isPlayer), e.unit->CurrentTolerance() <= 0);
        });
        // The ending's number is the index into this array, so the names must keep the order of
        // the enum's values, and a new ending needs a name here before it is announced.
        events.On<LastDeath>([this](const LastDeath& e) {
            const char* endings[] = {"Other", "KillerCandy", "Sweetness"};
            Heard("LastDeath " + Side(e.isPlayer) + " " + endings[static_cast<int>(e.ending)],
                  (e.unit == Player()) == e.isPlayer);
        });
        events.On<ItemTakenUp>([this](const ItemTakenUp& e) {
            Heard("ItemTakenUp " + Side(e.isPlayer) + " " + KindName(e.kind),
                  e.unit->CurrentlyUsingItem() == e.item);
        });
        // Two things must already be true: the hand is empty and the item is back among the unit's
        // chosen ones.
        events.On<ItemPutBack>([this](const ItemPutBack& e) {
            Heard(
                "ItemPutBack " + Side(e.isPlayer),
                !e.unit->CurrentlyUsingItem() && matchscene::Holds(e.unit->ChosenItems(), e.item));
        });
        // The candy and the copied item are optional. A hammer adds " at " and the candy's name, a
        // copy-cat adds " copies " and the kind, and a vaccine adds neither.
        events.On<ItemUsed>([this](const ItemUsed& e) {
            std::string line = "ItemUsed " + Side(e.isPlayer) + " " + KindName(e.kind);
            if (e.candy)
                line += " at " + e.candy->AssignedPillData()->pillName;
            if (e.copied)
                line += " copies " + KindName(e.copied->AssignedItemData());
            Heard(line, (e.unit == Player()) == e.isPlayer);
        });
        // Just the drug test has a verdict to report. A verdict that is not shown reads "hidden"
        // whatever the candy is, so the line does not give away what the player cannot see.
        events.On<ItemWorked>([this](const ItemWorked& e) {
            std::string line = "ItemWorked " + Side(e.isPlayer) + " " + KindName(e.kind);
            if (e.kind == ItemData::DrugTest())
                line += e.verdictShown ? (e.killer ? " shows killer" : " shows safe") : " hidden";
            Heard(line, (e.unit == Player()) == e.isPlayer);
        });
    }

    // A line that disagrees with the match goes into both lists, so the order can still be
    // compared in full. It is copied into stale first, because the move below empties it.
    void Heard(std::string line, bool matchesTheMatch) {
        if (!matchesTheMatch)
            stale.push_back(line);
        heard.push_back(std::move(line));
    }
    // What was heard from the mark on.
    std::vector<std::string> Since(std::size_t mark) const {
        // The mark is an earlier heard.size(). The list just grows, so the mark stays valid, and a
        // mark at the end gives an empty result.
        return {heard.begin() + static_cast<std::ptrdiff_t>(mark), heard.end()};
    }
    // Until the turn has passed and every candy and item is done.
    void UntilTurnPasses(RoundStates from) {
        // Both conditions are needed: the state may have moved on while a candy or item is still
        // playing. The wait must give a time above zero, so running past the 20 seconds fails here
        // with the scene's problems printed.
        ASSERT_GT(TimeWhen([&] { return State() != from && !Rounds()->AnimationPlaying(); }, 20.0),
                  0.0)
            << Problems();
    }
    // For items, which leave the turn with the player: there is no change of state to wait for, so
    // stillness is the sign that the item is done.
    void UntilStill() {
        ASSERT_GT(TimeWhen([&] { return !Rounds()->AnimationPlaying(); }), 0.0) << Problems();
        runtime.RunFor(2.5);  // the item's animation and its object's end
    }
    // The first release takes the item up and the second, on the candy, uses it there. This suits
    // items that need a target; the vaccine works on its first release and does not come through
    // here.
    void TakeUpAndAim(const std::shared_ptr<ItemData>& kind, const Ref<Pill>& at) {
        ASSERT_TRUE(Release(Give(Player(), kind)));
        ASSERT_TRUE(Release(at));
        UntilStill();
    }

    std::vector<std::string> heard;
    // Must be empty at the end of a test; any line in it names an event announced before or after
    // the state it speaks of.
    std::vector<std::string> stale;
};

TEST_F(MatchEventsTest, TheFirstSetUpAndTheOpenedBoxesAreAnnouncedInOrder) {
    // Compares the whole list and not a part from a mark, so an extra announcement during the boot
    // fails too. Rounds are counted from 0.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"RoundStateChanged SetUp 0", "BoxOpened 薄荷糖",
                                        "BoxOpened 草莓软糖", "RoundStateChanged PlayersTurn 0"}));
    // Calling front() on an empty list would be undefined, but gtest evaluates the streamed
    // message just when the check fails, and then there is a line to show.
    EXPECT_TRUE(stale.empty()) << stale.front();
}

// One row of the table below. The expected lines come from a function because health and sweetness
// are known only once the match runs; the test reads them before acting and passes them in.
struct PlayerAction {
    const char* name;
    std::function<void(MatchEventsTest&)> act;
    // {max health, max sweetness} in; the lines the action is announced by.
    std::function<std::vector<std::string>(int health, int sweetness)> expected;
};
// gtest finds this by argument-dependent lookup and prints the row's name in its reports; without
// it a failing case would show as raw bytes.
void PrintTo(const PlayerAction& action, std::ostream* os) {
    *os << action.name;
}

// Has the player eat a candy of this kind, made a killer or a health candy by the flags, and
// returns once the player's turn is over. The opponent's test uses it to hand over the turn.
void Swallow(MatchEventsTest& t, const char* kind, bool killer, bool health) {
    ASSERT_TRUE(t.Release(t.OnePill(kind, killer, health)));
    t.UntilTurnPasses(RoundStates::PlayersTurn);
}

const PlayerAction kPlayerActions[] = {
    {"a safe candy", [](MatchEventsTest& t) { Swallow(t, "薄荷糖", false, false); },
     [](int, int sweetness) {
         // Eating costs one point of sweetness: a start at 6 would read "6->5". The turn passes
         // last, after the change has been announced.
         return std::vector<std::string>{"CandyChosen player 薄荷糖",
                                         "CandySwallowed player 薄荷糖",
                                         "SweetnessChanged player " + std::to_string(sweetness) +
                                             "->" + std::to_string(sweetness - 1),
                                         "RoundStateChanged EnemysTurn 0"};
     }},
    {"a killer candy", [](MatchEventsTest& t) { Swallow(t, "薄荷糖", true, false); },
     [](int health, int) {
         // A killer takes health and leaves sweetness alone, so a SweetnessChanged line here would
         // fail the comparison.
         return std::vector<std::string>{"CandyChosen player 薄荷糖",
                                         "CandySwallowed player 薄荷糖",
                                         "HealthChanged player " + std::to_string(health) + "->" +
                                             std::to_string(health - 1) + " asked -1",
                                         "RoundStateChanged EnemysTurn 0"};
     }},
    {"a health candy at full health",
     [](MatchEventsTest& t) { Swallow(t, "草莓软糖", false, true); },
     [](int health, int) {
         // At full health both figures are equal, and the line still appears with "asked 1".
         return std::vector<std::string>{"CandyChosen player 草莓软糖",
                                         "CandySwallowed player 草莓软糖",
                                         "HealthChanged player " + std::to_string(health) + "->" +
                                             std::to_string(health) + " asked 1",
                                         "RoundStateChanged EnemysTurn 0"};
     }},
    {"the vaccine, then a safe candy",
     [](MatchEventsTest& t) {
         // The vaccine needs no target, so one release uses it and no ItemTakenUp is heard.
         // Waiting until it is done keeps its ItemWorked ahead of the candy's lines.
         ASSERT_TRUE(t.Release(t.Give(t.Player(), ItemData::Vaccine())));
         t.UntilStill();
         Swallow(t, "薄荷糖", false, false);
     },
     [](int, int) {
         // VaccineCancelled stands where SweetnessChanged would be: the vaccine is spent on the
         // candy, even a harmless one, and the sweetness stays.
         return std::vector<std::string>{
             "ItemUsed player Vaccine",   "ItemWorked player Vaccine",
             "CandyChosen player 薄荷糖", "CandySwallowed player 薄荷糖",
             "VaccineCancelled player",   "RoundStateChanged EnemysTurn 0"};
     }},
    {"the hammer on a candy",
     [](MatchEventsTest& t) {
         t.TakeUpAndAim(ItemData::Hammer(), t.OnePill("薄荷糖", false, false));
     },
     [](int, int) {
         // The smashed candy is not eaten, so there is no CandyChosen, and the turn stays with the
         // player.
         return std::vector<std::string>{"ItemTakenUp player Hammer",
                                         "ItemUsed player Hammer at 薄荷糖",
                                         "ItemWorked player Hammer"};
     }},
    {"the drug test on the killer",
     [](MatchEventsTest& t) {
         t.TakeUpAndAim(ItemData::DrugTest(), t.OnePill("草莓软糖", true, false));
     },
     [](int, int) {
         return std::vector<std::string>{"ItemTakenUp player DrugTest",
                                         "ItemUsed player DrugTest at 草莓软糖",
                                         "ItemWorked player DrugTest shows killer"};
     }},
    {"the copy-cat on a held skip",
     [](MatchEventsTest& t) {
         // The skip is kept by reference because it is the target. Released while the copy-cat is
         // in hand, it is copied and not used itself, so no line says that the player used Skip.
         const Ref<Item> skip = t.Give(t.Player(), ItemData::Skip());
         ASSERT_TRUE(t.Release(t.Give(t.Player(), ItemData::CopyCat())));
         ASSERT_TRUE(t.Release(skip));
         t.UntilStill();
     },
     [](int, int) {
         return std::vector<std::string>{"ItemTakenUp player CopyCat",
                                         "ItemUsed player CopyCat copies Skip",
                                         "ItemWorked player CopyCat"};
     }},
    {"an item taken up and put back",
     [](MatchEventsTest& t) {
         // The same item is released twice: the first release takes it up, the second puts it
         // back. Neither ItemUsed nor ItemWorked may be heard.
         const Ref<Item> hammer = t.Give(t.Player(), ItemData::Hammer());
         ASSERT_TRUE(t.Release(hammer));
         ASSERT_TRUE(t.Release(hammer));
     },
     [](int, int) {
         return std::vector<std::string>{"ItemTakenUp player Hammer", "ItemPutBack player"};
     }},
    {"the last health point, taken by the testing key",
     [](MatchEventsTest& t) {
         // The testing key has to be allowed before the first press. The loop stops at one point
         // left, with a long run after each loss before the next press.
         game::AllowDebugKeys(t.runtime);
         auto& input = *t.runtime.FindService<engine::InputService>();
         for (int left = t.Player()->CurrentHealth(); left > 1; --left) {
             input.PressKey(engine::Key::L);
             t.runtime.Step();
             t.runtime.RunFor(12.0);
         }
         // The last press gets a single step and no run after it, so the list ends with the death
         // and not with whatever the match does next.
         input.PressKey(engine::Key::L);
         t.runtime.Step();
     },
     [](int health, int) {
         // With 3 points the lines are "3->2", "2->1" and then LastDeath. The final point has no
         // HealthChanged of its own, and the ending is "Other" because neither a candy nor
         // sweetness caused it.
         std::vector<std::string> lines;
         for (int left = health; left > 1; --left)
             lines.push_back("HealthChanged player " + std::to_string(left) + "->" +
                             std::to_string(left - 1) + " asked -1");
         lines.push_back("LastDeath player Other");
         return lines;
     }},
};

class PlayersActions : public MatchEventsTest,
                       public ::testing::WithParamInterface<PlayerAction> {};

TEST_P(PlayersActions, AreAnnouncedStepByStepAsTheRulesTakeThem) {
    const PlayerAction& action = GetParam();
    // Both figures are read before the action, which may change them, and the mark leaves out what
    // was heard during the boot.
    const int health = Player()->CurrentHealth();
    const int sweetness = Player()->CurrentTolerance();
    const std::size_t mark = heard.size();
    action.act(*this);
    // The lists must be equal, so a missing, extra or misplaced announcement fails.
    EXPECT_EQ(Since(mark), action.expected(health, sweetness)) << Problems();
    EXPECT_TRUE(stale.empty()) << stale.front();
}

INSTANTIATE_TEST_SUITE_P(MatchEvents, PlayersActions, ::testing::ValuesIn(kPlayerActions));

// Whether lines that begin as `expected` do appear in `lines` in that order, others between.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // Index of the next expected beginning. Each line can satisfy one at most, so two equal
    // entries need two lines; rfind from position 0 matches at the start of the line alone. For
    // lines A, X, B and expected A, B it ends at 2, which is true.
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line.rfind(expected[next], 0) == 0)
            ++next;
    return next == expected.size();
}

TEST_F(MatchEventsTest, TheOpponentsTurnIsAnnouncedAsThePlayersIs) {
    // Given before the player eats, so the opponent already holds the test when its turn begins.
    Give(Enemy(), ItemData::DrugTest());
    Swallow(*this, "薄荷糖", false, false);
    // The mark comes after the turn has passed, which leaves the player's own lines out of the
    // comparison.
    const std::size_t mark = heard.size();
    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::PlayersTurn; }, 30.0), 0.0)
        << Problems();
    const auto lines = Since(mark);
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    // Its test's verdict is its own; then it eats, and the turn comes back.
    EXPECT_TRUE(InOrder(lines, {"ItemTakenUp enemy DrugTest", "ItemUsed enemy DrugTest at ",
                                "ItemWorked enemy DrugTest hidden", "CandyChosen enemy ",
                                "CandySwallowed enemy ", "RoundStateChanged PlayersTurn 0"}))
        << all;
    // InOrder allows other lines between and after, so this adds that nothing follows the turn's
    // return. The round is still 0, as a full exchange of turns does not end it.
    EXPECT_EQ(lines.back(), "RoundStateChanged PlayersTurn 0") << all;
    EXPECT_TRUE(stale.empty()) << stale.front();
}

}  // namespace
