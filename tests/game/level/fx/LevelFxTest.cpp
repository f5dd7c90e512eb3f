// The level's self-running effects: the coin burst's pour and clean-up, the list of confetti
// bursts alive (whichever way a burst goes), the flash's quarter-second life and the shared
// distortion strength with its glide.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/fx/CoinParticlesScript.h"
#include "game/level/fx/ConfettiScript.h"
#include "game/level/fx/DistortionMaterialHelper.h"
#include "game/level/fx/FlashScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::GameObject;

// Runs each effect on a freshly started engine and moves time by hand, so lifetimes are checked in
// counted frames and not in real time. A test builds its game objects, adds the script under test,
// then alternates frames() with checks. Where an object is expected to vanish, an engine::Ref is
// held on it, because the Ref turns false once the object is gone while a raw pointer would
// dangle. FlashTest and DistortionTest extend this fixture with builders for their own objects.
// The distortion strength belongs to the class and not to an object, so DistortionTest also sets
// it back to 0 around each test.
class LevelFxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stopping first gives each test a new engine even when an earlier one left its engine
        // running.
        engine::Engine::shutdown();
        engine::Engine::initialize();
    }
    void TearDown() override {
        engine::Engine::shutdown();
        // Drops what a test registered in memory, such as the "empty" scene below, so the next
        // test cannot find it.
        engine::Resources::clearMemory();
    }

    // Advances the engine n times by exactly dt seconds. The number of frames matters as much as
    // their sum, since scripts start and destroy objects on frame boundaries.
    static void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }
};

// --- Coin burst -----------------------------------------------------------------------------

TEST_F(LevelFxTest, CoinBurstPoursAQuarterSecondAndGoesTwoSecondsLater) {
    GameObject* burst = GameObject::create("coin_vert_particles");
    GameObject* child = GameObject::create("coin_particles", &burst->transform());
    auto& coins = child->addComponent<engine::ParticleSystem>();
    // The system must not start by itself, or the first isEmitting() check would pass without the
    // script doing anything.
    coins.setPlayOnAwake(false);
    coins.settings().rateOverTime = 100;
    // Five seconds is longer than the whole test, so no coin dies of age and particleCount() still
    // sees them after the pouring has stopped.
    coins.settings().startLifetime = {5};
    burst->addComponent<CoinParticlesScript>();
    engine::Ref<GameObject> alive(burst);

    frames(1, 0.1f); // start: the coins begin to pour
    EXPECT_TRUE(coins.isEmitting());
    frames(1, 0.1f);
    EXPECT_TRUE(coins.isEmitting());
    frames(2, 0.1f); // past a quarter second
    EXPECT_FALSE(coins.isEmitting());
    EXPECT_GT(coins.particleCount(), 0);

    // 21 frames have run by now, short of the 0.25 + 2 = 2.25 s at which the burst goes. The four
    // frames after this bring the total to 25, or 2.5 s, which is past it.
    frames(17, 0.1f); // 2.1 s: the last coins are still in the air
    EXPECT_TRUE(alive);
    frames(4, 0.1f); // 2.5 s
    EXPECT_FALSE(alive);
}

TEST_F(LevelFxTest, CoinBurstWithoutItsParticlesLogsAndStillGoes) {
    engine::LogCapture log;
    GameObject* burst = GameObject::create("coin_horz_particles");
    burst->addComponent<CoinParticlesScript>();
    engine::Ref<GameObject> alive(burst);
    // 50 frames of 0.05 s make 2.5 s, the same span as in the test above, so the missing child
    // must not delay the clean-up.
    frames(50, 0.05f);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(log.contains("no coin_particles"));
}

// --- Confetti -------------------------------------------------------------------------------

TEST_F(LevelFxTest, ConfettiIsListedWhileAliveAndLeavesWithItsOwnTimer) {
    // The two bursts start one frame apart, so that their timers end apart and the list can be
    // seen with only one of them in it.
    GameObject* a = GameObject::create("confetti_a");
    a->addComponent<ConfettiScript>();
    frames(1, 0.1f);
    GameObject* b = GameObject::create("confetti_b");
    auto& scriptB = b->addComponent<ConfettiScript>();
    engine::Ref<GameObject> aliveA(a);
    // b already has its script but is not listed yet: a burst enters the list on its first frame,
    // not when the component is added.
    EXPECT_EQ(ConfettiScript::AliveConfetties().size(), 1u);
    frames(1, 0.1f);
    ASSERT_EQ(ConfettiScript::AliveConfetties().size(), 2u);
    EXPECT_EQ(ConfettiScript::AliveConfetties()[1], &scriptB);

    // a has now lived through 21 frames and b through 20. Two more frames take b past its two
    // seconds as well.
    frames(19, 0.1f); // a's two seconds are over, b's not yet
    EXPECT_FALSE(aliveA);
    ASSERT_EQ(ConfettiScript::AliveConfetties().size(), 1u);
    EXPECT_EQ(ConfettiScript::AliveConfetties()[0], &scriptB);
    frames(2, 0.1f);
    EXPECT_TRUE(ConfettiScript::AliveConfetties().empty());
}

// However a burst is destroyed, it must not stay listed: the level waits for an empty list.
TEST_F(LevelFxTest, ConfettiLeavesTheListOnEveryDestroyPath) {
    // One way for a burst to go. Each function gets both the burst and its parent and uses the one
    // it needs.
    struct Path {
        const char* name;
        std::function<void(GameObject* burst, GameObject* holder)> destroy;
    };
    const Path paths[] = {
        // The level's own two-second timer runs out a frame before the burst's.
        {"delayed destroy by the level",
         [](GameObject* b, GameObject*) { GameObject::destroy(b, 1.5f); }},
        {"destroy at once", [](GameObject* b, GameObject*) { GameObject::destroy(b); }},
        {"parent destroyed", [](GameObject*, GameObject* h) { GameObject::destroy(h); }},
        {"component destroyed",
         [](GameObject* b, GameObject*) {
             // Only the script goes here and the game object stays, so the list has to be left by
             // the component itself and not just by its object.
             GameObject::destroy(b->getComponent<ConfettiScript>());
         }},
        {"scene replaced",
         [](GameObject*, GameObject*) { engine::SceneManager::loadScene("empty"); }},
    };
    // Registered once, ahead of the loop. The loop restarts only the engine and does not call
    // TearDown(), which would clear it before the last path loads it.
    engine::Resources::setMemory("scenes/empty", "<scene name=\"empty\"/>");
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        engine::Engine::shutdown();
        engine::Engine::initialize();
        GameObject* holder = GameObject::create("holder");
        GameObject* burst = GameObject::create("confetti", &holder->transform());
        burst->addComponent<ConfettiScript>();
        frames(1, 0.1f);
        ASSERT_EQ(ConfettiScript::AliveConfetties().size(), 1u);
        path.destroy(burst, holder);
        // 1.6 s covers the longest path, the 1.5 s delay. With the frame before it the burst is at
        // most 1.7 s old, still under its own two seconds, so an empty list is the work of the
        // path and not of the burst's timer.
        frames(16, 0.1f);
        EXPECT_TRUE(ConfettiScript::AliveConfetties().empty());
    }
}

// --- Flash ----------------------------------------------------------------------------------

class FlashTest : public LevelFxTest {
  protected:
    // Builds a root with the script and a child named "flash" with the renderer. The child comes
    // first because the script looks it up while it is being added. Scale and position differ on
    // each axis, so a mixed-up axis shows in the checks. mRenderer is a plain pointer, valid only
    // while the root lives; mRoot can be tested after that.
    FlashScript* makeFlash(bool horizontal, bool active = true) {
        GameObject* root = GameObject::create("glow");
        root->setActive(active);
        GameObject* flash = GameObject::create("flash", &root->transform());
        flash->transform().setLocalScale({2, 3, 4});
        flash->transform().setLocalPosition({1, 2, 3});
        mRenderer = &flash->addComponent<engine::MeshRenderer>();
        mRenderer->setMaterial(engine::Material("particles/additive"));
        // A template sets its fields before onCreate; addComponent runs it at once, so the
        // stretch axis is set right after.
        auto& script = root->addComponent<FlashScript>();
        script.setHorizontal(horizontal);
        mRoot = root;
        return &script;
    }
    engine::MeshRenderer* mRenderer = nullptr;
    engine::Ref<GameObject> mRoot;
};

TEST_F(FlashTest, TakesItsChildsPlacementAndHoldsHalfBrightnessAndStretch) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        FlashScript* flash = makeFlash(horizontal);
        // Checked before any frame has run: the renderer and the child's placement are taken when
        // the script is added.
        EXPECT_EQ(flash->Renderer(), mRenderer);
        EXPECT_EQ(flash->InitialScale(), (engine::Vec3{2, 3, 4}));
        EXPECT_EQ(flash->InitialPosition(), (engine::Vec3{1, 2, 3}));
        frames(1, 0.05f);
        EXPECT_EQ(mRenderer->material().color("_TintColor"),
                  (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
        // Only the stretch axis is halved: z goes from 4 to 2 when horizontal, x from 2 to 1 when
        // vertical. The other two keep the child's own scale.
        EXPECT_EQ(mRenderer->transform().localScale(),
                  horizontal ? (engine::Vec3{2, 3, 2}) : (engine::Vec3{1, 3, 4}));
        GameObject::destroy(mRoot.get());
        frames(1, 0.05f);
    }
}

TEST_F(FlashTest, LivesAQuarterSecondAndGoesTheFrameAfter) {
    FlashScript* flash = makeFlash(true);
    // Made before the first frame, so its first step counts no time: 0.1 per 0.025 s frame.
    frames(9, 0.025f);
    EXPECT_NEAR(flash->Progress(), 0.9f, 1e-4f);
    // Progress 1 and the destruction fall in different frames: after ten frames of 0.025 s the
    // flash is complete but still there, and the eleventh removes it.
    frames(1, 0.025f); // reaches 1
    EXPECT_FLOAT_EQ(flash->Progress(), 1.0f);
    EXPECT_TRUE(mRoot);
    frames(1, 0.025f);
    EXPECT_FALSE(mRoot);
}

TEST_F(FlashTest, ACreatedInactiveFlashWaitsAndAMissingChildStillEnds) {
    makeFlash(false, false);
    // One second, four times the flash's life, passes without counting because the root is
    // inactive. Once active, five frames of 0.05 s fill the quarter second and the sixth removes
    // it.
    frames(20, 0.05f);
    EXPECT_TRUE(mRoot);
    mRoot->setActive(true);
    frames(6, 0.05f);
    EXPECT_FALSE(mRoot);

    engine::LogCapture log;
    GameObject* bare = GameObject::create("bare_flash");
    auto& script = bare->addComponent<FlashScript>();
    engine::Ref<GameObject> alive(bare);
    script.setAlpha(1); // nothing to tint: no crash
    frames(6, 0.05f);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(log.contains("no child \"flash\""));
}

// --- Distortion -----------------------------------------------------------------------------

class DistortionTest : public LevelFxTest {
  protected:
    void SetUp() override {
        LevelFxTest::SetUp();
        // 0 means that no strength has been chosen yet, so the next distortion to start draws one.
        // A value left by an earlier test would suppress that draw.
        DistortionMaterialHelper::setBaseDistortionValue(0);
    }
    void TearDown() override {
        DistortionMaterialHelper::setBaseDistortionValue(0);
        LevelFxTest::TearDown();
    }
    // Makes one object with a distortion material and the helper. The renderer is handed out only
    // if the caller passes a place for it.
    DistortionMaterialHelper* make(engine::MeshRenderer** renderer = nullptr) {
        GameObject* o = GameObject::create("shimmer");
        auto& r = o->addComponent<engine::MeshRenderer>();
        r.setMaterial(engine::Material("fx/distortion"));
        if (renderer)
            *renderer = &r;
        return &o->addComponent<DistortionMaterialHelper>();
    }
};

TEST_F(DistortionTest, EveryDistortionStartsAtOneStrengthDrawnOncePerRun) {
    // A fixed seed makes the drawn strength the same on each run.
    engine::Random::shared().setSeed(7);
    engine::MeshRenderer* first = nullptr;
    engine::MeshRenderer* second = nullptr;
    make(&first);
    frames(1, 0.1f);
    const float base = DistortionMaterialHelper::baseDistortionValue();
    EXPECT_GE(base, 0.1f);
    EXPECT_LT(base, 0.4f);
    EXPECT_FLOAT_EQ(first->material().getFloat("_DistortionIntensity"), base);

    make(&second);
    frames(1, 0.1f);
    // A second draw would almost surely change the shared value; the second object takes over the
    // one already there.
    EXPECT_FLOAT_EQ(DistortionMaterialHelper::baseDistortionValue(), base);
    EXPECT_FLOAT_EQ(second->material().getFloat("_DistortionIntensity"), base);
}

TEST_F(DistortionTest, GlidesToTheNewStrengthThenRests) {
    // A strength other than 0 is kept and not drawn anew, which gives the glide a known start.
    DistortionMaterialHelper::setBaseDistortionValue(0.2f);
    engine::MeshRenderer* renderer = nullptr;
    DistortionMaterialHelper* helper = make(&renderer);
    frames(1, 0.1f);
    helper->StartChangeDistortion(1.0f, 0.5f);
    EXPECT_EQ(helper->state(), DistortionMaterialHelper::State::Changing);
    EXPECT_FLOAT_EQ(helper->currentDistortion(), 0.2f);
    // Two frames of 0.125 s are half of the 0.5 s glide: 0.2 + (1.0 - 0.2) * 0.5 = 0.6. The three
    // frames after the checks bring the time to 0.625 s, and the strength must stop at 1.0 instead
    // of running past it.
    frames(2, 0.125f);
    EXPECT_FLOAT_EQ(helper->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(renderer->material().getFloat("_DistortionIntensity"), 0.6f);
    frames(3, 0.125f);
    EXPECT_EQ(helper->state(), DistortionMaterialHelper::State::Idle);
    EXPECT_FLOAT_EQ(renderer->material().getFloat("_DistortionIntensity"), 1.0f);

    // No time at all: the new strength at once, even on a frame that took no time.
    helper->StartChangeDistortion(0.3f, 0.0f);
    // With no duration and no frame time, elapsed time over duration would be 0 / 0, so this case
    // has to end without that division.
    frames(1, 0.0f);
    EXPECT_EQ(helper->state(), DistortionMaterialHelper::State::Idle);
    EXPECT_FLOAT_EQ(renderer->material().getFloat("_DistortionIntensity"), 0.3f);
}

} // namespace
