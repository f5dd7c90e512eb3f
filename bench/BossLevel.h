// The level benchmarks' way to the first boss picture of the shipped configuration and to the
// level script once its scene is up.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/level/GameScript.h"

namespace bench {

inline GameScript* findLevel() {
    for (engine::Scene* scene : engine::SceneManager::scenes())
        for (engine::GameObject* root : scene->rootObjects())
            if (auto* level = root->getComponentInChildren<GameScript>())
                return level;
    return nullptr;
}

inline const Config::PictureDesc* firstBoss() {
    if (const Config::MuseumDesc* main = Game::MainMuseumDesc())
        for (const Config::PictureDesc* picture : main->PictureArray())
            if (picture->IsBoss())
                return picture;
    return nullptr;
}

// The picture the next level plays, started before so no hard-level notice is in the way.
inline void selectStarted(const Config::PictureDesc& picture) {
    User& user = Game::User();
    user.setCurrentCollectionId(picture.CollectionId());
    user.CurrentMuseum().setSelected(picture.CollectionId(), picture.IndexInCollection());
    user.CurrentMuseum().setLevelStarted(picture.CollectionId(), picture.IndexInCollection(), true);
}

} // namespace bench
