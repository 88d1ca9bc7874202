// Renderers: their authored meshes and materials, per-renderer copies, and who takes part.
#include "engine/render/Renderer.h"

#include "engine/Engine.h"
#include "tests/render/RenderTestRuntime.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Ref;
using engine::SkinnedMeshRenderer;

class MeshRendererTest : public rendertest::RenderingTest {
  protected:
    // ASSERT_TRUE needs a void function, so the boot is done here and not in a constructor;
    // rendering was already installed by the base.
    void SetUp() override { ASSERT_TRUE(runtime.Boot("Renderers")); }

    // Only top-level objects are looked up. An unknown name gives an empty Ref, which the tests
    // can check before use.
    template <class T>
    Ref<T> RendererOf(const char* object) {
        auto* root = runtime.world().FindRoot(object);
        return root ? root->GetComponent<T>() : Ref<T>();
    }
};

TEST_F(MeshRendererTest, AuthoredMeshesAndMaterials) {
    const auto body = RendererOf<SkinnedMeshRenderer>("Body");
    ASSERT_TRUE(body);
    EXPECT_FALSE(RendererOf<MeshRenderer>("Body"))
        << "a skinned mesh renderer is a class of its own";
    EXPECT_EQ(body->meshSpec().Key(), "capsule radius=0.3 height=1.8 segments=24 rings=6");
    ASSERT_EQ(body->materialCount(), 5);
    EXPECT_EQ(body->sharedMaterials()[0], LoadMaterial("Materials/Skin"));
    EXPECT_EQ(body->sharedMaterials()[4], LoadMaterial("Materials/Eye"));

    const auto pill = RendererOf<MeshRenderer>("Pill");
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->meshSpec().Key(), "sphere radius=0.5 segments=24 rings=12");
    EXPECT_EQ(pill->sharedMaterial(), LoadMaterial("Materials/Skin"));
    EXPECT_EQ(pill->materialCount(), 1);
    // Bounds in the object's space, and in the world as the transform puts it (at x 2, twice as
    // tall).
    EXPECT_NEAR(pill->localBounds().extents.y, 0.5f, 1e-5f);
    // Extents are half sizes: the sphere's radius of 0.5 gives 0.5 locally, the y scale of 2 makes
    // it 1.0 in the world, and x stays at 0.5.
    EXPECT_NEAR(pill->bounds().center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(pill->bounds().extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(pill->bounds().extents.x, 0.5f, 1e-5f);

    const auto display = RendererOf<MeshRenderer>("DrugTest");
    ASSERT_TRUE(display);
    EXPECT_FALSE(display->enabled());
    EXPECT_EQ(display->materialCount(), 3);
}

TEST_F(MeshRendererTest, MaterialGivesThisRendererItsOwnCopy) {
    const auto skin = LoadMaterial("Materials/Skin");
    const auto pill = RendererOf<MeshRenderer>("Pill");
    const auto body = RendererOf<SkinnedMeshRenderer>("Body");

    // The first call copies the authored material and puts the copy in the slot; later calls find
    // a copy there and return it. That is why a change made through it does not reach
    // Materials/Skin.
    const auto own = pill->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, skin);
    EXPECT_EQ(pill->material(), own) << "the same copy every time";
    EXPECT_EQ(pill->sharedMaterial(), own) << "the copy now sits in the slot";
    own->SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(skin->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(body->sharedMaterials()[0], skin) << "other renderers keep the authored material";

    // The vein drive: every slot becomes a copy of its own, even slots that shared one material.
    const auto slots = body->materials();
    ASSERT_EQ(slots.size(), 5u);
    // Comparing each slot with the ones before it covers every pair once.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_TRUE(slots[i]->isCopy()) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(slots[i], slots[j]) << i << " " << j;
    }
    // materials() is called afresh on each pass. The writes add up only because it returns the
    // existing copies; slot 4 is left out and has to keep 0.
    for (int i = 0; i < 4; ++i)
        body->materials()[static_cast<std::size_t>(i)]->SetFloat("_DetailAlbedoMapScale", 0.2f);
    EXPECT_EQ(body->materials(), slots);
    EXPECT_FLOAT_EQ(slots[3]->GetFloat("_DetailAlbedoMapScale"), 0.2f);
    EXPECT_FLOAT_EQ(slots[4]->GetFloat("_DetailAlbedoMapScale"), 0.0f);
    EXPECT_FLOAT_EQ(skin->GetFloat("_DetailAlbedoMapScale"), 0.0f);
}

TEST_F(MeshRendererTest, SettingMaterialsPutsExactlyThoseInTheSlots) {
    const auto display = RendererOf<MeshRenderer>("DrugTest");
    const auto negative = LoadMaterial("Materials/Negative");

    // The drug test: take the list, put the result in slot 2, give it back.
    auto slots = display->materials();
    // slots is a copy of the list, so the change reaches the renderer only through SetMaterials.
    slots[2] = negative;
    display->SetMaterials(slots);
    ASSERT_EQ(display->materialCount(), 3);
    EXPECT_EQ(display->sharedMaterials()[2], negative);
    EXPECT_EQ(display->sharedMaterials()[0], slots[0]);
    EXPECT_EQ(display->materials()[0], slots[0]) << "its own copies stay its own";

    // A private copy given to several renderers is shown by all of them, not copied again.
    const auto privateEye = LoadMaterial("Materials/Eye")->Copy();
    const auto pill = RendererOf<MeshRenderer>("Pill");
    const auto body = RendererOf<SkinnedMeshRenderer>("Body");
    pill->SetMaterial(privateEye);
    // Only the first slot is replaced, so body keeps its five slots.
    body->SetSharedMaterial(privateEye);
    EXPECT_EQ(pill->sharedMaterial(), privateEye);
    EXPECT_EQ(body->sharedMaterial(), privateEye);
    EXPECT_EQ(body->materialCount(), 5);

    // With no slots, material() has nothing to copy and returns null; SetMaterial then has to make
    // the first slot again.
    pill->SetSharedMaterials({});
    EXPECT_FALSE(pill->material());
    pill->SetMaterial(negative);
    EXPECT_EQ(pill->materialCount(), 1);
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    // Asks the service anew on each call, so every check sees the changes made just before it.
    const auto drawn = [&] {
        std::vector<std::string> names;
        for (const auto& r : service().renderers())
            names.push_back(r->gameObject().name());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawn(), (Names{"Body", "Pill"}));

    const auto display = RendererOf<MeshRenderer>("DrugTest");
    display->SetEnabled(true);
    EXPECT_EQ(drawn(), (Names{"Body", "Pill", "DrugTest"}));
    RendererOf<MeshRenderer>("Pill")->SetEnabled(false);
    EXPECT_EQ(drawn(), (Names{"Body", "DrugTest"}));
    // The renderer stays enabled here; the inactive object alone takes it off the list.
    display->gameObject().SetActive(false);
    EXPECT_EQ(drawn(), (Names{"Body"}));

    engine::Destroy(RendererOf<SkinnedMeshRenderer>("Body")->gameObject());
    // The step lets the destruction finish before the list is read.
    runtime.Step();
    EXPECT_EQ(drawn(), (Names{}));
}

}  // namespace
