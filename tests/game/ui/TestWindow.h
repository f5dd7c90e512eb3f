// The smallest real window for the framework tests: a panel from "ui/test_window" (set up by
// useTestWindowTemplate) with a body text and an OK button that closes it successfully.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "game/ui/UIWindow.h"

#include <string>

inline constexpr const char* TEST_WINDOW_XML = R"(
<object name="dialog" rect="true">
  <rect anchorMin="0.5,0.5" anchorMax="0.5,0.5" size="400,300" />
  <component type="Image" />
  <object name="body"><object name="text"><component type="Text" /></object></object>
  <object name="ok_button">
    <rect anchorMin="0.5,0" anchorMax="0.5,0" size="200,60" pos="0,60" />
    <component type="Image" />
    <component type="Button" />
  </object>
</object>)";

inline void useTestWindowTemplate() {
    engine::Resources::setMemory("ui/test_window", TEST_WINDOW_XML);
}

class TestWindow : public UIWindow {
  public:
    explicit TestWindow(std::string templatePath = "ui/test_window")
        : mTemplatePath(std::move(templatePath)) {}

    int clicks = 0;
    void show() override {
        if (!createPanel(mTemplatePath))
            return;
        setText("body/text", "hello");
        connectButton("ok_button", [this] {
            ++clicks;
            hide(true);
        });
        applyAppear(true, false);
    }
    engine::Button* okButton() const {
        return findChild("ok_button")->getComponent<engine::Button>();
    }

  private:
    std::string mTemplatePath;
};
