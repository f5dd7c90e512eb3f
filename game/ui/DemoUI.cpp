// The demo scene's interface: one button, one window, the host in between.
#include "game/ui/DemoUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"
#include "game/ui/DemoWindow.h"
#include "game/ui/UIShowHide.h"

DemoUI::DemoUI() = default;
DemoUI::~DemoUI() = default;

void DemoUI::start() {
    // The component sits on the scene's canvas: the fader and the button are found under it.
    mWindows.createFader(&gameObject());
    // The back colour the fader starts in would vanish over this scene's sky-blue backdrop;
    // the demo dims with a deep blue instead.
    mWindows.setBackdropColor(DIM_COLOR);
    engine::GameObject* button = gameObject().find(OPEN_BUTTON);
    mOpenButton = button ? button->getComponent<engine::Button>() : nullptr;
    mOpenButtonShowHide = button ? button->getComponent<UIShowHide>() : nullptr;
    if (engine::Button* open = mOpenButton.get())
        mOpenClick = open->onClick().subscribe([this] { openWindow(); });
    else
        engine::Log::warning(engine::logLine("DemoUI: no button at ", OPEN_BUTTON));
    showHud(true);
}

void DemoUI::onDestroy() {
    mOpenClick = {};
    mWindows.reset();
}

void DemoUI::showHud(bool visible) {
    if (UIShowHide* showHide = mOpenButtonShowHide.get())
        showHide->show(visible);
}

void DemoUI::openWindow() {
    if (!mWindows.open(std::make_shared<DemoWindow>(windowTemplate, captionKey, textKey),
                       State::DemoWindow))
        return;
    SoundManager::GetInstance().Play(SoundManager::Effect::GalleryPaintingShow);
    showHud(false);
}

void DemoUI::onHide(State closed, bool successfully) {
    (void)closed; // the demo has one kind of window
    mLastSuccess = successfully;
    SoundManager::GetInstance().Play(SoundManager::Effect::TileEndTouch);
    showHud(true);
}
