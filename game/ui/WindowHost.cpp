// The window host: one current window, its backdrop, and who hears a close.
#include "game/ui/WindowHost.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/ui/UIFaderScript.h"

namespace {
constexpr const char* FADER_TEMPLATE = "ui/ui_fader_pref";
constexpr float BACKDROP_ALPHA = 0.5f;
} // namespace

WindowHostBase::WindowHostBase() : mAlive(std::make_shared<WindowHostBase*>(this)) {}

WindowHostBase::~WindowHostBase() = default;

UIFaderScript* WindowHostBase::createFader(engine::GameObject* canvas) {
    if (!canvas) {
        engine::Log::error("window host: no canvas for the fader");
        return nullptr;
    }
    engine::GameObject* object = engine::instantiate(FADER_TEMPLATE, &canvas->transform(), true);
    if (!object)
        return nullptr; // the template loader logged why
    object->setName("ui_fader");
    mFader = object->getComponent<UIFaderScript>();
    UIFaderScript* fader = mFader.get();
    if (!fader) {
        engine::Log::error(
            engine::logLine("window host: ", FADER_TEMPLATE, " has no UIFaderScript"));
        return nullptr;
    }
    // The fader's own creation already ran with the template's values (the scene opens under
    // the back colour, fading out); these govern what comes after.
    fader->InitAlpha = 0.0f;
    fader->setSpeed(1.0f);
    fader->HideOnStart = true;
    return fader;
}

void WindowHostBase::showFaderModal() {
    UIFaderScript* fader = mFader.get();
    if (!fader)
        return;
    if (mBackdropColor)
        fader->setColor(mBackdropColor->r, mBackdropColor->g, mBackdropColor->b);
    fader->transform().setAsLastSibling();
    const bool up = fader->State() == UIFaderScript::FaderState::Showing ||
                    fader->State() == UIFaderScript::FaderState::Shown;
    // A backdrop that is up stays up under the next window instead of dipping to nothing.
    if (!(up && mFaderUse == FaderUse::Backdrop))
        fader->startShowing(nullptr, 0.0f, BACKDROP_ALPHA, UIFaderScript::DEFAULT_SPEED);
    mFaderUse = FaderUse::Backdrop;
}

void WindowHostBase::showFader(float speed, float fromAlpha, float maxAlpha, bool asLastSibling) {
    UIFaderScript* fader = mFader.get();
    if (!fader)
        return;
    if (asLastSibling)
        fader->transform().setAsLastSibling();
    fader->startShowing(nullptr, fromAlpha, maxAlpha, speed);
    mFaderUse = FaderUse::Other;
}

void WindowHostBase::hideFader() {
    if (UIFaderScript* fader = mFader.get())
        hideFader(fader->MaxAlpha(), UIFaderScript::DEFAULT_SPEED);
}

void WindowHostBase::hideFader(float maxAlpha, float speed) {
    mFaderUse = FaderUse::Off;
    UIFaderScript* fader = mFader.get();
    if (!fader || fader->State() == UIFaderScript::FaderState::Hidden)
        return;
    fader->startHiding(maxAlpha, speed);
}

void WindowHostBase::hideCurrent(bool successfully) {
    // Held here: the close handlers drop the host's reference.
    if (std::shared_ptr<UIWindow> window = mCurrentWindow)
        window->hide(successfully);
}

void WindowHostBase::reset() {
    mCurrentWindow.reset();
    forgetState();
}

bool WindowHostBase::openWindow(const std::shared_ptr<UIWindow>& window, Backdrop backdrop) {
    FRESCO_ASSERT(window, "a window host opens a window, not nothing");
    FRESCO_ASSERT(window != mCurrentWindow, "a window is opened once");
    // The old window stops being current before it closes, so its close notice (now or while
    // it fades) is not taken for the new window's and cannot lift the backdrop.
    if (std::shared_ptr<UIWindow> old = std::move(mCurrentWindow)) {
        mCurrentWindow.reset();
        old->hide(false);
    }
    // The backdrop goes on top of the canvas first; the panel built next lies above it.
    if (backdrop == Backdrop::Modal)
        showFaderModal();
    else if (mFaderUse == FaderUse::Backdrop)
        hideFader(); // the replaced window's backdrop; this window goes without one
    window->show();
    if (!window->CurrentPanel() || window->Closed()) {
        // No panel (its template is missing, logged): a window nobody can close must not hold
        // the scene up, so it never becomes current.
        engine::Log::warning("window host: the window built no panel and is not shown");
        forgetState();
        if (mFaderUse == FaderUse::Backdrop)
            hideFader();
        return false;
    }
    // Bound weakly to both ends: a host that is gone hears nothing, and a window that is gone
    // can never be mistaken for a later one at the same address.
    std::weak_ptr<WindowHostBase*> host = mAlive;
    std::weak_ptr<UIWindow> sender = window;
    window->OnHide().add([host, sender](bool successfully) {
        std::shared_ptr<WindowHostBase*> alive = host.lock();
        std::shared_ptr<UIWindow> from = sender.lock();
        if (alive && from)
            (*alive)->onWindowHidden(from.get(), successfully);
    });
    mCurrentWindow = window;
    return true;
}

void WindowHostBase::onWindowHidden(const UIWindow* window, bool successfully) {
    // A replaced window's notice: the window that replaced it owns the scene now.
    if (!window || window != mCurrentWindow.get())
        return;
    // Kept alive for the controller's handler, which may read what the window leaves behind.
    const std::shared_ptr<UIWindow> closing = std::move(mCurrentWindow);
    mCurrentWindow.reset();
    onCurrentClosed(*closing, successfully);
    // The controller opened nothing else and did not take the fader for itself.
    if (!mCurrentWindow && mFaderUse == FaderUse::Backdrop)
        hideFader();
}
