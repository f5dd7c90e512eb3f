// The publisher's cross-promotion square in the real level scene: it comes with the third
// reward of a session beside the finished picture, is never drawn over the picture while the
// camera flies out, and is gone when the next level starts.
#include "game/level/PromoSquare.h"
#include "engine/core/RectTransform.h"
#include "game/level/GameScriptFixture.h"
#include "sdk/core/OverlayCanvas.h"
#include "sdk/publisher/SimulatedCrossPromotion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

engine::GameObject* shownSquare() {
    engine::GameObject* root = sdk::OverlayCanvas::existingRoot();
    engine::GameObject* square =
        root ? root->find(sdk::SimulatedCrossPromotion::SQUARE_NAME) : nullptr;
    return square && !square->destroyPending() ? square : nullptr;
}

} // namespace

class PromoSquareTest : public GameScriptFixture {
  protected:
    // The pictures of every board on the screen, without any margin: what the square must
    // never cover.
    engine::Rect pictureOnScreen() const {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& b : level()->Tessellations()) {
            const engine::Vec2 c = b->Center(), half = b->PictureBounds() * 0.5f;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const engine::Vec2 p =
                        screenOf(engine::Vec3(c.x + sx * half.x, c.y + sy * half.y, 0.0f));
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

TEST_F(PromoSquareTest, ThirdRewardShowsTheSquareBesideThePictureAndTheNextLevelTakesItAway) {
    for (const Phone& phone : PHONES) {
        SCOPED_TRACE(phone.name);
        SetUp();
        sdk::ServiceSettings::CrossPromo settings;
        auto promo = std::make_shared<sdk::SimulatedCrossPromotion>(settings);
        sdk::Services::setCrossPromotion(promo);
        engine::Screen::setSize(phone.width, phone.height);
        Game::fetchSquare();
        step(2);
        ASSERT_TRUE(promo->squareFetched());
        // The third level of the session shows the square with its reward.
        Game::LocalSessionLevelCounter = 2;

        engine::SceneManager::loadScene("main3d");
        ASSERT_TRUE(stepUntil([this] { return board() && !level()->TouchLocked(); }));
        level()->cheatComplete();
        bool shown = false;
        for (int frame = 0; frame < 600 && !shown; ++frame) {
            step();
            if (engine::GameObject* square = shownSquare()) {
                shown = true;
                const engine::Rect at = PromoSquare::screenRect(*square->rectTransform());
                EXPECT_FALSE(PromoSquare::overlaps(at, pictureOnScreen()))
                    << "square at " << at.x << "," << at.y << " " << at.width << "x" << at.height;
            }
        }
        ASSERT_TRUE(shown);
        // While the reward window stays up the picture stays clear.
        for (int frame = 0; frame < 120; ++frame) {
            step();
            engine::GameObject* square = shownSquare();
            ASSERT_NE(square, nullptr);
            EXPECT_FALSE(PromoSquare::overlaps(PromoSquare::screenRect(*square->rectTransform()),
                                               pictureOnScreen()));
        }
        ASSERT_NE(shownSquare(), nullptr);

        // The next level: the square would cover its tiles.
        engine::SceneManager::loadScene("main3d");
        step(2);
        EXPECT_EQ(shownSquare(), nullptr);
        TearDown();
    }
}
