// The demo scene's interface controller, the smallest complete user of the window host: "Open
// window" opens the demo window over the dimmed scene with its appear animation and a sound;
// closing it plays a sound, lifts the backdrop and brings the button back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/WindowHost.h"

#include <string>

namespace engine {
class Button;
}
class UIFaderScript;
class UIShowHide;
class UIWindow;

class DemoUI : public engine::Component, public WindowHostOwner {
  public:
    enum class State { None, DemoWindow };

    DemoUI();
    ~DemoUI() override;

    const char* typeName() const override { return "DemoUI"; }
    void start() override;
    void onDestroy() override;

    // Opens the demo window, replacing the one open.
    void openWindow();

    const WindowHostBase& Windows() const override { return mWindows; }
    UIWindow* CurrentWindow() const { return mWindows.CurrentWindow(); }
    State CurrentState() const { return mWindows.State(); }
    UIFaderScript* Fader() const { return mWindows.Fader(); }
    // How the last window closed (the demo has nothing else to do with it).
    bool LastClosedSuccessfully() const { return mLastSuccess; }

    // Template fields.
    std::string windowTemplate = "ui/dialog_demo_pref";
    std::string captionKey = "secretgallery.welcome.title";
    std::string textKey = "secretgallery.welcome.text";

    // The button under the canvas this component sits on.
    static constexpr const char* OPEN_BUTTON = "safe_area/open_button";
    static constexpr engine::Color DIM_COLOR{0.05f, 0.12f, 0.25f, 1.0f};

  private:
    void onHide(State closed, bool successfully);
    void showHud(bool visible);

    WindowHost<State> mWindows{[this](State closed, bool ok) { onHide(closed, ok); }};
    engine::Ref<engine::Button> mOpenButton;
    engine::Ref<UIShowHide> mOpenButtonShowHide;
    engine::Connection mOpenClick;
    bool mLastSuccess = false;
};
