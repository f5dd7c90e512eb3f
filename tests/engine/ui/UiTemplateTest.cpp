// The interface components as templates write them: every field name reaches its component,
// references resolve to components, and bad values are logged without losing the rest.
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Loads two templates from memory through instantiate() and reads the results back from the
// components' getters. The first sets fields on nested objects and must leave no "unknown" in the
// log; the second mixes bad values with a good one. The template has to be registered and the log
// capture opened before instantiate(), which reads the fields and reports the bad ones. Both trees
// hang under the canvas that the fixture builds afresh for each test. Reference paths start below
// the template's root, so ok_button names its own child as "ok_button/face".
const char* PANEL = R"(<object name="panel" rect="true">
  <rect size="400,600"/>
  <component type="Image" color="#ff000080" type="sliced" fillAmount="0.5" raycastTarget="false"/>
  <component type="VerticalLayoutGroup" padding="1,2,3,4" spacing="6" childAlignment="middleCenter"
             childForceExpandHeight="false"/>
  <object name="caption" rect="true">
    <component type="Text" text="Hello {coin}" font="bold" fontSize="36" alignment="upperRight"
               wrap="false" outline="true" outlineColor="#00000040" bestFit="true" minSize="12" maxSize="30"/>
  </object>
  <object name="ok_button" rect="true">
    <component type="Image"/>
    <component type="Button" targetGraphic="ok_button/face" pressedColor="#808080" fadeDuration="0"/>
    <object name="face" rect="true"><component type="Image"/></object>
  </object>
  <object name="volume" rect="true">
    <component type="Slider" minValue="0" maxValue="10" value="7.4" wholeNumbers="true" direction="bottomToTop"
               fillRect="volume/fill"/>
    <object name="fill" rect="true"/>
  </object>
  <object name="sound" rect="true">
    <component type="Toggle" isOn="false" graphic="sound/on"/>
    <object name="on" rect="true"><component type="Image"/></object>
  </object>
  <object name="list" rect="true">
    <component type="ScrollRect" content="list/grid" horizontal="false" movementType="clamped" elasticity="0.2"/>
    <object name="grid" rect="true">
      <component type="GridLayoutGroup" cellSize="90,120" constraint="fixedColumnCount" constraintCount="3"
                 startCorner="lowerRight"/>
    </object>
  </object>
</object>)";

TEST_F(UiTest, TemplateFieldsReachTheComponents) {
    Resources::setMemory("ui/test_panel_pref", PANEL);
    LogCapture log;
    GameObject* panel = instantiate("ui/test_panel_pref", &mCanvasObject->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(log.contains("unknown")) << log.text();

    auto* image = panel->getComponent<Image>();
    // Eight digits end in alpha: 80 is 128 of 255. Six digits, as in pressedColor, leave alpha at
    // 1.
    EXPECT_EQ(image->color(), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(image->type(), Image::Type::Sliced);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_FALSE(image->raycastTarget());

    auto* group = panel->getComponent<VerticalLayoutGroup>();
    EXPECT_EQ(group->padding(), Vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(group->spacing(), 6.0f);
    EXPECT_EQ(group->childAlignment(), LayoutGroup::Alignment::MiddleCenter);
    EXPECT_FALSE(group->childForceExpandHeight());

    auto* text = panel->find("caption")->getComponent<Text>();
    // The getter returns the text as written; the icon name is not expanded in it.
    EXPECT_EQ(text->text(), "Hello {coin}");
    EXPECT_EQ(text->font(), FontLibrary::Style::Bold);
    // The size stays 36 although best fit is on with a maximum of 30: the limits do not clamp the
    // stored value.
    EXPECT_FLOAT_EQ(text->fontSize(), 36.0f);
    EXPECT_EQ(text->alignment(), Text::Alignment::UpperRight);
    EXPECT_FALSE(text->wrap());
    EXPECT_TRUE(text->outline());
    EXPECT_TRUE(text->bestFit());
    EXPECT_FLOAT_EQ(text->maxSize(), 30.0f);

    auto* button = panel->find("ok_button")->getComponent<Button>();
    // This reference resolves to the Image on the named object, while fillRect and content resolve
    // to a RectTransform: the field decides what is looked up.
    EXPECT_EQ(button->targetGraphic(), panel->find("ok_button/face")->getComponent<Image>());
    EXPECT_EQ(button->colors().pressed, Color(128.0f / 255, 128.0f / 255, 128.0f / 255, 1));

    auto* slider = panel->find("volume")->getComponent<Slider>();
    // 7.4 becomes 7 because of wholeNumbers, although the template writes that attribute after
    // value.
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_EQ(slider->direction(), Slider::Direction::BottomToTop);
    EXPECT_EQ(slider->fillRect(), panel->find("volume/fill")->rectTransform());

    auto* toggle = panel->find("sound")->getComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    // isOn can be read straight after loading, but the graphic is checked after a frame, which
    // gives the toggle time to apply its state.
    frames(1);
    EXPECT_FALSE(toggle->graphic()->enabled());

    auto* scroll = panel->find("list")->getComponent<ScrollRect>();
    EXPECT_EQ(scroll->content(), panel->find("list/grid")->rectTransform());
    EXPECT_FALSE(scroll->horizontal());
    EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
    auto* grid = panel->find("list/grid")->getComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->cellSize(), Vec2(90, 120));
    EXPECT_EQ(grid->constraint(), GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->startCorner(), GridLayoutGroup::Corner::LowerRight);
}

TEST_F(UiTest, BadValuesAreLoggedAndDefaultsKept) {
    // The good text comes after three unusable attributes, so it arrives only if a failure does
    // not end the reading of the component.
    Resources::setMemory("ui/bad_pref", R"(<object name="bad" rect="true">
      <component type="Text" alignment="sideways" font="gothic" fontSize="big" text="still here"/>
      <component type="Image" sprite="ui/skin/no_such_sprite" type="tiled"/>
    </object>)");
    LogCapture log;
    GameObject* bad = instantiate("ui/bad_pref", &mCanvasObject->transform());
    ASSERT_NE(bad, nullptr);
    auto* text = bad->getComponent<Text>();
    EXPECT_EQ(text->text(), "still here");
    // The defaults differ from the panel template's upperRight and bold, so the checks on that
    // template cannot pass on an ignored field.
    EXPECT_EQ(text->alignment(), Text::Alignment::MiddleCenter);
    EXPECT_EQ(text->font(), FontLibrary::Style::Regular);
    EXPECT_TRUE(log.contains("alignment")) << log.text();
    EXPECT_TRUE(log.contains("font")) << log.text();
    auto* image = bad->getComponent<Image>();
    EXPECT_EQ(image->sprite(), nullptr);
    // A sprite that is not found leaves the pointer null and the image Simple, so the frames below
    // must draw it without a sprite.
    EXPECT_EQ(image->type(), Image::Type::Simple);
    frames(2); // draws as a plain rectangle, no crash
}

} // namespace
