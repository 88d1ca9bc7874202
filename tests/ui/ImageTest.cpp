// An image keeps its fill within 0..1 and shows its override picture over its sprite.
#include <cmath>
#include <limits>

#include "tests/ui/UiTestScene.h"

namespace {

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
    // NaN is expected to become 0. It compares false with both bounds, so a plain std::clamp would
    // hand it back unchanged.
    const struct {
        float set, expected;
    } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.48f, 0.48f},
                 {1.0f, 1.0f},  {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // One image serves every case, so each call must replace the value left by the one before.
    engine::Image image;
    for (const auto& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << c.set;
    }
}

// Stands in for the listener target the fixture scene names.
class Recorder final : public engine::Component {};

class UiImageContent : public uitest::UiTest {
  protected:
    // Each lookup is dereferenced unchecked, so call this only once a scene holding HUD and its
    // LangButton child is loaded.
    engine::Image& LangImage() {
        return *runtime.world()
                    .FindRoot("HUD")
                    ->transform()
                    .Find("LangButton")
                    ->gameObject()
                    .GetComponent<engine::Image>();
    }
};

TEST_F(UiImageContent, ShowsTheOverridePictureWhileOneIsSet) {
    runtime.components().Register<Recorder>("Recorder");
    ASSERT_TRUE(runtime.Boot("Menu"));
    engine::Image& image = LangImage();
    const auto star = runtime.resources().LoadPicture("Icons/Star");
    const auto badge = runtime.resources().LoadPicture("Icons/Badge");
    // Stops on a failed load, since two null pictures would let the comparisons below pass without
    // proving anything.
    ASSERT_TRUE(star && badge);
    EXPECT_EQ(image.sprite, star);
    EXPECT_EQ(image.activeSprite(), star);
    EXPECT_EQ(image.fillAmount(), 1.0f);  // authored as 2
    EXPECT_EQ(image.type, engine::Image::Type::Filled);

    // The override wins in activeSprite() but leaves sprite untouched, which is why clearing it
    // brings the star back.
    image.overrideSprite = badge;
    EXPECT_EQ(image.activeSprite(), badge);
    EXPECT_EQ(image.sprite, star);
    image.overrideSprite = nullptr;
    EXPECT_EQ(image.activeSprite(), star);
}

}  // namespace
