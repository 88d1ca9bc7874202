// Which item the --autoplay bot uses in its turn, case by case.
#include <gtest/gtest.h>

#include "app/BotItemPolicy.h"

namespace {

using app::BotItem;

// Everything held, a full table of unknown pills of kinds that still hold their killers.
app::BotTurnView Risky() {
    // The fields not set here keep the view's defaults, and each case changes only what its reason
    // depends on.
    app::BotTurnView view;
    view.pillsOnTable = 5;
    view.unknownPills = 5;
    view.tolerance = 4;
    return view;
}

// The view is complete when the case is built, and the text is what a failed check prints.
struct Case {
    const char* what;
    app::BotTurnView view;
    BotItem expected;
};

TEST(BotItemPolicy, EachKindIsUsedWhenItsReasonHoldsAndNotOtherwise) {
    // Each call starts from a fresh Risky(), so no case sees another's changes. The change runs
    // after the held items are set and has the last word on the view.
    const auto with = [](std::vector<BotItem> held, auto change) {
        app::BotTurnView view = Risky();
        view.held = std::move(held);
        change(view);
        return view;
    };
    // For cases in which the risky table itself is the reason.
    const auto same = [](app::BotTurnView&) {};
    const Case cases[] = {
        {"a drug test, knowing no safe pill", with({BotItem::DrugTest}, same), BotItem::DrugTest},
        {"no drug test with a known safe pill",
         with({BotItem::DrugTest}, [](auto& v) { v.knownSafe = 1; }), BotItem::None},
        {"no drug test where a kind has lost its killer",
         with({BotItem::DrugTest}, [](auto& v) { v.kindWithoutKiller = true; }), BotItem::None},
        {"no drug test with nothing unknown left",
         with({BotItem::DrugTest}, [](auto& v) { v.unknownPills = 0; }), BotItem::None},
        {"a hammer on a known killer", with({BotItem::Hammer}, [](auto& v) { v.knownKillers = 1; }),
         BotItem::Hammer},
        {"a hammer on the last pill, its kind's killer",
         with({BotItem::Hammer}, [](auto& v) { v.pillsOnTable = v.unknownPills = 1; }),
         BotItem::Hammer},
        {"no hammer on a last pill whose kind has lost its killer",
         with({BotItem::Hammer},
              [](auto& v) {
                  // One pill is left and it is unknown. It must be its kind's killer unless that
                  // killer is already gone, so this flag alone turns the hammer of the case above
                  // into nothing.
                  v.pillsOnTable = v.unknownPills = 1;
                  v.kindWithoutKiller = true;
              }),
         BotItem::None},
        {"no hammer on an unknown table", with({BotItem::Hammer}, same), BotItem::None},
        {"a vaccine at low tolerance with no known pill to raise it",
         with({BotItem::Vaccine}, [](auto& v) { v.tolerance = app::kLowTolerance; }),
         BotItem::Vaccine},
        {"no vaccine above low tolerance",
         with({BotItem::Vaccine}, [](auto& v) { v.tolerance = app::kLowTolerance + 1; }),
         BotItem::None},
        {"no vaccine with a known pill that raises tolerance",
         with({BotItem::Vaccine},
              [](auto& v) {
                  // The known pill has to be one that raises tolerance, which is why both fields
                  // are set beside the low tolerance.
                  v.tolerance = 1;
                  v.knownSafe = 1;
                  v.knowsTolerancePill = true;
              }),
         BotItem::None},
        {"no second vaccine",
         with({BotItem::Vaccine},
              [](auto& v) {
                  // Tolerance is low here too, so what holds the vaccine back is the one already
                  // taken.
                  v.tolerance = 1;
                  v.vaccinated = true;
              }),
         BotItem::None},
        {"a skip when every choice is risky", with({BotItem::Skip}, same), BotItem::Skip},
        {"no skip with a known safe pill", with({BotItem::Skip}, [](auto& v) { v.knownSafe = 2; }),
         BotItem::None},
        {"the drug test before the skip", with({BotItem::Skip, BotItem::DrugTest}, same),
         BotItem::DrugTest},
        {"a copy-cat on an item of theirs",
         with({BotItem::CopyCat}, [](auto& v) { v.opponents = {BotItem::Skip}; }),
         BotItem::CopyCat},
        {"no copy-cat on a copy-cat",
         with({BotItem::CopyCat}, [](auto& v) { v.opponents = {BotItem::CopyCat}; }),
         BotItem::None},
        {"nothing on an empty table",
         with({BotItem::DrugTest, BotItem::Skip}, [](auto& v) { v.pillsOnTable = 0; }),
         BotItem::None},
    };
    // The case holding two items lists the skip first and still expects the drug test, so the
    // choice follows the items' rank and not the order they are held in.
    for (const auto& c : cases)
        EXPECT_EQ(app::ItemToUse(c.view), c.expected) << c.what;
}

// Rank decides here as well: the hammer wins from the last place in its list. A copy-cat is never
// worth copying, so a list with nothing else gives None, just as an empty one does.
TEST(BotItemPolicy, TheCopyGoesToTheirBestItem) {
    EXPECT_EQ(app::BestToCopy({BotItem::Skip, BotItem::Vaccine, BotItem::Hammer}), BotItem::Hammer);
    EXPECT_EQ(app::BestToCopy({BotItem::CopyCat, BotItem::DrugTest}), BotItem::DrugTest);
    EXPECT_EQ(app::BestToCopy({BotItem::Skip, BotItem::CopyCat}), BotItem::Skip);
    EXPECT_EQ(app::BestToCopy({BotItem::CopyCat}), BotItem::None);
    EXPECT_EQ(app::BestToCopy({}), BotItem::None);
}

}  // namespace
