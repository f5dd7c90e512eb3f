// The level HUD's layout on phones of two shapes: with every control of the HUD and of the
// reward window shown, none lies under the ad banner, and none covers the board in play.
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/PromoSquare.h"
#include "game/level/hud/RewardWindow.h"
#include "game/ui/UIShowHide.h"
#include "sdk/core/OverlayCanvas.h"
#include "sdk/publisher/SimulatedPublisherAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

engine::Rect rectOf(const engine::GameObject& object) {
    return PromoSquare::screenRect(*object.rectTransform());
}

std::string describe(const engine::Rect& r) {
    return engine::logLine(r.x, ",", r.y, " ", r.width, "x", r.height);
}

} // namespace

class HudLayoutTest : public GameScriptFixture {
  protected:
    // No shown button under `root` lies under the banner.
    static void expectClearOfBanner(const engine::GameObject& root, const engine::Rect& banner) {
        int checked = 0;
        for (engine::Button* button : root.getComponentsInChildren<engine::Button>()) {
            const engine::Rect at = rectOf(button->gameObject());
            EXPECT_FALSE(PromoSquare::overlaps(at, banner))
                << button->gameObject().name() << " at " << describe(at) << ", banner "
                << describe(banner);
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
};

TEST_F(HudLayoutTest, NoControlLiesUnderTheBannerOrOnTheBoardOnAStandardOrATallPhone) {
    for (const Phone& phone : PHONES) {
        SCOPED_TRACE(phone.name);
        SetUp();
        engine::Screen::setSize(phone.width, phone.height);
        sdk::Services::setPublisherAds(
            std::make_shared<sdk::SimulatedPublisherAds>(sdk::ServiceSettings::PublisherAds{}));
        sdk::Services::publisherAds().showBanner();
        engine::GameObject* overlays = sdk::OverlayCanvas::existingRoot();
        engine::GameObject* bannerObject =
            overlays ? overlays->find(sdk::SimulatedPublisherAds::BANNER_NAME) : nullptr;
        ASSERT_NE(bannerObject, nullptr);

        engine::SceneManager::loadScene("main3d");
        ASSERT_TRUE(stepUntil([this] { return board() && !level()->TouchLocked(); }));
        // Everything the HUD shows during play, in its place.
        for (UIShowHide* control : {hud()->SkipButton(), hud()->HomeButton()}) {
            ASSERT_NE(control, nullptr);
            control->show(true);
        }
        stepSeconds(2.0f);
        const engine::Rect banner = rectOf(*bannerObject);
        ASSERT_GT(banner.height, 0.0f);
        expectClearOfBanner(hud()->Canvas()->gameObject(), banner);

        // The controls of play take no touch from the board.
        const engine::Vec2 c = board()->Center(), half = board()->PictureBounds() * 0.5f;
        const engine::Vec2 low = screenOf(engine::Vec3(c.x - half.x, c.y - half.y, 0.0f));
        const engine::Vec2 high = screenOf(engine::Vec3(c.x + half.x, c.y + half.y, 0.0f));
        const engine::Rect tiles(low.x, low.y, high.x - low.x, high.y - low.y);
        for (UIShowHide* control : {hud()->SkipButton(), hud()->HomeButton()}) {
            const engine::Rect at = rectOf(control->gameObject());
            EXPECT_FALSE(PromoSquare::overlaps(at, tiles))
                << control->gameObject().name() << " at " << describe(at) << ", board "
                << describe(tiles);
        }

        // The reward window's buttons, once they have all appeared.
        level()->cheatComplete();
        ASSERT_TRUE(
            stepUntil([this] { return hud()->State() == GameUI::WindowState::Reward; }, 900));
        stepSeconds(3.0f);
        engine::GameObject* window =
            hud()->CurrentWindow() ? hud()->CurrentWindow()->CurrentPanel() : nullptr;
        ASSERT_NE(window, nullptr);
        expectClearOfBanner(*window, banner);
        TearDown();
    }
}
