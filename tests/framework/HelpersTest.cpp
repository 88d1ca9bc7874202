/*
 * Checks the random choice from a list and the replacing of single vector components. The list
 * tests run with a live runtime, seeded with 1 and not echoing its log, and cover missing, empty,
 * one-element and longer lists. The vector test needs no runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Runtime.h"
#include "game/Framework/ListExtensions.h"
#include "game/Framework/Vector3Extensions.h"

namespace {

using Framework::ListExtensions::ChooseRandom;

class ChooseRandomTest : public testing::Test {
  protected:
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.seed = 1;
        options.echoLog = false;
        return options;
    }
    engine::Runtime runtime_{Options()};
};

// The default is the element type's empty value: a null pointer, 0 or an empty string. A bare
// nullptr cannot tell the compiler the element type, so those calls name it. Nothing may be
// logged.
TEST_F(ChooseRandomTest, MissingOrEmptyListGivesTheDefault) {
    EXPECT_EQ(ChooseRandom<std::shared_ptr<int>>(nullptr), nullptr);
    EXPECT_EQ(ChooseRandom(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(ChooseRandom<int>(nullptr), 0);
    EXPECT_EQ(ChooseRandom(std::vector<std::string>{}), "");
    EXPECT_TRUE(runtime_.log().Lines().empty());
}

TEST_F(ChooseRandomTest, OneElementListGivesThatElement) {
    const auto only = std::make_shared<int>(7);
    const std::vector<std::shared_ptr<int>> list{only};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ChooseRandom(&list), only);
}

TEST_F(ChooseRandomTest, DrawsEveryElementAndNeverThePastTheEndSlot) {
    // The slot just past the end still holds the sentinel, so an inclusive top would show it.
    std::vector<int> list{10, 20, 30, -1};
    list.pop_back();
    const std::vector<int> before = list;
    std::set<int> seen;
    // If the three values are equally likely, 600 draws miss one with a chance below 1e-100.
    for (int i = 0; i < 600; ++i)
        seen.insert(ChooseRandom(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(list, before);
}

TEST(Vector3ExtensionsTest, WithReplacesOneComponentOfACopy) {
    using namespace Framework::Vector3Extensions;
    // The components differ from one another and from 9, so a write to the wrong one shows.
    const glm::vec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(WithX(v, 9.0f), glm::vec3(9.0f, 2.0f, 3.0f));
    EXPECT_EQ(WithY(v, 9.0f), glm::vec3(1.0f, 9.0f, 3.0f));
    EXPECT_EQ(WithZ(v, 9.0f), glm::vec3(1.0f, 2.0f, 9.0f));
    EXPECT_EQ(v, glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
