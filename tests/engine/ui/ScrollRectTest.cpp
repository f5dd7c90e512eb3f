// The scroll view driven by real touches: drags move the content, a drag that starts on a
// button takes over from it, the glide after release slows to a stop, and content pulled past
// an edge springs back (elastic) or never leaves (clamped).
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

using namespace engine;
using uitest::UiTest;

namespace {

class ScrollTest : public UiTest {
  protected:
    // A 300x300 view at the screen's centre over a column of `contentHeight`, top-aligned.
    void build(float contentHeight, ScrollRect::MovementType type) {
        auto* view = element("scroll", {270, 480}, {300, 300});
        view->addComponent<Image>();
        view->addComponent<RectMask2D>();
        auto* c = GameObject::create("content", &view->transform(), true);
        content = c->rectTransform();
        content->setAnchorMin({0, 1});
        content->setAnchorMax({1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, contentHeight});
        content->setAnchoredPosition({0, 0});
        scroll = &view->addComponent<ScrollRect>();
        scroll->setContent(content);
        scroll->setAxes(false, true);
        scroll->setMovementType(type);
        frames(1);
    }
    float y() const { return content->anchoredPosition().y; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, DragMovesContentAndTakesTheTapFromAButtonInside) {
    build(900, ScrollRect::MovementType::Elastic);
    // An item near the top of the list: on screen at (270, 530) while the list is at its top.
    auto* item = element("item", &content->gameObject(), {150, -100}, {200, 80});
    item->rectTransform()->setAnchorMin({0, 1});
    item->rectTransform()->setAnchorMax({0, 1});
    item->addComponent<Image>();
    auto& button = item->addComponent<Button>();
    int clicks = 0;
    auto c = button.onClick().subscribe([&] { ++clicks; });
    frames(1);
    ASSERT_EQ(EventSystem::raycastTop({270, 530}), item);
    // Ten frames of 10 pixels up, starting on the button: the drag begins at the first move
    // (the 10 pixel threshold) and follows the finger from there.
    touch(TouchPhase::Began, {270, 530});
    EXPECT_TRUE(button.isPressed());
    for (int i = 1; i <= 10; ++i)
        touch(TouchPhase::Moved, {270, 530.0f + 10.0f * i});
    EXPECT_FALSE(button.isPressed());
    EXPECT_NEAR(y(), 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f); // the horizontal axis is off
    touch(TouchPhase::Ended, {270, 630});
    EXPECT_EQ(clicks, 0);

    // A tap without movement still reaches the button, wherever the list now is.
    scroll->stopMovement();
    frames(1);
    tap({270, 530 + y()});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, GlideAfterReleaseSlowsDownAndStops) {
    build(5000, ScrollRect::MovementType::Elastic);
    drag({270, 360}, {270, 600}, 6);
    const float atRelease = y();
    const float v0 = scroll->velocity().y;
    ASSERT_GT(v0, 100.0f);
    float last = atRelease, lastStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float step = y() - last;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, lastStep + 1e-3f);
        last = y();
        lastStep = step;
    }
    // The deceleration rate is the share of speed left after a second.
    frames(30);
    EXPECT_NEAR(scroll->velocity().y, v0 * std::pow(scroll->decelerationRate(), 1.0f), v0 * 0.05f);
    frames(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float stopped = y();
    frames(10);
    EXPECT_EQ(y(), stopped);

    // A touch stops the glide at once.
    drag({270, 360}, {270, 600}, 6);
    touch(TouchPhase::Began, {270, 480});
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    touch(TouchPhase::Ended, {270, 480});
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndClampedNeverLeaves) {
    build(900, ScrollRect::MovementType::Elastic);
    // Pull down 150 past the top: the content follows less and less (rubber band).
    touch(TouchPhase::Began, {270, 480});
    touch(TouchPhase::Moved, {270, 470});
    for (int i = 1; i <= 5; ++i)
        touch(TouchPhase::Moved, {270, 470.0f - 30.0f * i});
    EXPECT_LT(y(), 0.0f);
    EXPECT_GT(y(), -150.0f);
    EXPECT_NEAR(y(), -ScrollRect::rubberDelta(150.0f, 300.0f), 0.5f);
    touch(TouchPhase::Ended, {270, 320});
    frames(90);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);

    TearDown();
    UiTest::SetUp();
    build(900, ScrollRect::MovementType::Clamped);
    drag({270, 480}, {270, 300}, 6);
    EXPECT_EQ(y(), 0.0f);
    drag({270, 340}, {270, 1000}, 6); // far past the bottom end
    frames(60);
    EXPECT_NEAR(y(), 600.0f, 0.01f);
}

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    build(900, ScrollRect::MovementType::Elastic);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f); // showing the top
    scroll->setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(y(), 600.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 300.0f, 0.01f);
    Vec2 seen;
    auto c = scroll->onValueChanged().subscribe([&](Vec2 p) { seen = p; });
    scroll->setVerticalNormalizedPosition(0.25f);
    frames(1);
    EXPECT_NEAR(seen.y, 0.25f, 1e-4f);
    frames(30);
    EXPECT_NEAR(y(), 450.0f, 0.01f); // inside the bounds: nothing pulls it anywhere
}

TEST_F(ScrollTest, ContentShorterThanTheViewStaysPinnedAndAnswersSafely) {
    build(100, ScrollRect::MovementType::Elastic);
    drag({270, 480}, {270, 600}, 6);
    frames(90);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
    EXPECT_TRUE(std::isfinite(scroll->verticalNormalizedPosition()));
    // A collapsed view (a minimized window's layout) divides by nothing.
    scroll->gameObject().rectTransform()->setSizeDelta({0, 0});
    content->setSizeDelta({0, 0});
    frames(5);
    const Vec2 n = scroll->normalizedPosition();
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));
    EXPECT_TRUE(std::isfinite(y()));
    EXPECT_EQ(ScrollRect::rubberDelta(50.0f, 0.0f), 0.0f);
}

} // namespace
