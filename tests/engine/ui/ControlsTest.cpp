// Sliders and toggles: values from the pointer, whole numbers, and what they report.
#include "UiFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Each test starts with the value events already subscribed, so `reported` holds what the slider
// announced and value() what it holds; the tests compare the two.
class SliderTest : public UiTest {
  protected:
    // A 400-wide track from x 70 to 470 with a fill and a handle, range 0..10.
    void SetUp() override {
        UiTest::SetUp();
        auto* o = element("slider", {270, 480}, {400, 40});
        o->addComponent<Image>();
        auto* fill = GameObject::create("fill", &o->transform(), true);
        fill->addComponent<Image>();
        auto* handle = GameObject::create("handle", &o->transform(), true);
        // The zero height delta makes the handle as tall as its anchor span, which the slider sets
        // to the full track height.
        handle->rectTransform()->setSizeDelta({40, 0});
        slider = &o->addComponent<Slider>();
        slider->setRange(0, 10);
        slider->setFillRect(fill->rectTransform());
        slider->setHandleRect(handle->rectTransform());
        // Subscribing after setRange keeps anything the setup might report out of the list.
        connection = slider->onValueChanged().subscribe([this](float v) { reported.push_back(v); });
        frames(1);
    }
    Slider* slider = nullptr;
    Connection connection;
    std::vector<float> reported;
};

TEST_F(SliderTest, WholeNumbersSnapAndOnlyChangesAreReported) {
    slider->setWholeNumbers(true);
    struct Case {
        float set, expected;
    };
    // Clamping and rounding both apply: 2.6 gives 3, -4 stops at 0, 99 at 10, and the tie 7.5 goes
    // up to 8.
    for (Case c : {Case{2.6f, 3.0f}, {3.2f, 3.0f}, {-4.0f, 0.0f}, {99.0f, 10.0f}, {7.5f, 8.0f}}) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << "set " << c.set;
    }
    // 3.2 rounded to the 3 already held: no report.
    EXPECT_EQ(reported, (std::vector<float>{3.0f, 0.0f, 10.0f, 8.0f}));
    // The silent setter still changes the value, but the list stays at four entries.
    slider->setValueWithoutNotify(1.0f);
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, PointerPicksTheValueAndVisualsFollow) {
    slider->setWholeNumbers(true);
    touch(TouchPhase::Began, {70 + 400 * 0.42f, 480}); // 4.2 -> 4
    EXPECT_EQ(slider->value(), 4.0f);
    touch(TouchPhase::Moved, {70 + 400 * 0.9f, 480});
    touch(TouchPhase::Moved, {1000, 480}); // past the end: the maximum
    EXPECT_EQ(slider->value(), 10.0f);
    touch(TouchPhase::Ended, {1000, 480});
    slider->setValue(5.0f);
    // 5 in 0..10 is 0.5 of the track. The fill moves only its right anchor, while both handle
    // anchors meet at 0.5, so the handle keeps its own width.
    EXPECT_EQ(slider->fillRect()->anchorMax(), Vec2(0.5f, 1.0f));
    EXPECT_EQ(slider->handleRect()->anchorMin(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(slider->handleRect()->anchorMax(), Vec2(0.5f, 1.0f));
}

TEST_F(SliderTest, EmptyRangeAndCollapsedTrackAreHarmless) {
    // The empty range pulls the value to 5, and its normalized form must be 0 instead of the
    // result of 0/0.
    slider->setRange(5, 5);
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(slider->normalizedValue(), 0.0f);
    slider->setRange(0, 10);
    slider->setValue(6.0f);
    // A track without width can't turn a pointer position into a value, so 6 has to survive the
    // tap.
    slider->gameObject().rectTransform()->setSizeDelta({0, 0});
    tap({270, 480});
    EXPECT_EQ(slider->value(), 6.0f);
}

TEST_F(UiTest, ToggleFlipsOnTapAndShowsItsGraphic) {
    auto* o = element("toggle", {270, 480}, {120, 68});
    o->addComponent<Image>();
    auto* check = GameObject::create("on", &o->transform(), true);
    auto& graphic = check->addComponent<Image>();
    auto& toggle = o->addComponent<Toggle>();
    toggle.setGraphic(&graphic);
    std::vector<bool> seen;
    auto c = toggle.onValueChanged().subscribe([&](bool on) { seen.push_back(on); });
    frames(1);
    EXPECT_TRUE(toggle.isOn());
    tap({270, 480});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(graphic.enabled());
    tap({270, 480});
    EXPECT_TRUE(graphic.enabled());
    // Setting it silently hides the graphic as a tap would, yet adds no third entry to `seen`.
    toggle.setIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(graphic.enabled());
}

} // namespace
