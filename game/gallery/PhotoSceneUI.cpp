// The photo picker's own scene.
#include "game/gallery/PhotoSceneUI.h"

#include "engine/core/GameObject.h"
#include "game/gallery/PhotoWindow.h"

// Puts the fader on this scene object first, then opens the picker window.
void PhotoSceneUI::start() {
    mWindows.createFader(&gameObject());
    mWindows.open(std::make_shared<PhotoWindow>(), State::Photo);
}
