/*
 * Checks a registry of enum-like values that are loaded from asset files and looked up by name, ID
 * or index. Each test gets a runtime over the fixture content, and lookups fill a per-class value
 * list and a cache of names. Both outlive the runtime, so the fixture clears them before building
 * one and again after destroying it. Teardown also fails a test that logged an error, so lookups
 * that find nothing must stay quiet.
 */
#include "game/Framework/ScriptableEnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace {

using Framework::ScriptableEnum;

// Gives the tests public calls for emptying the ID and running the validation hook.
class TestEnum : public ScriptableEnum {
  public:
    void ForgetId() { SetID(""); }
    void Validate() { OnValidate(); }
};
class OtherEnum : public ScriptableEnum {};
class EmptyEnum : public ScriptableEnum {};  // no assets of this class in the store

// The classes are registered here, before a test makes its first lookup. The caller owns the
// runtime and may replace it in mid-test.
std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_TEST_FIXTURES "/framework/content";
    options.seed = 1;
    options.echoLog = false;
    auto runtime = std::make_unique<engine::Runtime>(options);
    runtime->assets().Register<TestEnum>("TestEnum");
    runtime->assets().Register<OtherEnum>("OtherEnum");
    runtime->assets().Register<EmptyEnum>("EmptyEnum");
    return runtime;
}

// Paths can be compared between runtimes, where the pointers differ, and they tell apart assets
// that share a name, such as A/Dup and B/Dup. The order is kept, and the pointers must not be
// null.
template <class T>
std::vector<std::string> PathsOf(const std::vector<std::shared_ptr<T>>& values) {
    std::vector<std::string> paths;
    for (const auto& v : values)
        paths.push_back(v->path());
    return paths;
}

// Keys have the form class:name, and the comparison is case-sensitive.
bool HasKey(const std::string& key) {
    const auto keys = ScriptableEnum::NameCacheKeysForTesting();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The registry outlives runtimes, so every test starts and ends with it empty.
class ScriptableEnumTest : public testing::Test {
  protected:
    void SetUp() override {
        ScriptableEnum::ClearCache();
        runtime_ = MakeRuntime();
    }
    // The log belongs to the runtime, so it is read before the reset.
    void TearDown() override {
        for (const auto& line : runtime_->log().Lines()) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        }
        runtime_.reset();
        ScriptableEnum::ClearCache();
    }

    std::shared_ptr<TestEnum> Value(std::string_view name) {
        return ScriptableEnum::GetValue<TestEnum>(name);
    }

    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(ScriptableEnumTest, RegistryIsOrderedByOrderThenAssetNameStably) {
    // Smaller orders first whatever the name; equal orders by asset name, not by store path;
    // the two assets named Dup keep their store order.
    const std::vector<std::string> expected = {"A/Zulu", "B/Hammer", "B/Kiwi", "A/Mango", "C/Pear",
                                               "C/Lime", "C/Apple",  "A/Dup",  "B/Dup"};
    EXPECT_EQ(PathsOf(ScriptableEnum::GetValues<TestEnum>()), expected);
    EXPECT_EQ(ScriptableEnum::GetCount<TestEnum>(), 9);
}

TEST_F(ScriptableEnumTest, EmptyIdBecomesTheAssetName) {
    for (const char* name : {"Hammer", "Zulu"}) {  // no "_id", and an empty "_id"
        SCOPED_TRACE(name);
        const auto value = Value(name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->ID(), name);
        EXPECT_EQ(value->ToString(), name);
    }
    // Mango has the ID Melon, which shows that an ID already set is not overwritten by the asset
    // name and that the text is the ID.
    const auto mango = Value("Mango");
    EXPECT_EQ(mango->ToString(), "Melon");
}

TEST_F(ScriptableEnumTest, HooksRefillAnEmptyIdAndTextFallsBackToTheName) {
    const auto mango = Value("Mango");
    mango->ForgetId();
    EXPECT_EQ(mango->ToString(), "Mango");
    // Validation fills the empty ID from the asset name, so the earlier ID Melon does not come
    // back.
    mango->Validate();
    EXPECT_EQ(mango->ID(), "Mango");
}

// The first value in registry order whose asset name or ID matches wins; a name match has no
// priority over an ID match. Kiwi stands third and Lime sixth, so "lime" gives Kiwi. Spaces are
// not trimmed, and an empty name finds nothing.
TEST_F(ScriptableEnumTest, NameLookupMatchesAssetNameOrIdIgnoringCase) {
    struct Case {
        const char* name;
        const char* expectedPath;  // nullptr: no value
    };
    const Case cases[] = {
        {"Hammer", "B/Hammer"}, {"hammer", "B/Hammer"}, {"HAMMER", "B/Hammer"},
        {"Mango", "A/Mango"},   {"melon", "A/Mango"},  // asset name A, ID B: found by both
        {"lime", "B/Kiwi"},  // Kiwi's ID comes before the asset Lime in registry order
        {"Pear", "C/Pear"},  // the asset Pear comes before Apple, whose ID is Pear
        {"dup-b", "B/Dup"},     {"Nothing", nullptr},   {"", nullptr},
        {"Hammer ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = Value(c.name);
        if (c.expectedPath == nullptr) {
            EXPECT_EQ(value, nullptr);
            EXPECT_FALSE(ScriptableEnum::HasValue<TestEnum>(c.name));
        } else {
            // Stops the test on a missing value, since the next line dereferences it.
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->path(), c.expectedPath);
            EXPECT_TRUE(ScriptableEnum::HasValue<TestEnum>(c.name));
        }
    }
    // Each class has its own values.
    EXPECT_EQ(ScriptableEnum::GetValue<OtherEnum>("hammer")->path(), "Other/Hammer");
    // Melon is the ID of a TestEnum value, so a search across classes would wrongly find it here.
    EXPECT_EQ(ScriptableEnum::GetValue<OtherEnum>("Melon"), nullptr);
}

TEST_F(ScriptableEnumTest, NameCacheKeepsSuccessesUnderTheNameAsAsked) {
    const auto lower = Value("hammer");
    EXPECT_TRUE(HasKey("TestEnum:hammer"));
    EXPECT_FALSE(HasKey("TestEnum:Hammer"));
    const auto authored = Value("Hammer");
    EXPECT_TRUE(HasKey("TestEnum:Hammer"));
    // Two cache keys, one asset: the spelling affects the key and not the result.
    EXPECT_EQ(lower, authored);

    EXPECT_EQ(Value("Nothing"), nullptr);
    EXPECT_EQ(Value(""), nullptr);
    // Failed lookups leave no key. The capital H sorts before the small h, so this is not the
    // order of asking, which began with "hammer".
    EXPECT_EQ(ScriptableEnum::NameCacheKeysForTesting(),
              (std::vector<std::string>{"TestEnum:Hammer", "TestEnum:hammer"}));
}

// Valid indexes run from 0 to count - 1, which is 8 for the nine fixture values. One step beyond
// either end gives null.
TEST_F(ScriptableEnumTest, IndexLookupsAndTheirEnds) {
    const auto values = ScriptableEnum::GetValues<TestEnum>();
    const int count = ScriptableEnum::GetCount<TestEnum>();
    EXPECT_EQ(ScriptableEnum::GetValue<TestEnum>(0), values.front());
    EXPECT_EQ(ScriptableEnum::GetValue<TestEnum>(count - 1), values.back());
    EXPECT_EQ(ScriptableEnum::GetValue<TestEnum>(-1), nullptr);
    EXPECT_EQ(ScriptableEnum::GetValue<TestEnum>(count), nullptr);

    // GetIndex must undo GetValue for every position.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(ScriptableEnum::GetIndex(values[i]), i);
    EXPECT_EQ(ScriptableEnum::GetIndex(std::shared_ptr<TestEnum>()), -1);
    EXPECT_EQ(ScriptableEnum::GetIndex(std::make_shared<TestEnum>()), -1);  // not in the store

    EXPECT_TRUE(ScriptableEnum::GetValues<EmptyEnum>().empty());
    EXPECT_EQ(ScriptableEnum::GetCount<EmptyEnum>(), 0);
    EXPECT_EQ(ScriptableEnum::GetValue<EmptyEnum>(0), nullptr);
    EXPECT_EQ(ScriptableEnum::GetValue<EmptyEnum>("Hammer"), nullptr);
}

TEST_F(ScriptableEnumTest, ChangingAReturnedVectorLeavesTheRegistryAlone) {
    auto values = ScriptableEnum::GetValues<TestEnum>();
    // Taken before the edits below, so it records the untouched order.
    const auto expected = PathsOf(values);
    // The edits change which pointers this vector holds, not the assets they point to.
    values[0] = values[1];
    values.pop_back();
    EXPECT_EQ(PathsOf(ScriptableEnum::GetValues<TestEnum>()), expected);
}

TEST_F(ScriptableEnumTest, ClearCacheOfOneClassReloadsOnlyThatClass) {
    const auto testValues = ScriptableEnum::GetValues<TestEnum>();
    const auto otherValues = ScriptableEnum::GetValues<OtherEnum>();
    // These two lookups put one key per class in the name cache, so the partial clear can be seen
    // to remove just one.
    Value("Hammer");
    ScriptableEnum::GetValue<OtherEnum>("Hammer");

    // A fresh store hands out fresh assets; the registry keeps serving what it loaded.
    runtime_.reset();
    runtime_ = MakeRuntime();
    // Vectors of shared pointers compare by address, so this demands the very same objects
    // although their runtime is gone.
    EXPECT_EQ(ScriptableEnum::GetValues<TestEnum>(), testValues);

    ScriptableEnum::ClearCache<TestEnum>();
    EXPECT_FALSE(HasKey("TestEnum:Hammer"));
    EXPECT_TRUE(HasKey("OtherEnum:Hammer"));
    const auto reloaded = ScriptableEnum::GetValues<TestEnum>();
    EXPECT_EQ(PathsOf(reloaded), PathsOf(testValues));
    // testValues still holds the old assets, so a new one cannot reuse an old address and pass for
    // the same object.
    EXPECT_NE(reloaded.front(), testValues.front());
    EXPECT_EQ(ScriptableEnum::GetValues<OtherEnum>(), otherValues);
    EXPECT_EQ(ScriptableEnum::GetValue<OtherEnum>("Hammer"), otherValues.front());
}

TEST_F(ScriptableEnumTest, EqualityIsIdentity) {
    const auto hammer = Value("Hammer");
    // This spelling has its own cache key, so the match does not come from a repeated key.
    const auto again = Value("HAMMER");
    const auto kiwi = Value("Kiwi");
    const std::shared_ptr<TestEnum> none;

    EXPECT_TRUE(hammer == again);
    EXPECT_FALSE(hammer != again);
    EXPECT_FALSE(hammer == kiwi);
    // Null may stand on either side: it differs from a value and equals another null.
    EXPECT_FALSE(hammer == none);
    EXPECT_FALSE(none == hammer);
    EXPECT_TRUE(none == std::shared_ptr<TestEnum>());

    EXPECT_TRUE(hammer->Equals(again.get()));
    EXPECT_FALSE(hammer->Equals(kiwi.get()));
    EXPECT_FALSE(hammer->Equals(nullptr));
    // Hashing by instance ID agrees with identity equality: the same object gives the same hash.
    EXPECT_EQ(hammer->GetHashCode(), hammer->GetInstanceID());
    EXPECT_NE(hammer->GetHashCode(), kiwi->GetHashCode());
}

}  // namespace
