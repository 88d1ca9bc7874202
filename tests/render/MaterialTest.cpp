// Materials load from the store and copies of them change on their own.
#include "engine/render/Material.h"

#include "tests/render/RenderTestRuntime.h"

namespace {

using rendertest::RenderingTest;

// Loads authored materials through the fixture and checks the values they give, the errors that
// faulty ones leave in the log, and how a copy parts from its source. The main color can be
// reached as color() and as the property "_Color", and both must agree. Loading a path again gives
// the same object, so a change made to a loaded material is a change to the shared one; Copy gives
// an object of its own.
TEST_F(RenderingTest, MaterialReadsItsAuthoredValues) {
    const auto skin = LoadMaterial("Materials/Skin");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->shader(), "Standard");
    EXPECT_EQ(skin->color(), glm::vec4(1.0f, 0.8f, 0.7f, 1.0f));
    EXPECT_EQ(skin->GetColor("_Color"), skin->color());
    ASSERT_TRUE(skin->mainTexture());
    EXPECT_EQ(skin->mainTexture()->width, 2);
    EXPECT_FLOAT_EQ(skin->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(skin->GetColor("_EmissionColor"), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    for (const char* property :
         {"_DetailAlbedoMapScale", "_DetailNormalMapScale", "_Color", "_MainTex"})
        EXPECT_TRUE(skin->HasProperty(property)) << property;
    // A property that was not set reads as 0 instead of failing, so HasProperty is what tells
    // "unset" from "set to 0".
    EXPECT_FALSE(skin->HasProperty("_Metallic"));
    EXPECT_FLOAT_EQ(skin->GetFloat("_Metallic"), 0.0f);

    const auto plain = LoadMaterial("Materials/Eye");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->shader(), "Standard");
    EXPECT_EQ(plain->color(), glm::vec4(1.0f));
    EXPECT_FALSE(plain->mainTexture());
}

TEST_F(RenderingTest, FaultyMaterialsAreNotLoaded) {
    const struct {
        const char* path;
        const char* fault;
    } cases[] = {
        {"Faulty/FloatAsText", "FloatAsText.asset: /floats/_Glossiness: expected a number"},
        {"Faulty/ColorAsProperty", "ColorAsProperty.asset: /colors/_Color: use the field 'color'"},
    };
    for (const auto& c : cases) {
        // A wrong value refuses the whole material: the load gives null, and the error names the
        // file and the place in it.
        EXPECT_FALSE(LoadMaterial(c.path)) << c.path;
        EXPECT_TRUE(ErrorContains(c.fault)) << c.fault;
    }
}

TEST_F(RenderingTest, AMissingTextureCostsOnlyTheTexture) {
    const auto material = LoadMaterial("Faulty/MissingTexture");
    // Unlike a faulty value, a texture that cannot be found leaves the material usable, with a
    // null main texture and an error in the log.
    ASSERT_TRUE(material);
    EXPECT_FALSE(material->mainTexture());
    EXPECT_TRUE(ErrorContains(
        "MissingTexture.asset: /texture: dangling reference: no asset 'Pictures/Nowhere'"));
}

TEST_F(RenderingTest, CopyIsADistinctMaterialThatChangesAlone) {
    const auto eye = LoadMaterial("Materials/Eye");
    ASSERT_TRUE(eye);
    const auto copy = eye->Copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetInstanceID(), eye->GetInstanceID());
    EXPECT_TRUE(copy->isCopy());
    EXPECT_FALSE(eye->isCopy());
    EXPECT_EQ(copy->displayName(), "Eye (Instance)");
    // Copying a copy keeps one suffix, not "Eye (Instance) (Instance)".
    EXPECT_EQ(copy->Copy()->displayName(), "Eye (Instance)");

    copy->SetFloat("_DetailAlbedoMapScale", 0.3f);
    copy->SetFloat("_DetailNormalMapScale", 0.3f);
    copy->SetColor(glm::vec4(0.5f));
    // These were not set on the source, so they must still read 0; shared storage would show 0.3
    // here.
    EXPECT_FLOAT_EQ(eye->GetFloat("_DetailAlbedoMapScale"), 0.0f);
    EXPECT_FLOAT_EQ(eye->GetFloat("_DetailNormalMapScale"), 0.0f);
    EXPECT_EQ(eye->color(), glm::vec4(1.0f));

    // The other direction: a change to the source after copying must not reach the copy, which
    // keeps its 0.3.
    eye->SetFloat("_DetailAlbedoMapScale", 0.9f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_DetailAlbedoMapScale"), 0.3f);
    // The store keeps handing out the authored one.
    EXPECT_EQ(LoadMaterial("Materials/Eye"), eye);
}

TEST_F(RenderingTest, EveryChangeMovesTheRevision) {
    const auto skin = LoadMaterial("Materials/Skin");
    ASSERT_TRUE(skin);
    auto before = skin->revision();
    const std::function<void()> changes[] = {
        [&] { skin->SetFloat("_Glossiness", 0.1f); },
        [&] { skin->SetFloat("_New", 1.0f); },
        [&] { skin->SetColor("_EmissionColor", glm::vec4(1.0f)); },
        [&] { skin->SetColor("_Color", glm::vec4(0.2f)); },
        [&] { skin->SetMainTexture(nullptr); },
        [&] { skin->SetShader("Unlit"); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_GT(skin->revision(), before);
        // Moving the mark along makes each change raise the revision by itself; measured against
        // the first value, a later change that did nothing would pass.
        before = skin->revision();
    }
    // The color was set under the name "_Color" and is read back through color().
    EXPECT_EQ(skin->color(), glm::vec4(0.2f));
    EXPECT_TRUE(skin->HasProperty("_New"));
}

}  // namespace
