// The bots' picks in an item offer, made through the pointer on the real match scene: the
// basic bot takes any of the four, the expert the one worth most to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

struct FirstPick {
    std::vector<std::shared_ptr<ItemData>> offered;  // in the tray's order
    std::size_t taken = 0;
};

// The match's first offer to the player, and which option the bot took first.
std::optional<FirstPick> FirstOfferOf(app::BotKind bot, std::uint32_t seed) {
    engine::RuntimeOptions options = testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, seed);
    options.frameDelta = 0.1f;
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, seed, bot));
    // The bot presses the title's start.
    if (!runtime.Boot(game::kFirstScene) ||
        !runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 30.0))
        return std::nullopt;
    const auto offering = [&] {
        const auto rounds = RoundManager::Existing();
        return runtime.activeSceneName() != "MainScene" ||
               (rounds && rounds->CurrentState() == RoundStates::OfferItems &&
                !UnitManager::Instance()->PlayerUnit()->ItemOptions().empty());
    };
    if (!runtime.RunUntil(offering, 900.0) || runtime.activeSceneName() != "MainScene")
        return std::nullopt;  // a killer ended the match before
    const auto player = UnitManager::Instance()->PlayerUnit();
    const std::vector<engine::Ref<Item>> offeredItems = player->ItemOptions();
    FirstPick pick;
    for (const auto& option : offeredItems)
        pick.offered.push_back(option->AssignedItemData());
    EXPECT_TRUE(runtime.RunUntil([&] { return !player->ChosenItems().empty(); }, 30.0));
    const auto found =
        std::find(offeredItems.begin(), offeredItems.end(), player->ChosenItems().front());
    EXPECT_NE(found, offeredItems.end());
    pick.taken = static_cast<std::size_t>(found - offeredItems.begin());
    return pick;
}

TEST(BotOffers, TheBasicBotTakesAnyOfTheOptions) {
    std::set<std::size_t> places;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        if (const auto pick = FirstOfferOf(app::BotKind::Basic, seed))
            places.insert(pick->taken);
    }
    EXPECT_GT(places.size(), 1u);
}

TEST(BotOffers, TheExpertTakesTheOptionWorthMostFirst) {
    int offers = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        const auto pick = FirstOfferOf(app::BotKind::Expert, seed);
        if (!pick)
            continue;
        ++offers;
        const auto offered = [&](const std::shared_ptr<ItemData>& kind) {
            return std::find(pick->offered.begin(), pick->offered.end(), kind) !=
                   pick->offered.end();
        };
        const auto& taken = pick->offered.at(pick->taken);
        // Holding nothing yet: a drug test first, and neither a copy-cat nor a vaccine while a
        // drug test, a skip or a hammer is there to take.
        if (offered(ItemData::DrugTest())) {
            EXPECT_EQ(taken, ItemData::DrugTest());
        }
        if (offered(ItemData::DrugTest()) || offered(ItemData::Skip()) ||
            offered(ItemData::Hammer())) {
            EXPECT_NE(taken, ItemData::CopyCat());
            EXPECT_NE(taken, ItemData::Vaccine());
        }
    }
    EXPECT_GT(offers, 3);
}

}  // namespace
