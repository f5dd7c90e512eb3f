// The demo scene's interface controller: a host for one window at a time over the fader, as
// every scene's interface does it. "Open window" opens the demo window with its appear
// animation and a sound; closing it plays a sound, lifts the fader and brings the button back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
}
class DemoWindow;
class UIFaderScript;
class UIShowHide;
class UIWindow;

class DemoUI : public engine::Component {
  public:
    enum class State { None, DemoWindow };

    DemoUI();
    ~DemoUI() override;

    const char* typeName() const override { return "DemoUI"; }
    void start() override;

    // The host protocol: backdrop, the old window out, the new one in, the HUD away.
    void openWindow();
    // A window's close notice; ignored unless it comes from the current window.
    void onHide(const UIWindow* window, bool successfully);

    UIWindow* CurrentWindow() const;
    State CurrentState() const { return mState; }
    UIFaderScript* Fader() const { return mFader.get(); }
    // How the last window closed (the demo has nothing else to do with it).
    bool LastClosedSuccessfully() const { return mLastSuccess; }

    // Template fields.
    std::string windowTemplate = "ui/dialog_demo_pref";
    std::string captionKey = "secretgallery.welcome.title";
    std::string textKey = "secretgallery.welcome.text";
    engine::Ref<engine::Button> openButton;
    engine::Ref<UIShowHide> openButtonShowHide;

    static constexpr const char* FADER_TEMPLATE = "ui/ui_fader_pref";
    static constexpr engine::Color DIM_COLOR{0.05f, 0.12f, 0.25f, 1.0f};

  private:
    void createFader();
    void showFaderModal();
    void showHud(bool visible);

    std::shared_ptr<DemoWindow> mCurrentWindow;
    State mState = State::None;
    engine::Ref<UIFaderScript> mFader;
    engine::Connection mOpenClick;
    bool mLastSuccess = false;
};
