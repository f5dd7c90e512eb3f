// Materials as values: copies stay independent, equal content is recognised for batching,
// and material resources load with their damage logged instead of failing.
#include "RenderFixture.h"

#include "engine/core/Log.h"

using namespace engine;
using rendertest::asText;
using rendertest::PNG_2X2;
using rendertest::RenderTest;

namespace {

// Material data is copied on write: a copy points at its source's data until one of the two is
// written to. `sharesDataWith` asks whether both still use the same storage, a stricter question
// than the `sameContent` check in the next test.
TEST_F(RenderTest, MaterialCopiesShareUntilOneChanges) {
    Material picture("unlit/texture");
    auto texture = Texture::fromPixels(1, 1, {255, 0, 0, 255});
    picture.setMainTexture(texture);
    Material tile = picture;
    EXPECT_TRUE(tile.sharesDataWith(picture));

    // The first setter has to split `tile` off before it writes, or the new colour would show
    // through `picture` too. `picture` never had a colour or offset set, so it must still answer
    // white and (0, 0).
    tile.setColor(Color(1, 1, 1, 0.25f));
    tile.setMainTextureOffset({0.5f, 0});
    EXPECT_FALSE(tile.sharesDataWith(picture));
    EXPECT_EQ(picture.color(), Color::white());
    EXPECT_EQ(picture.mainTextureOffset(), (Vec2{0, 0}));
    EXPECT_EQ(tile.color().a, 0.25f);
    EXPECT_EQ(tile.mainTexture(), texture) << "the copy keeps what it did not change";
}

// Both materials get the same three properties in opposite order. The hash must not depend on
// insertion order, or equal materials would land in different batches.
TEST_F(RenderTest, EqualContentIsEqualWhateverTheOrderOfSetting) {
    auto texture = Texture::white();
    Material a("fx/distortion"), b("fx/distortion");
    a.setFloat("_DistortionIntensity", 0.3f);
    a.setColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 1));
    a.setMainTexture(texture);
    b.setMainTexture(texture);
    b.setColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 1));
    b.setFloat("_DistortionIntensity", 0.3f);
    EXPECT_TRUE(a.sameContent(b));
    EXPECT_EQ(a.contentHash(), b.contentHash());

    // 0.31 against 0.3 shows that floats are compared by value, with no tolerance wide enough to
    // merge visibly different materials.
    b.setFloat("_DistortionIntensity", 0.31f);
    EXPECT_FALSE(a.sameContent(b));
    EXPECT_NE(a.contentHash(), b.contentHash());
    // The float goes back to 0.3 first, so the render queue is the only difference left. Without
    // this line the last check would pass because of the float and prove nothing about the queue.
    b.setFloat("_DistortionIntensity", 0.3f);
    b.setRenderQueue(3100);
    EXPECT_FALSE(a.sameContent(b));
}

TEST_F(RenderTest, UnsetPropertiesAnswerTheShaderDefaults) {
    Material depth("unlit/depth");
    EXPECT_EQ(depth.color(), Color::white());
    EXPECT_NEAR(depth.color("_ShadeColor").r, 0.35f, 1e-6f);
    EXPECT_EQ(depth.getFloat("_Unknown"), 0.0f);
    EXPECT_EQ(depth.textureScale("_MainTex"), (Vec2{1, 1}));
    EXPECT_FALSE(depth.transparent());
    EXPECT_TRUE(Material("sprite").transparent());

    LogCapture log;
    // An unknown shader name still gives a usable material, switched to `unlit/texture`, so
    // callers need no failure path here. The log line is the only sign that the name was wrong.
    Material odd("no/such/shader");
    EXPECT_EQ(odd.shaderName(), "unlit/texture");
    EXPECT_TRUE(log.contains("unknown shader \"no/such/shader\""));
}

TEST_F(RenderTest, MaterialResourcesLoadAndReportWhatTheyCannotRead) {
    // The first four children are valid. The last two are not: a float that is no number and an
    // element name the loader does not know. Each must be skipped without costing the material its
    // other properties.
    Resources::setMemory("mat/glow",
                         "<material shader=\"particles/additive\" queue=\"3100\" cull=\"back\">"
                         "  <color name=\"_TintColor\" value=\"#80808080\"/>"
                         "  <float name=\"_Boost\" value=\"2.5\"/>"
                         "  <vector name=\"_Wind\" value=\"1,2,3,4\"/>"
                         "  <texture name=\"_MainTex\" scale=\"10,10\" offset=\"0,-0.5\"/>"
                         "  <float name=\"_Broken\" value=\"lots\"/>"
                         "  <wobble name=\"_X\"/>"
                         "</material>");
    LogCapture log;
    auto glow = Material::load("mat/glow");
    ASSERT_TRUE(glow.has_value());
    EXPECT_EQ(glow->shaderName(), "particles/additive");
    EXPECT_EQ(glow->blend(), Shader::Blend::Additive);
    EXPECT_EQ(glow->renderQueue(), 3100);
    EXPECT_EQ(glow->cull(), Shader::Cull::Back);
    // The hex byte 80 is 128, so the alpha is 128 / 255, about 0.502 and not exactly one half.
    EXPECT_NEAR(glow->color("_TintColor").a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(glow->getFloat("_Boost"), 2.5f);
    EXPECT_EQ(glow->vector("_Wind"), (Vec4{1, 2, 3, 4}));
    EXPECT_EQ(glow->mainTextureScale(), (Vec2{10, 10}));
    EXPECT_EQ(glow->mainTextureOffset(), (Vec2{0, -0.5f}));
    // `getFloat` would answer 0 for a missing property as well, so only `hasProperty` can show
    // that the bad value was dropped and not stored as zero.
    EXPECT_FALSE(glow->hasProperty("_Broken"));
    EXPECT_TRUE(log.contains("bad float \"lots\""));
    EXPECT_TRUE(log.contains("bad element \"wobble\""));

    // Every load hands out a copy of one parse.
    auto again = Material::load("mat/glow");
    EXPECT_TRUE(again->sharesDataWith(*glow));

    // Three different failures give an empty result: a path with no resource, text that is not
    // XML, and XML whose root is the wrong element.
    Resources::setMemory("mat/notes", "just some words");
    Resources::setMemory("mat/other", "<shader/>");
    EXPECT_FALSE(Material::load("mat/missing"));
    EXPECT_FALSE(Material::load("mat/notes"));
    EXPECT_FALSE(Material::load("mat/other"));
    EXPECT_TRUE(log.contains("material mat/missing: not found"));
    EXPECT_TRUE(log.contains("material mat/other: no <material> element"));
}

// A scene's material resources must let their textures go with the scene, and a copy changed
// by its last holder must not change what the next load hands out.
TEST_F(RenderTest, MaterialResourcesKeepTheirTexturesOnlyWhileInUse) {
    Resources::setMemory("gfx/wall.png", asText(PNG_2X2, sizeof PNG_2X2));
    Resources::setMemory("mat/wall", "<material shader=\"unlit/texture\">"
                                     "  <texture name=\"_MainTex\" path=\"gfx/wall.png\" "
                                     "wrap=\"repeat\" filter=\"point\"/>"
                                     "</material>");
    // A weak pointer watches the texture without owning it. Once `first` leaves the inner scope,
    // it expires only if no cache still holds a strong reference.
    std::weak_ptr<Texture> wall;
    {
        auto first = Material::load("mat/wall");
        ASSERT_TRUE(first && first->mainTexture());
        wall = first->mainTexture();
        EXPECT_TRUE(Material::load("mat/wall")->sharesDataWith(*first));
    }
    EXPECT_TRUE(wall.expired()) << "the material cache kept the texture alive";

    {
        auto only = Material::load("mat/wall");
        ASSERT_TRUE(only && only->mainTexture());
        EXPECT_EQ(only->mainTexture()->wrap(), Texture::Wrap::Repeat);
        EXPECT_EQ(only->mainTexture()->filter(), Texture::Filter::Point);
        // `only` is now the sole material in use from this path, the case where a write in place
        // would be tempting. The cached parse must stay untouched, so the next load is white
        // again, while both materials still point to one texture.
        only->setColor(Color(1, 0, 0, 1));
        auto next = Material::load("mat/wall");
        EXPECT_EQ(next->color(), Color::white());
        EXPECT_FALSE(next->sharesDataWith(*only));
        EXPECT_EQ(next->mainTexture(), only->mainTexture());
    }
}

} // namespace
