// Developer keys of the level.
#include "game/level/DeveloperKeys.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/User.h"
#include "game/level/GameScript.h"

#include <cmath>

// Polls the keyboard and then the mouse wheel in one else-if chain, and passes the work to the
// level, its tutorial, the game's static state or the scene manager. The wheel comes last, so it
// zooms only in a frame where no listed key went down.
void DeveloperKeys::update(GameScript& level) {
    using engine::Input;
    using engine::KeyCode;
    if (Input::getKeyDown(KeyCode::F1)) {
        level.cheatComplete();
    } else if (Input::getKeyDown(KeyCode::F2)) {
        level.showHand(1);
    } else if (Input::getKeyDown(KeyCode::F4)) {
        // The flag is flipped before the event is raised, so listeners receive the new value.
        Game::GuiExists = !Game::GuiExists;
        level.Events().GuiShown.raise(Game::GuiExists);
    } else if (Input::getKeyDown(KeyCode::KeypadPlus)) {
        level.Tutorial().rescaleHandCursor(0.05f);
    } else if (Input::getKeyDown(KeyCode::KeypadMinus)) {
        level.Tutorial().rescaleHandCursor(-0.05f);
    } else if (Input::getKeyDown(KeyCode::PageDown)) {
        Game::User().CurrentMuseum().incProgress();
        Game::save();
        engine::SceneManager::loadScene(PlatformHelper::MainScene());
    } else if (Input::getKeyDown(KeyCode::PageUp)) {
        Game::User().CurrentMuseum().decProgress();
        engine::SceneManager::loadScene(PlatformHelper::MainScene());
    } else if (std::abs(Input::mouseScrollDelta().y) > 0.001f) {
        if (engine::Camera* camera = level.Camera()) {
            // A positive delta lowers either value: a delta of 1 takes 0.1 off the orthographic
            // size or 0.5 off the field of view.
            const float delta = Input::mouseScrollDelta().y;
            if (camera->orthographic())
                camera->setOrthographicSize(camera->orthographicSize() + delta * -0.1f);
            else
                camera->setFieldOfView(camera->fieldOfView() + delta * -0.5f);
        }
    }
}
