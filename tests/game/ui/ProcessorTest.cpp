// The animation processors: the appear animation's pace, look and end actions, the
// processor's replacement rule and pause, and the smooth two-point move.
#include "UiFrameworkFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AppearLerp.h"
#include "game/ui/PointLerp.h"
#include "game/ui/Processor.h"

using engine::GameObject;

namespace {

// Drives the appear and move animations by hand through update(), with chosen time steps, and then
// through a Processor that lists, replaces, pauses and drops them. The constructors already put
// the object in its starting look or place, so several checks come before the first update.
// Progress runs from 0 to 1, and the end action comes with the last step. Engine frames are needed
// only where an object's destruction has to take effect.
class ProcessorTest : public UiFrameworkTest {
  protected:
    // A panel with an image, a "_dark" shadow text, and a child holding both an image and a
    // text (only the image fades there).
    GameObject* panel() {
        GameObject* p = element("panel", mCanvas, {270, 480}, {200, 100});
        p->addComponent<engine::Image>();
        GameObject* shadow = element("text_dark", p, {0, 0}, {100, 40});
        shadow->addComponent<engine::Text>();
        GameObject* both = element("badge", p, {0, 0}, {40, 40});
        both->addComponent<engine::Image>();
        // An alpha of 0.7 is none of the values the fade checks expect elsewhere, so a change to
        // this text would show.
        both->addComponent<engine::Text>().setColor({1, 0, 0, 0.7f});
        return p;
    }
    // An empty path means the object itself. The image wins over a text, so for "badge" this reads
    // the image and its text has to be read directly; the target needs one of the two.
    static float alphaOf(GameObject* o, const char* path = "") {
        GameObject* target = *path ? o->find(path) : o;
        if (auto* image = target->getComponent<engine::Image>())
            return image->color().a;
        return target->getComponent<engine::Text>()->color().a;
    }
};

TEST_F(ProcessorTest, AppearTakesAtLeastFiveStepsWhateverTheFrameTime) {
    struct Case {
        float dt;
        int updates;
    };
    // Long frames are cut down to a fifth of the way each, giving five updates for 0.1 s and 1 s
    // alike. At 1/60 s the limit does not apply, and ten updates make about a sixth of a second.
    for (Case c : {Case{1.0f, 5}, Case{0.5f, 5}, Case{0.1f, 5}, Case{1.0f / 60.0f, 10}}) {
        proc::AppearLerp lerp(nullptr, true, false);
        int n = 0;
        // The bound turns a lerp that never finishes into a failed count instead of a hang.
        while (!lerp.Finished() && n < 100) {
            lerp.update(c.dt);
            ++n;
        }
        EXPECT_EQ(n, c.updates) << "dt " << c.dt;
        EXPECT_FLOAT_EQ(lerp.Progress(), 1.0f);
    }
}

TEST_F(ProcessorTest, AppearFadesImagesAndDarkCopiesAndScalesThePanel) {
    GameObject* p = panel();
    // Hidden first, so that the check below shows the constructor itself activating the panel.
    p->setActive(false);
    proc::AppearLerp lerp(p, true, false);
    EXPECT_TRUE(p->activeSelf()) << "the panel is activated at once";
    EXPECT_FLOAT_EQ(alphaOf(p), 0.0f);
    EXPECT_FLOAT_EQ(p->transform().localScale().x, 0.9f);

    // Five is the fewest updates that can finish the fade, however long the frames are.
    for (int i = 0; i < 5; ++i)
        lerp.update(1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, "text_dark"), 0.2f);
    EXPECT_FLOAT_EQ(alphaOf(p, "badge"), 1.0f);
    EXPECT_FLOAT_EQ(p->find("badge")->getComponent<engine::Text>()->color().a, 0.7f)
        << "an object with an image fades only its image";
    EXPECT_EQ(p->transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_TRUE(p->activeSelf());
}

TEST_F(ProcessorTest, FadeOutEndsByDestroyingOrDeactivating) {
    GameObject* doomed = panel();
    GameObject* kept = panel();
    // The raw pointer says nothing about the panel's life once it is destroyed; the reference
    // turns false and can still be asked.
    engine::Ref<GameObject> doomedRef(doomed);
    proc::AppearLerp destroy(doomed, false, true);
    proc::AppearLerp deactivate(kept, false, false);
    EXPECT_FLOAT_EQ(alphaOf(doomed), 1.0f) << "a fade-out starts from full view";
    ASSERT_NE(doomed->getComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_FALSE(doomed->getComponent<engine::CanvasGroup>()->blocksRaycasts())
        << "a panel on its way out takes no taps";

    // One update short of the five needed, so the lerp must still hold its panel; the fifth runs
    // the end action and lets go of it at once, before the panel itself is gone.
    for (int i = 0; i < 4; ++i) {
        destroy.update(1.0f);
        deactivate.update(1.0f);
    }
    EXPECT_EQ(destroy.Object(), doomed);
    destroy.update(1.0f);
    deactivate.update(1.0f);
    EXPECT_EQ(destroy.Object(), nullptr);
    destroy.update(1.0f); // nothing left to look at: must not touch the dying panel
    frames(1);
    EXPECT_FALSE(doomedRef) << "gone at the end of the frame";

    EXPECT_FALSE(kept->activeSelf());
    EXPECT_FLOAT_EQ(alphaOf(kept), 0.0f);
    // The same panel is shown again, so the fade-in has to undo the tap blocking that the fade-out
    // left on its canvas group.
    proc::AppearLerp back(kept, true, false);
    EXPECT_TRUE(kept->getComponent<engine::CanvasGroup>()->blocksRaycasts());
}

TEST_F(ProcessorTest, AddingReplacesTheSameKindOnTheSameObjectOnly) {
    GameObject* a = panel();
    GameObject* b = panel();
    proc::Processor processor;
    auto first = std::make_shared<proc::AppearLerp>(a, true, false);
    auto move =
        std::make_shared<proc::PointLerp>(a, engine::Vec2{0, 0}, engine::Vec2{10, 0}, 1.0f, true);
    auto other = std::make_shared<proc::AppearLerp>(b, true, false);
    processor.add(first);
    processor.add(move);
    processor.add(other);
    // Entries without an object do not count as being on the same object: both stay, which makes
    // five with the three above.
    processor.add(std::make_shared<proc::AppearLerp>(nullptr, true, false));
    processor.add(std::make_shared<proc::AppearLerp>(nullptr, true, false));
    ASSERT_EQ(processor.Processables().size(), 5u);

    // Moves the first fade off 0, so that the new one starting at 0 is a real restart and not a
    // shared value.
    processor.update(0.1f);
    auto turn = std::make_shared<proc::AppearLerp>(a, false, false);
    processor.add(turn);
    // Still five: the old fade on a left and the turn was appended at the end. That leaves the
    // move as the earliest entry for a, which is the one getProcessable() answers.
    ASSERT_EQ(processor.Processables().size(), 5u);
    EXPECT_EQ(processor.getProcessable(a), move.get()) << "the move stays, now first for a";
    EXPECT_EQ(processor.Processables().back(), turn);
    EXPECT_FLOAT_EQ(turn->Progress(), 0.0f) << "the turn restarts from progress 0";
}

TEST_F(ProcessorTest, UpdateDropsFinishedEntriesAndPauseHoldsEverything) {
    GameObject* a = panel();
    GameObject* never = panel();
    proc::Processor processor;
    // An object that was never added counts as finished.
    EXPECT_TRUE(processor.isFinished(never));
    EXPECT_FALSE(processor.Busy());

    processor.add(std::make_shared<proc::AppearLerp>(a, true, false));
    EXPECT_FALSE(processor.isFinished(a));
    processor.setPaused(true);
    // Twice the updates a fade needs, so any progress leaking through the pause would have ended
    // it.
    for (int i = 0; i < 10; ++i)
        processor.update(1.0f);
    EXPECT_TRUE(processor.Busy());
    // The cast holds because the fade is the only entry for this object.
    EXPECT_FLOAT_EQ(static_cast<proc::AppearLerp*>(processor.getProcessable(a))->Progress(), 0.0f);

    processor.setPaused(false);
    for (int i = 0; i < 5; ++i)
        processor.update(1.0f);
    EXPECT_FALSE(processor.Busy());
    EXPECT_TRUE(processor.isFinished(a));
}

TEST_F(ProcessorTest, InstantFinishesAndCancelDoesNot) {
    GameObject* a = panel();
    GameObject* b = panel();
    proc::Processor processor;
    auto fadeOut = std::make_shared<proc::AppearLerp>(a, false, false);
    auto fadeIn = std::make_shared<proc::AppearLerp>(b, true, false);
    processor.add(fadeOut);
    processor.add(fadeIn);
    // Both calls take the entry off the list, but instant() also runs it to its end, here
    // deactivating the panel, while cancel() leaves the panel as it stands: alpha 0, since no
    // update has run.
    processor.instant(fadeOut.get());
    processor.cancel(fadeIn.get());
    EXPECT_FALSE(processor.Busy());
    EXPECT_TRUE(fadeOut->Finished());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(fadeIn->Finished());
    EXPECT_FLOAT_EQ(alphaOf(b), 0.0f);
    processor.instant(fadeIn.get()); // no longer listed: nothing happens
    EXPECT_FALSE(fadeIn->Finished());
}

TEST_F(ProcessorTest, PointLerpEasesBetweenPointsAndFadesItsSpriteInByHalfway) {
    GameObject* o = GameObject::create("mover");
    // The z of 7 differs from anything the two-dimensional points could give, so the checks show
    // that it is kept.
    o->transform().setPosition({5, 5, 7});
    auto& sprite = o->addComponent<engine::SpriteRenderer>();
    sprite.setColor({1, 1, 1, 0});

    proc::PointLerp slow(o, {0, 0}, {100, 50}, 1.0f, false);
    EXPECT_FLOAT_EQ(slow.Speed(), 0.5f) << "not fast: twice the time";
    EXPECT_EQ(o->transform().position(), engine::Vec3(0, 0, 7)) << "placed at from, z kept";
    slow.setAppearAlpha(&sprite);
    EXPECT_FLOAT_EQ(sprite.color().a, 0.0f);

    // Half a second at speed 0.5 gives 0.25. The alpha runs twice as fast as the progress, hence
    // 0.5 here and full view at progress 0.5.
    slow.update(0.5f); // progress 0.25
    EXPECT_FLOAT_EQ(sprite.color().a, 0.5f);
    EXPECT_NEAR(o->transform().position().x, 100 * proc::PointLerp::smoothLerp(0.25f), 1e-3f);
    slow.update(0.5f); // progress 0.5: fully visible, the sprite is let go
    EXPECT_FLOAT_EQ(sprite.color().a, 1.0f);
    EXPECT_EQ(slow.AppearAlpha(), nullptr);
    EXPECT_NEAR(o->transform().position().x, 50.0f, 1e-3f);
    // Far more time than is left; the move must stop exactly on its end point and not run past it.
    slow.update(5.0f);
    EXPECT_TRUE(slow.Finished());
    EXPECT_EQ(o->transform().position(), engine::Vec3(100, 50, 7));

    proc::PointLerp fast(o, {0, 0}, {10, 0}, 0.5f, true);
    // Fast takes the duration as given: 1 / 0.5 s is a speed of 2.
    EXPECT_FLOAT_EQ(fast.Speed(), 2.0f);
    fast.instant();
    EXPECT_TRUE(fast.Finished());
    EXPECT_EQ(o->transform().position(), engine::Vec3(10, 0, 7));

    engine::LogCapture log;
    proc::PointLerp zero(o, {0, 0}, {1, 1}, 0.0f, true);
    zero.update(1.0f / 60.0f);
    EXPECT_TRUE(zero.Finished()) << "no time to move in arrives at once";
    EXPECT_TRUE(log.contains("taken as instant"));
}

} // namespace
