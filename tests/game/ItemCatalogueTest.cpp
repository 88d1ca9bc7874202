// The item catalogue: the kinds the rules name, found by asset name or ID and kept once found,
// every kind in registry order, and the flags a kind starts with.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/Framework/ScriptableEnum.h"
#include "game/GameTypes.h"
#include "game/Scripts/ItemData.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using Framework::ScriptableEnum;

engine::RuntimeOptions CatalogueOptions() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/items/catalogue");
}

// The catalogue holds DrugTest, Mallet (ID "hammer"), CopyCat and Vaccine, and no Skip.
class ItemCatalogueTest : public ::testing::Test {
  protected:
    ItemCatalogueTest() : runtime(CatalogueOptions()) { game::RegisterItemTypes(runtime); }

    std::shared_ptr<ItemData> Stored(const char* path) {
        return engine::Resources::Load<ItemData>(std::string("Items/") + path);
    }

    engine::Runtime runtime;
};

TEST_F(ItemCatalogueTest, TheNamedKindsAreFoundByAssetNameOrId) {
    struct Case {
        const char* property;
        std::function<std::shared_ptr<ItemData>()> read;
        const char* asset;  // nullptr: no such kind
    };
    const Case cases[] = {
        {"DrugTest", &ItemData::DrugTest, "DrugTest"},
        {"Hammer", &ItemData::Hammer, "Mallet"},  // by its ID, whatever the case
        {"CopyCat", &ItemData::CopyCat, "CopyCat"},
        {"Vaccine", &ItemData::Vaccine, "Vaccine"},
        {"Skip", &ItemData::Skip, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const auto expected = c.asset ? Stored(c.asset) : nullptr;
        ASSERT_TRUE(!c.asset || expected);
        EXPECT_EQ(c.read(), expected);
        EXPECT_EQ(c.read(), expected);  // the second read agrees, found or not
    }
}

TEST_F(ItemCatalogueTest, AFoundKindIsKeptAndNotLookedUpAgain) {
    ScriptableEnum::ClearCache();  // no name lookups left from other enumerations
    const auto hammer = ItemData::Hammer();
    ASSERT_TRUE(hammer);
    EXPECT_EQ(ScriptableEnum::NameCacheKeysForTesting(),
              std::vector<std::string>{"ItemData:Hammer"});

    // With the registry forgotten, a kept kind needs no lookup; a missing one is asked again.
    ScriptableEnum::ClearCache();
    EXPECT_EQ(ItemData::Hammer(), hammer);
    EXPECT_TRUE(ScriptableEnum::NameCacheKeysForTesting().empty());
    EXPECT_EQ(ItemData::Skip(), nullptr);
    EXPECT_EQ(ItemData::DrugTest(), Stored("DrugTest"));
    EXPECT_EQ(ScriptableEnum::NameCacheKeysForTesting(),
              std::vector<std::string>{"ItemData:DrugTest"});
}

TEST_F(ItemCatalogueTest, EveryKindComesInRegistryOrderAsOneKeptList) {
    auto& all = ItemData::AllItemDatas();
    const std::vector<std::shared_ptr<ItemData>> expected{Stored("DrugTest"), Stored("Vaccine"),
                                                          Stored("Mallet"), Stored("CopyCat")};
    EXPECT_EQ(all, expected);
    // Readers share the one list: a change to it is what the next reader sees.
    EXPECT_EQ(&ItemData::AllItemDatas(), &all);
    all[0] = Stored("CopyCat");
    EXPECT_EQ(ItemData::AllItemDatas()[0], Stored("CopyCat"));
}

TEST_F(ItemCatalogueTest, AKindStartsWithOnlyScaleWhenInUseSet) {
    const auto plain = Stored("Vaccine");
    EXPECT_FALSE(plain->isTwoStepItem);
    EXPECT_FALSE(plain->rotateItemInUse);
    EXPECT_TRUE(plain->scaleWhenInUse);
    const auto authored = Stored("DrugTest");
    EXPECT_TRUE(authored->isTwoStepItem);
    EXPECT_TRUE(authored->rotateItemInUse);
    EXPECT_FALSE(authored->scaleWhenInUse);
}

TEST(ItemCatalogue, ANewRuntimeFindsItsOwnKinds) {
    std::shared_ptr<ItemData> first;
    {
        engine::Runtime runtime(CatalogueOptions());
        game::RegisterItemTypes(runtime);
        first = ItemData::Hammer();
        ASSERT_TRUE(first);
    }
    engine::Runtime runtime(CatalogueOptions());
    game::RegisterItemTypes(runtime);
    const auto second = ItemData::Hammer();
    EXPECT_NE(second, first);
    EXPECT_EQ(second, engine::Resources::Load<ItemData>("Items/Mallet"));
    EXPECT_EQ(ItemData::AllItemDatas().front(),
              engine::Resources::Load<ItemData>("Items/DrugTest"));
}

}  // namespace
