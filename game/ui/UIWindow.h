// Base of every modal window. A window is a plain object owned by its scene's interface
// controller (the host); what the player sees is its panel, an instance of a "ui/..."
// template under the scene's canvas. A window closes once: after hide() or destroy() its
// buttons and any late callbacks it handed out are ignored, even while the panel still fades.
//
// Hosts keep windows in a std::shared_ptr: a close handler may drop the host's last reference
// while the window is still closing, and the window keeps itself alive until it is done.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace proc {
class AppearLerp;
}

class UIWindow : public std::enable_shared_from_this<UIWindow> {
  public:
    // The close handlers: chained, run in the order they were added, each told whether the
    // window closed successfully (what that means is up to each window).
    class FuncOnHide {
      public:
        using Handler = std::function<void(bool successfully)>;
        void add(Handler handler);
        FuncOnHide& operator+=(Handler handler) {
            add(std::move(handler));
            return *this;
        }
        void clear() { mHandlers.clear(); }
        bool empty() const { return mHandlers.empty(); }
        size_t size() const { return mHandlers.size(); }
        // Runs a copy of the list, so a handler may add handlers or drop the window.
        void operator()(bool successfully) const;

      private:
        std::vector<Handler> mHandlers;
    };

    UIWindow();
    virtual ~UIWindow();
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    static constexpr float GlobalScale() { return 1.0f; }

    // Builds the panel under the canvas, wires it and lets it appear (see createPanel). A
    // window whose template is missing is left without a panel; its host does not keep it.
    virtual void show() = 0;

    // Runs the close handlers, then lets the panel fade out and be destroyed. Once only.
    virtual void hide(bool successfully);
    // Runs the close handlers and destroys the panel at once. Once only.
    virtual void destroy(bool successfully);
    virtual void onSingleTouchDown() {}
    virtual void onSingleTouchUp() {}

    // Plays the panel's appear (or disappear) animation on the "camera" object's UIAffector;
    // nullptr, and nothing changes, when the scene has no such object.
    std::shared_ptr<proc::AppearLerp> applyAppear(bool appear, bool allowDestroy);

    FuncOnHide& OnHide() { return mFuncOnHide; }
    UIWindow* Overlap() const { return mOverlap.get(); }
    void setOverlap(std::shared_ptr<UIWindow> overlap) { mOverlap = std::move(overlap); }
    engine::GameObject* CurrentPanel() const { return mCurrentPanel.get(); }
    // True from the first hide() or destroy() on.
    bool Closed() const { return mClosed; }

    // Wraps a callback so that it does nothing once the window is closed or gone: for button
    // clicks, timers and service answers the window hands out.
    std::function<void()> guard(std::function<void()> callback) const;

    // The disappear animation of `panel` on the scene's "camera"; nullptr without one.
    static std::shared_ptr<proc::AppearLerp> appearPanel(engine::GameObject* panel, bool appear,
                                                         bool allowDestroy);

  protected:
    // Building a panel: the template under the object named "canvas", keeping its local
    // layout; becomes the current panel. nullptr (logged) without a canvas or template.
    engine::GameObject* createPanel(const std::string& templatePath);
    void setCurrentPanel(engine::GameObject* panel) { mCurrentPanel = panel; }
    // A child of the panel by slash path ("caption/close_button"); nullptr when absent.
    engine::GameObject* findChild(std::string_view path) const;
    // Connects the button at `path` to `handler` (guarded: ignored once closed). nullptr,
    // logged, when the panel has no such button.
    engine::Button* connectButton(std::string_view path, std::function<void()> handler);
    // Fills the text at `path`; with a key, from the current language.
    engine::Text* setText(std::string_view path, std::string text);
    // Remembers the key: the text follows a change of language while the window is open.
    engine::Text* setLocalizedText(std::string_view path, std::string_view key);
    // After the language changed and the keyed texts were set again: for texts a window
    // composes itself (a value put into a pattern).
    virtual void onLanguageChanged() {}

  private:
    void relabel();

    // Marks the window closed; false when it already was.
    bool close();

    FuncOnHide mFuncOnHide;
    std::shared_ptr<UIWindow> mOverlap;
    engine::Ref<engine::GameObject> mCurrentPanel;
    bool mClosed = false;
    // Shared with the guarded callbacks: false once the window is closed or gone.
    std::shared_ptr<bool> mOpen;
    std::vector<engine::Connection> mConnections;
    // The texts set from keys, by path, and the subscription that sets them again.
    std::vector<std::pair<std::string, std::string>> mKeyedTexts;
    engine::Connection mLanguageChanged;
};
