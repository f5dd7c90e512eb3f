// The tutorial pointer: when it appears and which hint it gives (a drag on the first picture,
// a tap on the key tile until the first key), how it follows the finger's touches, the drag it
// demonstrates, and the promo hand that shuts it off.
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/tutorial/PointerScript.h"
#include "game/level/tutorial/PromohandScript.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::TouchPhase;
using engine::Vec3;

namespace {

Vec3 lifted(const TileScript& tile) {
    return tile.transform().position() + Vec3(0, 0, -1);
}

::testing::AssertionResult near(Vec3 a, Vec3 b) {
    if ((a - b).length() < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

} // namespace

class TutorialPointerTest : public GameScriptFixture {
  protected:
    PointerScript* pointer() const { return level()->CurrentPointer(); }
    // Whether a pointer position is in front of one of the board's tiles.
    bool onSomeTile(Vec3 at) const {
        for (const auto& tile : board()->Tiles())
            if (near(at, lifted(*tile)))
                return true;
        return false;
    }
    // The board-plane point under a pointer position.
    Vec3 boardPoint(Vec3 at) const {
        return level()->BackPlaneCollider()->transform().inverseTransformPoint(at - Vec3(0, 0, -1));
    }
    // Steps until the pointer is in `state`, at most two seconds.
    bool waitForState(PointerScript::State state) {
        return stepUntil([&] { return pointer() && pointer()->PointerState() == state; }, 120);
    }
};

TEST_F(TutorialPointerTest, FirstPictureDemonstratesADragThatJoinsTiles) {
    startLevel();
    ASSERT_TRUE(level()->PointerCoroutine().running());
    ASSERT_TRUE(waitForState(PointerScript::State::Unpressed));
    const Vec3 from = pointer()->transform().position();
    EXPECT_TRUE(onSomeTile(from));
    // One look at a time.
    EXPECT_TRUE(pointer()->Unpressed()->enabled());
    EXPECT_FALSE(pointer()->Pressed()->enabled());

    ASSERT_TRUE(waitForState(PointerScript::State::Pressed));
    EXPECT_TRUE(pointer()->Pressed()->enabled() && pointer()->Click()->enabled());
    EXPECT_FALSE(pointer()->Unpressed()->enabled());
    // Two thirds of a second later the finger has arrived at another tile, and stays there
    // until it lifts.
    stepSeconds(0.15f + 0.7f);
    const Vec3 to = pointer()->transform().position();
    EXPECT_TRUE(onSomeTile(to));
    EXPECT_FALSE(near(from, to));
    // The loop starts over from the first tile.
    ASSERT_TRUE(waitForState(PointerScript::State::Unpressed));
    ASSERT_TRUE(waitForState(PointerScript::State::Pressed));
    EXPECT_TRUE(near(pointer()->transform().position(), from));

    // Doing what it shows joins tiles that belong together.
    const float before = board()->calcProgress();
    drag(boardPoint(from), boardPoint(to) - boardPoint(from));
    EXPECT_GT(board()->calcProgress(), before);
}

TEST_F(TutorialPointerTest, TouchRemovesThePointerAndReleaseBringsANewHint) {
    startLevel();
    ASSERT_TRUE(waitForState(PointerScript::State::Unpressed));
    engine::GameObject* shown = &pointer()->gameObject();
    engine::Ref<engine::GameObject> before(shown);

    const Vec3 cell = cellCentre(0, 0);
    touch(TouchPhase::Began, screenOf(cell));
    EXPECT_FALSE(level()->PointerCoroutine().running());
    EXPECT_EQ(pointer(), nullptr);
    step();
    EXPECT_FALSE(before);

    touch(TouchPhase::Ended, screenOf(cell));
    EXPECT_TRUE(level()->PointerCoroutine().running());
    ASSERT_TRUE(waitForState(PointerScript::State::Unpressed));
    EXPECT_TRUE(onSomeTile(pointer()->transform().position()));

    // A whole board has no step left to show.
    level()->stopPointerCoroutine();
    arrange({0, 1, 2}, {0, 1, 2, 3});
    level()->startPointerCoroutine();
    EXPECT_FALSE(level()->PointerCoroutine().running());
}

TEST_F(TutorialPointerTest, HintDependsOnPictureKeysSwitchesAndWindows) {
    enum class Hint { None, Drag, Tap };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Hint hint;
    };
    const Case cases[] = {
        {"tutorials off", [] { Game::TutorialEnabled = false; }, Hint::None},
        {"first picture in hard mode", [] { Game::Hardmode = true; }, Hint::None},
        {"key picture, no key found yet",
         [] {
             restore(1);
             selectPicture(1);
         },
         Hint::Tap},
        {"key picture after the first key",
         [] {
             restore(1);
             selectPicture(1);
             // Found once and spent in the chest room: the hint still stays away.
             Game::User().incKeys(1);
             Game::User().decKeys();
         },
         Hint::None},
        {"special level that teaches, tutorials off",
         [] {
             Game::TutorialEnabled = false;
             SpecialMode::Inst().create("gfx/test_four").enableTutorial(true).flush();
         },
         Hint::Drag},
        {"special level that does not teach, first picture",
         [] { SpecialMode::Inst().create("gfx/test_one").flush(); }, Hint::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        startLevel();
        step(2);
        const PointerScript* shown = pointer();
        switch (c.hint) {
        case Hint::None:
            EXPECT_FALSE(level()->PointerCoroutine().running());
            EXPECT_EQ(shown, nullptr);
            break;
        case Hint::Drag: {
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(onSomeTile(shown->transform().position()));
            break;
        }
        case Hint::Tap: {
            ASSERT_NE(shown, nullptr);
            const TileScript* key = board()->SecretKeyTile();
            ASSERT_NE(key, nullptr);
            // The fingertip (the pointer's origin) is on the key, well inside its tile, and in
            // front of it.
            const Vec3 tip = shown->transform().position();
            const Vec3 at = key->transform().position();
            EXPECT_LT(std::abs(tip.x - at.x), board()->CellSize().x / 4.0f);
            EXPECT_LT(std::abs(tip.y - at.y), board()->CellSize().y / 4.0f);
            EXPECT_LT(tip.z, at.z);
            // It blinks: pressed, up, gone for half a second, back.
            ASSERT_TRUE(waitForState(PointerScript::State::Pressed));
            EXPECT_TRUE(stepUntil([&] { return !pointer()->gameObject().activeSelf(); }, 60));
            EXPECT_TRUE(stepUntil([&] { return pointer()->gameObject().activeSelf(); }, 60));
            break;
        }
        }
        TearDown();
    }
}

TEST_F(TutorialPointerTest, NoPointerWhileAWindowIsOpenOrTheMovesAreSpent) {
    startLevel();
    level()->stopPointerCoroutine();
    hud()->showHardLevel();
    step();
    ASSERT_NE(hud()->State(), GameUI::WindowState::None);
    level()->startPointerCoroutine();
    EXPECT_FALSE(level()->PointerCoroutine().running());
    TearDown();

    SetUp();
    SpecialMode::Inst().create("gfx/test_one").enableTutorial(true).moveRestriction(1).flush();
    startLevel();
    EXPECT_TRUE(level()->PointerCoroutine().running());
    level()->stopPointerCoroutine();
    SpecialMode::Inst().Current()->setMovesLeft(0);
    level()->startPointerCoroutine();
    EXPECT_FALSE(level()->PointerCoroutine().running());
}

TEST_F(TutorialPointerTest, PromoHandReplacesThePointerAndPressesWithTheFinger) {
    startLevel();
    ASSERT_TRUE(waitForState(PointerScript::State::Unpressed));
    level()->showHand(2);
    step();
    PromohandScript* hand = level()->HandCursor();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(pointer(), nullptr);
    EXPECT_EQ(&hand->transform().parent()->gameObject(),
              &level()->BackPlaneCollider()->gameObject());
    for (int i = 0; i < PromohandScript::HAND_COUNT; ++i)
        EXPECT_EQ(hand->HandObject(i)->activeSelf(), i == 1) << i;

    const Vec3 cell = cellCentre(1, 1);
    touch(TouchPhase::Began, screenOf(cell));
    EXPECT_TRUE(hand->Hand()->getBool("pressed"));
    // The hand follows the finger over the board: it sits on the back plane, under the finger,
    // also when the set-up has turned the plane.
    for (float turn : {0.0f, 30.0f}) {
        level()->BackPlaneCollider()->transform().setLocalRotation(
            engine::Quat::euler(0.0f, 0.0f, turn));
        touch(TouchPhase::Moved, screenOf(cell));
        const engine::Vec3 seen =
            level()->Camera()->worldToScreenPoint(hand->transform().position());
        const engine::Vec2 finger = screenOf(cell);
        EXPECT_NEAR(seen.x, finger.x, 1.0f) << turn;
        EXPECT_NEAR(seen.y, finger.y, 1.0f) << turn;
    }
    touch(TouchPhase::Ended, screenOf(cell));
    EXPECT_FALSE(hand->Hand()->getBool("pressed"));
    // While the hand exists the pointer never comes back.
    step(30);
    EXPECT_EQ(pointer(), nullptr);

    level()->showHand(0);
    EXPECT_FALSE(hand->gameObject().activeSelf());
}
