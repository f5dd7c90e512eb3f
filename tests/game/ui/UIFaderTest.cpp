// The fader's state machine from its template: the cover it is created with, showing and
// hiding, the alpha it reports, and taps on it.
#include "UiFrameworkFixture.h"

#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "game/ui/UIFaderScript.h"

using State = UIFaderScript::FaderState;

namespace {

// Two alphas are compared throughout: Alpha() is the fader's own progress from 0 to 1, while
// shown() reads what the image draws, which is that progress times MaxAlpha during a fade.
class UIFaderTest : public UiFrameworkTest {
  protected:
    UIFaderScript& fader(const char* path = "ui/ui_fader_pref") {
        engine::GameObject* o = engine::instantiate(path, &mCanvas->transform());
        EXPECT_NE(o, nullptr);
        return *o->getComponent<UIFaderScript>();
    }
    static float shown(const UIFaderScript& f) { return f.image()->color().a; }
};

TEST_F(UIFaderTest, ASceneOpensCoveredInTheBackColourThatFadesOverASecond) {
    UIFaderScript& f = fader();
    ASSERT_NE(f.image(), nullptr);
    const engine::Color back = PlatformHelper::BackColor();
    EXPECT_EQ(f.image()->color(), back);
    EXPECT_EQ(f.State(), State::Hiding);
    // At one unit of alpha per second, thirty frames leave half the cover. The 61st frame leaves
    // room for rounding in the sum of sixtieths.
    frames(30);
    EXPECT_NEAR(shown(f), 0.5f, 0.02f);
    frames(31);
    EXPECT_EQ(f.State(), State::Hidden);
    EXPECT_FALSE(f.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.Alpha(), 0.0f);
}

TEST_F(UIFaderTest, WithoutHideOnStartItStartsHiddenAndOff) {
    engine::Resources::setMemory("ui/quiet_fader", R"(
        <object name="f" rect="true"><component type="Image" /><component type="Button" />
          <component type="UIFaderScript" HideOnStart="false" InitAlpha="0.3" /></object>)");
    UIFaderScript& f = fader("ui/quiet_fader");
    // No frame is stepped: the state, the switched-off object and the image's alpha are all
    // settled on creation.
    EXPECT_EQ(f.State(), State::Hidden);
    EXPECT_FALSE(f.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(shown(f), 0.3f);
}

TEST_F(UIFaderTest, ShowingDimsToMaxAlphaAndHidingJumpsToFullFirst) {
    UIFaderScript& f = fader();
    // Seventy frames let the opening cover finish, so the show starts from a hidden, inactive
    // object.
    frames(70);
    int clicks = 0;
    f.startShowing([&] { ++clicks; }, 0.0f, 0.5f, 4.0f);
    EXPECT_TRUE(f.gameObject().activeSelf());
    EXPECT_EQ(f.State(), State::Showing);
    EXPECT_FLOAT_EQ(shown(f), 0.0f);
    // At speed 4 the fade takes fifteen frames, and the sixteenth is spare.
    frames(16);
    EXPECT_EQ(f.State(), State::Shown);
    EXPECT_FLOAT_EQ(f.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(shown(f), 0.5f);

    tap({270, 480});
    EXPECT_EQ(clicks, 1);

    f.startShowing(nullptr, 0.0f, 0.5f, 4.0f);
    // Five frames reach a third of the fade, so the image draws about 0.17 when hiding makes it
    // jump to 0.5.
    frames(5);
    f.startHiding();
    EXPECT_EQ(f.State(), State::Hiding);
    EXPECT_FLOAT_EQ(f.Alpha(), 1.0f) << "from full alpha, whatever was shown";
    EXPECT_FLOAT_EQ(shown(f), 0.5f);
    f.handleFaderClick(); // no callback: nothing
    EXPECT_EQ(clicks, 1);
    frames(16);
    EXPECT_EQ(f.State(), State::Hidden);
    EXPECT_FLOAT_EQ(f.Alpha(), 0.0f);
}

TEST_F(UIFaderTest, ShortFormsReuseTheLastMaxAlphaAndHidingKeepsTheCallback) {
    UIFaderScript& f = fader();
    int clicks = 0;
    f.startShowing([&] { ++clicks; }, 0.2f, 0.8f, 2.0f);
    // No frame has passed since the show began at 0.2, yet hiding starts at full progress: 1 * 0.8
    // = 0.8.
    f.startHiding();
    EXPECT_FLOAT_EQ(f.MaxAlpha(), 0.8f);
    EXPECT_FLOAT_EQ(shown(f), 0.8f);
    f.handleFaderClick();
    EXPECT_EQ(clicks, 1);

    // Only the maximum alpha carries over; the speed goes back to its default of 4 from the 2 used
    // above.
    f.startShowing(nullptr);
    EXPECT_FLOAT_EQ(f.MaxAlpha(), 0.8f);
    EXPECT_FLOAT_EQ(f.Speed(), 4.0f);
    f.handleFaderClick();
    EXPECT_EQ(clicks, 1) << "none clears the callback";

    // The show has just begun at 0 and no frame has run, so the colour changes while the alpha
    // stays 0.
    f.setColor(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(f.image()->color(), engine::Color(0.1f, 0.2f, 0.3f, 0.0f));
}

} // namespace
