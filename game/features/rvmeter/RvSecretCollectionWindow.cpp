// The secret collection notice; OK opens the gallery, where the revealed pictures wait.
#include "game/features/rvmeter/RvSecretCollectionWindow.h"

#include "engine/core/SceneManager.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"

RvSecretCollectionWindow::RvSecretCollectionWindow()
    : RvRewardWindow(PANEL, Game::Loc().getString("rvreward.secretcollection.info"), "gotit") {}

// The gallery is built again around the opened pictures; the window goes with the scene, so
// it is not closed first (closing would bring the meter window back for a frame).
void RvSecretCollectionWindow::handleDoneClick() {
    if (mLeaving)
        return;
    mLeaving = true;
    engine::SceneManager::loadScene("gallery");
}
