// The board overlay: one-second fades, the renderer switched with the visibility, and the tint
// written into the quad's own material.
#include "game/level/DisabledObjectScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelComponents.h"

#include <gtest/gtest.h>

namespace {

using State = DisabledObjectScript::ShowState;

// Puts the renderer, its material and the overlay on one quad, in that order. The first test reads
// the tint without stepping a frame, so the overlay writes it as soon as it is added, and a
// material set afterwards would replace it.
class DisabledObjectScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::shutdown();
        engine::Engine::initialize();
        auto* quad = engine::GameObject::create("disabled_tessellation");
        mRenderer = &quad->addComponent<engine::MeshRenderer>();
        mRenderer->setMaterial(engine::Material("unlit/transparent"));
        mOverlay = &quad->addComponent<DisabledObjectScript>();
    }
    void TearDown() override { engine::Engine::shutdown(); }

    // A quarter of a second is exact in binary, so four frames make up the one-second fade without
    // rounding drift.
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
    // Read from the renderer's material rather than from the overlay, so it shows what would be
    // drawn.
    engine::Color tint() const { return mRenderer->material().color("_Color"); }

    engine::MeshRenderer* mRenderer = nullptr;
    DisabledObjectScript* mOverlay = nullptr;
};

} // namespace

TEST_F(DisabledObjectScriptTest, StartsHiddenWithTheTintOfItsInitialValues) {
    EXPECT_EQ(mOverlay->Renderer(), mRenderer);
    EXPECT_EQ(mOverlay->State(), State::Hidden);
    EXPECT_EQ(tint(), (engine::Color{0.0f, 0.35f, 0.68f, 0.0f}));
}

TEST_F(DisabledObjectScriptTest, FadesInAndOutInOneSecondSwitchingTheRenderer) {
    // Switched off by hand first, so that finding it enabled below can only be the work of show().
    mRenderer->setEnabled(false);
    mOverlay->show(true, true);
    EXPECT_TRUE(mRenderer->enabled());
    EXPECT_EQ(mOverlay->State(), State::Showing);
    frames(2);
    EXPECT_FLOAT_EQ(mOverlay->Alpha(), 0.5f);
    // The tint's alpha is the fade's progress times the maximum: after half a second, 0.5 * 0.6 =
    // 0.3.
    EXPECT_FLOAT_EQ(tint().a, 0.5f * 0.6f);
    frames(2);
    EXPECT_EQ(mOverlay->State(), State::Shown);
    EXPECT_EQ(tint(), (engine::Color{0.0f, 0.82f, 1.0f, 0.6f}));

    // Shown again keeps its alpha but takes the new tint.
    mOverlay->show(true, false);
    EXPECT_EQ(mOverlay->State(), State::Shown);
    // The second argument picks the colour: true gave (0, 0.82, 1) above, false gives (0, 0.35,
    // 0.68).
    EXPECT_EQ(tint(), (engine::Color{0.0f, 0.35f, 0.68f, 0.6f}));

    mOverlay->show(false, false);
    EXPECT_EQ(mOverlay->State(), State::Hiding);
    frames(1);
    // Shown again while hiding turns back from where it is.
    mOverlay->show(true, false);
    EXPECT_EQ(mOverlay->State(), State::Showing);
    // One frame of hiding took alpha from 1 to 0.75, and turning back must not jump to either end.
    // Hiding again from there needs just three more frames.
    EXPECT_FLOAT_EQ(mOverlay->Alpha(), 0.75f);
    mOverlay->show(false, false);
    frames(3);
    EXPECT_EQ(mOverlay->State(), State::Hidden);
    EXPECT_FLOAT_EQ(mOverlay->Alpha(), 0.0f);
    EXPECT_FALSE(mRenderer->enabled());
}

TEST_F(DisabledObjectScriptTest, HidingAHiddenOverlayLeavesItsTintAlone) {
    // Asks for the other colour on purpose: were the tint rewritten here, green would become 0.82.
    mOverlay->show(false, true);
    EXPECT_EQ(mOverlay->State(), State::Hidden);
    EXPECT_EQ(tint(), (engine::Color{0.0f, 0.35f, 0.68f, 0.0f}));
}

TEST_F(DisabledObjectScriptTest, TemplateMaySetTheMaximumAlpha) {
    registerLevelComponents();
    // The field is set by name from text, as a template would do it, which needs the level
    // components registered first.
    EXPECT_TRUE(engine::ComponentRegistry::setField(*mOverlay, "MaxAlpha", "0.4"));
    mOverlay->show(true, true);
    frames(4);
    // After a full second progress is 1, so the tint's alpha equals the new maximum.
    EXPECT_FLOAT_EQ(tint().a, 0.4f);
}
