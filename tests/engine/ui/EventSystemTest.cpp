// Hit testing and tap delivery: what is under a finger, which element takes the tap, and the
// button's click and tint through the real touch path.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using uitest::UiTest;

namespace {

class HitTest : public UiTest {
  public:
    // Two overlapping images; "top" is the later sibling, so it is drawn above "bottom".
    void SetUp() override {
        UiTest::SetUp();
        bottom = element("bottom", {270, 480}, {200, 200});
        bottom->addComponent<Image>();
        top = element("top", {270, 480}, {100, 100});
        top->addComponent<Image>();
    }
    GameObject* bottom = nullptr;
    GameObject* top = nullptr;
};

TEST_F(HitTest, TopmostFirstAndWhatLetsTouchesThrough) {
    struct Case {
        const char* name;
        std::function<void(HitTest&)> change;
        const char* expected; // object hit at the centre, "" for none
    };
    const std::vector<Case> cases{
        {"later sibling is on top", [](HitTest&) {}, "top"},
        {"inactive object is skipped", [](HitTest& t) { t.top->setActive(false); }, "bottom"},
        {"disabled graphic is skipped",
         [](HitTest& t) { t.top->getComponent<Image>()->setEnabled(false); }, "bottom"},
        {"raycastTarget false lets it through",
         [](HitTest& t) { t.top->getComponent<Image>()->setRaycastTarget(false); }, "bottom"},
        {"group that does not block lets its branch through",
         [](HitTest& t) { t.top->addComponent<CanvasGroup>().setBlocksRaycasts(false); }, "bottom"},
        {"non-interactable group still blocks",
         [](HitTest& t) { t.top->addComponent<CanvasGroup>().setInteractable(false); }, "top"},
        {"reordered siblings swap", [](HitTest& t) { t.top->transform().setAsFirstSibling(); },
         "bottom"},
        {"inactive canvas hits nothing", [](HitTest& t) { t.mCanvasObject->setActive(false); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.change(*this);
        GameObject* hit = EventSystem::raycastTop({270, 480});
        EXPECT_EQ(hit ? hit->name() : std::string(), c.expected);
    }
}

TEST_F(HitTest, HigherSortingCanvasWinsAndMissesAnswerNothing) {
    auto* overlay = GameObject::create("overlay", nullptr, true);
    overlay->addComponent<Canvas>().setSortingOrder(5);
    element("cover", overlay, {270, 480}, {50, 50})->addComponent<Image>();
    auto hits = EventSystem::raycastAll({270, 480});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "cover");
    EXPECT_EQ(hits[1].gameObject->name(), "top");
    EXPECT_EQ(hits[2].gameObject->name(), "bottom");
    EXPECT_EQ(EventSystem::raycastTop({10, 10}), nullptr);
}

TEST_F(HitTest, PointerOverUiFollowsTheFingerAndAnswersOnTheFrameItLifts) {
    touch(TouchPhase::Began, {270, 480}, 3);
    EXPECT_TRUE(EventSystem::isPointerOverUI(3));
    EXPECT_FALSE(EventSystem::isPointerOverUI(4)); // no such finger
    touch(TouchPhase::Moved, {20, 20}, 3);
    EXPECT_FALSE(EventSystem::isPointerOverUI(3));
    EXPECT_FALSE(EventSystem::isPointerOverGameObject());
    touch(TouchPhase::Moved, {260, 470}, 3);
    touch(TouchPhase::Ended, {260, 470}, 3);
    EXPECT_TRUE(EventSystem::isPointerOverUI(3));
    frames(1);
    EXPECT_FALSE(EventSystem::isPointerOverUI(3));
}

class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* o = element("button", {270, 480}, {200, 80});
        image = &o->addComponent<Image>();
        button = &o->addComponent<Button>();
        Selectable::ColorBlock colors;
        colors.fadeDuration = 0.0f; // tints change at once, so each frame shows its state
        button->setColors(colors);
        // The label is a child without a handler: a tap on it belongs to the button.
        element("label", o, {100, 40}, {150, 40})->addComponent<Image>();
        connection = button->onClick().subscribe([this] { ++clicks; });
        frames(1);
    }
    Image* image = nullptr;
    Button* button = nullptr;
    Connection connection;
    int clicks = 0;
};

TEST_F(ButtonTest, TapClicksOnceAndTintsWhilePressed) {
    const Selectable::ColorBlock colors = button->colors();
    EXPECT_EQ(image->tint(), colors.normal);
    touch(TouchPhase::Began, {270, 480});
    EXPECT_EQ(image->tint(), colors.pressed);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button->gameObject());
    EXPECT_EQ(clicks, 0);
    touch(TouchPhase::Ended, {270, 480});
    EXPECT_EQ(clicks, 1);
    frames(1);
    EXPECT_EQ(image->tint(), colors.normal);
    // The tint never touches the colour that fades and alpha animations own.
    EXPECT_EQ(image->color(), Color::white());
}

TEST_F(ButtonTest, NoClickWhenReleasedElsewhereOrCanceledOrDisabled) {
    // Slide off and lift: the press is lost, and the button looks normal while off it.
    touch(TouchPhase::Began, {270, 480});
    touch(TouchPhase::Moved, {270, 700});
    EXPECT_EQ(image->tint(), button->colors().normal);
    touch(TouchPhase::Ended, {270, 700});
    // A canceled touch (a system gesture) never clicks.
    touch(TouchPhase::Began, {270, 480});
    touch(TouchPhase::Canceled, {270, 480});
    EXPECT_EQ(clicks, 0);

    button->setInteractable(false);
    frames(1);
    EXPECT_EQ(image->tint(), button->colors().disabled);
    tap({270, 480});
    button->press();
    EXPECT_EQ(clicks, 0);

    // A non-interactable group above disables the button the same way.
    button->setInteractable(true);
    mCanvasObject->addComponent<CanvasGroup>().setInteractable(false);
    tap({270, 480});
    frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->tint(), button->colors().disabled);
}

TEST_F(ButtonTest, HoveringMouseHighlightsAndAPressUnderItStillShowsPressed) {
    Input::setMousePresent(true);
    Input::reportMouseMove({270, 480});
    frames(1);
    EXPECT_EQ(image->tint(), button->colors().highlighted);
    touch(TouchPhase::Began, {270, 480});
    EXPECT_EQ(image->tint(), button->colors().pressed);
    touch(TouchPhase::Ended, {270, 480});
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint(), button->colors().highlighted);
    Input::reportMouseMove({20, 20});
    frames(1);
    EXPECT_EQ(image->tint(), button->colors().normal);
}

TEST_F(ButtonTest, TwoFingersPressIndependently) {
    touch(TouchPhase::Began, {270, 480}, 1);
    touch(TouchPhase::Began, {50, 50}, 2);
    touch(TouchPhase::Ended, {50, 50}, 2);
    EXPECT_EQ(clicks, 0);
    touch(TouchPhase::Ended, {270, 480}, 1);
    EXPECT_EQ(clicks, 1);
}

} // namespace
