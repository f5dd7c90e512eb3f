// The scene-link button and the choice of the next picture.
#include "game/startup/SceneButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/level/GameScript.h"

#include <algorithm>

// Turns a click on the Button beside it into a single scene load. With PlayNext set, the click
// first settles which picture is selected and saves that, and only then asks for the scene.
void SceneButtonScript::start() {
    if (auto* button = getComponent<engine::Button>())
        mClick = button->onClick().subscribe([this] { onClick(); });
    else
        engine::Log::warning(
            engine::logLine("scene button ", gameObject().name(), ": no Button beside it"));
}

void SceneButtonScript::onClick() {
    if (mClicked)
        return;
    // Set before the work and not cleared in this class, so later clicks on this instance return
    // at once.
    mClicked = true;
    if (PlayNext) {
        Game::checkInit();
        selectNextPicture();
        Game::save();
        GameScript::FromStatic = false;
    }
    engine::SceneManager::loadScene(Scene);
}

void SceneButtonScript::selectNextPicture() {
    User& user = Game::User();
    User::Museum& museum = user.CurrentMuseum();
    std::string id = museum.getCurrentCollectionId();
    if (!id.empty() && museum.isFullProgress(id)) {
        // Everything restored keeps the last collection: its pictures are replayed.
        const std::string next = museum.getUncompletedCollection(id);
        if (!next.empty()) {
            user.setCurrentCollectionId(next);
            id = next;
        }
    }
    // Looked up after the possible switch above, because the picture count must belong to the
    // collection in id.
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    // Progress doubles as the next picture's index: 3 of 10 selects index 3, while a full 10 is
    // held to 9.
    if (collection && collection->PictureCount() > 0)
        museum.setSelected(id, std::min(museum.getProgress(id), collection->PictureCount() - 1));
}
