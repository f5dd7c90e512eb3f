// The one window host of every scene interface (level HUD, gallery, shop, chest room, demo):
// at most one current window over a modal backdrop. A scene's interface controller keeps one
// as a member, parameterised by its own enumeration of window states, and opens every window
// through it:
//
//     enum class State { None, Reward, HardLevel };
//     WindowHost<State> mWindows{[this](State closed, bool ok) { onHide(closed, ok); }};
//     mWindows.createFader(canvas);
//     mWindows.open(std::make_shared<HardLevelWindow>(), State::HardLevel);
//
// Opening closes the current window first (its close notice no longer counts: it cannot lift
// the backdrop the new window needs), raises the backdrop below the new panel, shows the new
// window and makes it current. Only the current window's close reaches the controller's
// handler; when that handler opens nothing else, the backdrop comes down. Windows are held by
// std::shared_ptr, and a window that outlives its host tells nobody.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {
class GameObject;
}
class UIFaderScript;

// What the host does without knowing the scene's states: the windows and the fader.
class WindowHostBase {
  public:
    // Whether a window is shown over the modal backdrop or straight over the scene.
    enum class Backdrop { Modal, None };

    WindowHostBase(const WindowHostBase&) = delete;
    WindowHostBase& operator=(const WindowHostBase&) = delete;

    // The scene's fader from "ui/ui_fader_pref" under `canvas`, named "ui_fader", set to fade
    // out its first cover over a second. nullptr (logged) without a canvas or template.
    UIFaderScript* createFader(engine::GameObject* canvas);
    UIFaderScript* Fader() const { return mFader.get(); }
    // The colour the modal backdrop dims with: the umber of docs/art.md unless a scene sets
    // another, so every hub dims its room alike and never in the fader's sky blue.
    void setBackdropColor(engine::Color color) { mBackdropColor = color; }
    static constexpr engine::Color BACKDROP_COLOR{0.165f, 0.102f, 0.063f, 1.0f};

    // The modal backdrop: above everything on the canvas, half dark. Windows opened with
    // Backdrop::Modal raise it themselves; it stays up while one window replaces another.
    void showFaderModal();
    // Any other use of the fader (a full cover before a scene change): the host leaves it
    // alone when a window closes.
    void showFader(float speed, float fromAlpha, float maxAlpha, bool asLastSibling);
    void hideFader();
    void hideFader(float maxAlpha, float speed);

    UIWindow* CurrentWindow() const { return mCurrentWindow.get(); }
    const std::shared_ptr<UIWindow>& CurrentWindowHandle() const { return mCurrentWindow; }
    // Closes the current window as its own buttons would; nothing without one.
    void hideCurrent(bool successfully);
    // Forgets the current window without closing it: the scene and its panels are going away.
    void reset();

  protected:
    WindowHostBase();
    ~WindowHostBase();

    // The protocol without the states; false (and nothing current) when the window built no
    // panel.
    bool openWindow(const std::shared_ptr<UIWindow>& window, Backdrop backdrop);
    // The current window closed: the state is reset and the controller told.
    virtual void onCurrentClosed(UIWindow& window, bool successfully) = 0;
    // Nothing is current any more (a failed open, a reset): back to the state without a window.
    virtual void forgetState() = 0;

  private:
    enum class FaderUse { Off, Backdrop, Other };

    void onWindowHidden(const UIWindow* window, bool successfully);

    std::shared_ptr<UIWindow> mCurrentWindow;
    engine::Ref<UIFaderScript> mFader;
    std::optional<engine::Color> mBackdropColor = BACKDROP_COLOR;
    FaderUse mFaderUse = FaderUse::Off;
    // Shared with the close handlers chained to the windows: gone with the host.
    std::shared_ptr<WindowHostBase*> mAlive;
};

// Implemented by every scene interface that opens windows (next to engine::Component), so that
// code that knows no particular scene, like the autoplay bot, finds the current window.
class WindowHostOwner {
  public:
    virtual const WindowHostBase& Windows() const = 0;

  protected:
    ~WindowHostOwner() = default;
};

// `StateEnum` is the scene's own enumeration of windows; it must have `None`, the state
// without a window.
template <class StateEnum> class WindowHost : public WindowHostBase {
    static_assert(std::is_enum_v<StateEnum>, "a window host's states are an enumeration");

  public:
    // Told when the current window closes, with the state it was opened in (the host is back
    // in None) and, in the second form, the window itself, for what it leaves behind (a
    // choice, a result). It may open the next window; when it does not, the backdrop comes
    // down after it.
    using Closed = std::function<void(StateEnum closed, bool successfully)>;
    using ClosedWindow = std::function<void(StateEnum closed, UIWindow& window, bool successfully)>;

    explicit WindowHost(Closed onClosed = {}) {
        if (onClosed)
            mOnClosed = [onClosed = std::move(onClosed)](StateEnum closed, UIWindow&,
                                                         bool successfully) {
                onClosed(closed, successfully);
            };
    }
    explicit WindowHost(ClosedWindow onClosed) : mOnClosed(std::move(onClosed)) {}

    // Closes the current window, shows `window` (over the modal backdrop unless told
    // otherwise) and makes it current in `state`. The window back on success; nullptr when it
    // built no panel (its template is missing, logged), and the scene is left uncovered. None
    // (a reward with nothing to show) opens nothing and leaves the current window alone.
    template <class Window>
    std::shared_ptr<Window> open(std::shared_ptr<Window> window, StateEnum state,
                                 Backdrop backdrop = Backdrop::Modal) {
        static_assert(std::is_base_of_v<UIWindow, Window>, "a window host opens UIWindows");
        if (!window || !openWindow(window, backdrop))
            return nullptr; // openWindow has forgotten the state
        mState = state;
        return window;
    }

    StateEnum State() const { return mState; }

  private:
    void onCurrentClosed(UIWindow& window, bool successfully) override {
        const StateEnum closed = mState;
        mState = StateEnum::None;
        if (mOnClosed)
            mOnClosed(closed, window, successfully);
    }
    void forgetState() override { mState = StateEnum::None; }

    ClosedWindow mOnClosed;
    StateEnum mState = StateEnum::None;
};
