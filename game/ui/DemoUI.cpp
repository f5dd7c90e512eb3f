// The demo scene's window host.
#include "game/ui/DemoUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"
#include "game/ui/DemoWindow.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIShowHide.h"

DemoUI::DemoUI() = default;
DemoUI::~DemoUI() = default;

void DemoUI::start() {
    createFader();
    if (engine::Button* button = openButton.get())
        mOpenClick = button->onClick().subscribe([this] { openWindow(); });
    else
        engine::Log::warning("DemoUI: no open button");
    showHud(true);
}

void DemoUI::createFader() {
    engine::GameObject* canvas = engine::GameObject::findInScene("canvas");
    if (!canvas) {
        engine::Log::error("DemoUI: no object named canvas");
        return;
    }
    engine::GameObject* object = engine::instantiate(FADER_TEMPLATE, &canvas->transform(), true);
    if (!object)
        return;
    object->setName("ui_fader");
    mFader = object->getComponent<UIFaderScript>();
    if (UIFaderScript* fader = mFader.get()) {
        fader->InitAlpha = 0.0f;
        fader->setSpeed(1.0f);
        fader->HideOnStart = true;
    }
}

void DemoUI::showFaderModal() {
    UIFaderScript* fader = mFader.get();
    if (!fader)
        return;
    // The back colour the fader starts in would vanish over this scene's sky-blue backdrop;
    // the demo dims with a deep blue instead.
    fader->setColor(DIM_COLOR.r, DIM_COLOR.g, DIM_COLOR.b);
    fader->transform().setAsLastSibling();
    fader->startShowing(nullptr, 0.0f, 0.5f, 4.0f);
}

void DemoUI::showHud(bool visible) {
    if (UIShowHide* showHide = openButtonShowHide.get())
        showHide->show(visible);
}

void DemoUI::openWindow() {
    showFaderModal();
    // The old window's close notice arrives while it closes; it is no longer current by
    // then, so it cannot lift the backdrop the new window needs.
    if (std::shared_ptr<DemoWindow> old = std::move(mCurrentWindow)) {
        mCurrentWindow.reset();
        old->hide(false);
    }
    auto window = std::make_shared<DemoWindow>(windowTemplate, captionKey, textKey);
    if (!window->show()) {
        if (UIFaderScript* fader = mFader.get())
            fader->startHiding();
        return;
    }
    // Bound weakly to both ends: a host that is gone hears nothing, and a window that is gone
    // can never be mistaken for a later one at the same address.
    std::weak_ptr<UIWindow> sender = window;
    engine::Ref<DemoUI> self(this);
    window->OnHide().add([self, sender](bool successfully) {
        DemoUI* host = self.get();
        std::shared_ptr<UIWindow> from = sender.lock();
        if (host && from)
            host->onHide(from.get(), successfully);
    });
    mCurrentWindow = std::move(window);
    mState = State::DemoWindow;
    SoundManager::GetInstance().Play(SoundManager::Effect::GalleryPaintingShow);
    showHud(false);
}

void DemoUI::onHide(const UIWindow* window, bool successfully) {
    if (!window || window != mCurrentWindow.get())
        return;
    mCurrentWindow.reset();
    mLastSuccess = successfully;
    SoundManager::GetInstance().Play(SoundManager::Effect::TileEndTouch);
    if (UIFaderScript* fader = mFader.get())
        fader->startHiding();
    mState = State::None;
    showHud(true);
}

UIWindow* DemoUI::CurrentWindow() const {
    return mCurrentWindow.get();
}
