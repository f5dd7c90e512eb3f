// HUD elements that slide in and out: where the hidden position lies, when a show call acts,
// how a call during a slide restarts it, and the idle motions.
#include "UiFrameworkFixture.h"

#include "game/ui/UIShowHide.h"

#include <cmath>

using engine::GameObject;
using engine::Vec2;

namespace {

// Settings are written right after the component is added and before the first frame, since the
// element works out its start and hidden positions by the end of that frame. A test that needs
// other settings has to make them before its first frames() call.
class ShowHideTest : public UiFrameworkTest {
  protected:
    // A 100x40 element centred at (200, 300) on the 540x960 screen.
    UIShowHide& hud(Vec2 offset, bool recalc = true,
                    UIShowHide::ShowMode mode = UIShowHide::ShowMode::Normal) {
        GameObject* o = element("hud", mCanvas, {200, 300}, {100, 40});
        auto& s = o->addComponent<UIShowHide>();
        s.HideOffset = offset;
        s.RecalcHidePosition = recalc;
        s.FlowMode = mode;
        return s;
    }
    // World position, which matches canvas units here because the 540x960 canvas fills a screen of
    // the same size.
    static Vec2 at(const UIShowHide& s) { return s.transform().position().xy(); }
};

TEST_F(ShowHideTest, HiddenPositionLiesBeyondTheEdgeTheOffsetPointsTo) {
    struct Case {
        Vec2 offset;
        bool recalc;
        Vec2 hidden;
    };
    // With recalculation only the sign of the offset counts: the hidden centre lies two element
    // sizes past the edge, so {3, -2} gives x = 540 + 200 = 740 and y = -80. Without it the offset
    // is simply added, 300 + 30 = 330.
    const Case cases[] = {
        {{0, 1}, true, {200, 2 * 40 + 960}},
        {{0, -1}, true, {200, -2 * 40}},
        {{1, 0}, true, {2 * 100 + 540, 300}},
        {{-1, 0}, true, {-2 * 100, 300}},
        {{3, -2}, true, {2 * 100 + 540, -2 * 40}},
        {{0.005f, -0.005f}, true, {200.005f, 299.995f}}, // within the dead band: plain offset
        {{0, 30}, false, {200, 330}},
    };
    for (const Case& c : cases) {
        UIShowHide& s = hud(c.offset, c.recalc);
        frames(1);
        EXPECT_EQ(s.InitPosition, Vec2(200, 300));
        EXPECT_NEAR(s.HidePosition.x, c.hidden.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(s.HidePosition.y, c.hidden.y, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(s.FlowPosition, s.InitPosition);
        EXPECT_EQ(at(s), s.HidePosition) << "every element starts hidden";
        GameObject::destroy(&s.gameObject());
        frames(1);
    }
}

TEST_F(ShowHideTest, ShowActsOnlyOnAChangeAndOnlyMovesActiveElements) {
    UIShowHide& s = hud({0, -1});
    s.Visible = true; // as a template may store it
    frames(1);
    s.show(true);
    frames(30);
    EXPECT_EQ(at(s), s.HidePosition) << "already 'visible': stays off-screen";

    // The flag has to change before a show can act, so it is lowered first. Thirty frames are half
    // a second, twice the length of a slide.
    s.show(false);
    s.show(true);
    frames(30);
    EXPECT_EQ(at(s), Vec2(200, 300));
    EXPECT_FALSE(s.Sliding());

    s.gameObject().setActive(false);
    s.show(false);
    EXPECT_FALSE(s.Visible);
    s.gameObject().setActive(true);
    frames(30);
    EXPECT_EQ(at(s), Vec2(200, 300)) << "an inactive element only records the flag";
}

TEST_F(ShowHideTest, SlideTakesAQuarterSecondAndACallDuringItRestartsFromTheSnap) {
    UIShowHide& s = hud({0, -1});
    frames(1);
    s.show(true);
    frames(2); // the snap to the hidden position, then the start
    // The second frame covers 4 / 60 of the way from -80 to 300, about 25 units, which puts the
    // element near y = -54.7.
    EXPECT_NEAR(at(s).y, s.HidePosition.y + (300 - s.HidePosition.y) * 4 / 60.0f, 1e-3f);
    frames(8);
    ASSERT_TRUE(s.Sliding());
    ASSERT_GT(at(s).y, s.HidePosition.y + 1);

    s.show(false);
    frames(1);
    EXPECT_EQ(at(s), s.InitPosition) << "hiding starts from the start position";
    s.show(true);
    frames(1);
    EXPECT_EQ(at(s), s.HidePosition) << "showing starts from the hidden position";
    // Fifteen steps of 4 / 60 make up the whole slide; the sixteenth covers a float sum that ends
    // just short of 1. Sliding() may still be true on arrival, so it is read a frame later.
    frames(16);
    EXPECT_EQ(at(s), s.InitPosition);
    frames(1);
    EXPECT_FALSE(s.Sliding());
}

TEST_F(ShowHideTest, VerticalFlowBobsAroundTheStartAndComesBackToWhereItStopped) {
    const float dt = 0.125f; // half a slide, and a quarter of a bob, per frame
    UIShowHide& s = hud({0, -1}, true, UIShowHide::ShowMode::VerticalFlow);
    frames(1, dt);
    s.show(true);
    frames(3, dt); // snap, half-way, arrived
    EXPECT_EQ(at(s), Vec2(200, 300));
    EXPECT_FALSE(s.Flowing());
    // A quarter period of 0.125 s means a bob lasts 0.5 s, and its lowest point is 10 units below
    // the start.
    frames(1, dt); // the bob starts: a quarter period down
    EXPECT_TRUE(s.Flowing());
    EXPECT_NEAR(at(s).y, 290.0f, 1e-3f);
    EXPECT_FLOAT_EQ(at(s).x, 200.0f);

    s.show(false);
    EXPECT_FALSE(s.Flowing());
    frames(3, dt);
    EXPECT_EQ(at(s), s.HidePosition);
    s.show(true);
    frames(3, dt);
    EXPECT_NEAR(at(s).y, 290.0f, 1e-3f) << "back to where the last bob stopped";
    // Two frames are half a period, where a bob around 300 is back at 300. One centred on the
    // stopping point would read 290, and one that resumed its old phase would read 310.
    frames(2, dt);
    EXPECT_NEAR(at(s).y, 300.0f, 1e-3f) << "bobbing around the start position again";
}

TEST_F(ShowHideTest, ScaleFlowPulsesTheScaleAndKeepsItsDepth) {
    const float dt = 0.125f;
    UIShowHide& s = hud({1, 0}, true, UIShowHide::ShowMode::ScaleFlow);
    s.transform().setLocalScale({1, 1, 3});
    frames(1, dt);
    s.show(true);
    // Snap, half-way, arrived, then the first pulse step: an eighth of a turn, so the scale is 1 +
    // 0.15 * 0.707 = 1.106. Only x and y may change.
    frames(4, dt);
    const engine::Vec3 scale = s.transform().localScale();
    EXPECT_NEAR(scale.x, 1.0f + 0.15f * std::sin(engine::PI * 0.25f), 1e-4f);
    EXPECT_FLOAT_EQ(scale.y, scale.x);
    EXPECT_FLOAT_EQ(scale.z, 3.0f);
    EXPECT_EQ(at(s), Vec2(200, 300)) << "a pulsing element stays in place";
}

} // namespace
