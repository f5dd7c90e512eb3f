// The tap-to-continue screen.
#include "game/level/CompleteScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PlatformHelper.h"
#include "game/services/Analytics.h"
#include "game/ui/UIFaderScript.h"

#include <string>

using engine::GameObject;

// Shows a random cheer and emoji over a plain background, then waits for a press and loads the
// main scene. start() fills the canvas, colours the camera and creates the fader; update() is
// steered by that fader's state. Once the fader is hiding or hidden, a press makes it show again,
// and when it has left the Showing state the scene is loaded. Without a fader update() returns at
// once.
std::string CompleteScript::cheer(size_t index) {
    // An index past the end falls back to the first cheer, so index 8 gives "Perfect!" under the
    // key "cheer.1".
    if (index >= PerfectValues.size())
        index = 0;
    // The cheers are named in English; the player reads them in the game's language
    // ("cheer.1" ... in the language files), in English only where a language lacks one.
    const std::string key = "cheer." + std::to_string(index + 1);
    const std::string text = Game::Loc().getString(key);
    return text.empty() || text == key ? std::string(PerfectValues[index]) : text;
}

void CompleteScript::start() {
    GameObject* canvas = GameObject::findInScene("canvas");
    engine::Random& random = engine::Random::shared();
    if (canvas) {
        if (GameObject* text = canvas->find("safe_area/awesome_text"))
            if (auto* label = text->getComponent<engine::Text>())
                label->setText(cheer(
                    static_cast<size_t>(random.below(static_cast<int>(PerfectValues.size())))));
        if (GameObject* emoji = canvas->find("safe_area/emoji"))
            if (auto* image = emoji->getComponent<engine::Image>())
                image->loadSprite("ui/gfx/emoji" + std::to_string(random.range(1, EMOJI_COUNT)));
    }
    const engine::Color back = PlatformHelper::BackColor();
    if (GameObject* cameraObject = GameObject::findInScene("camera"))
        if (auto* camera = cameraObject->getComponent<engine::Camera>())
            camera->setBackgroundColor(back);
    if (canvas)
        if (GameObject* fader = engine::instantiate("ui/ui_fader_pref", &canvas->transform())) {
            fader->setName("ui_fader");
            if (auto* script = fader->getComponent<UIFaderScript>()) {
                // The fader takes the same colour as the camera's background, so fading out ends
                // on that plain colour.
                script->setColor(back.r, back.g, back.b);
                script->setSpeed(1.0f);
                mFader = script;
            }
        }
}

void CompleteScript::update(float dt) {
    (void)dt;
    UIFaderScript* fader = mFader.get();
    if (!fader)
        return;
    if (mLeaving) {
        // mLeaving is set further down, so this test first runs a frame after startShowing().
        // mSceneRequested keeps loadScene() to one call if updates continue before the scene
        // changes.
        if (!mSceneRequested && fader->State() != UIFaderScript::FaderState::Showing) {
            mSceneRequested = true;
            engine::SceneManager::loadScene(PlatformHelper::MainScene());
        }
        return;
    }
    // A press counts as soon as the fader begins to hide; the player need not wait until it is
    // fully clear.
    const bool faded = fader->State() == UIFaderScript::FaderState::Hiding ||
                       fader->State() == UIFaderScript::FaderState::Hidden;
    const bool pressed = engine::Input::getMouseButton(0) || engine::Input::touchCount() > 0;
    if (faded && pressed) {
        // One tap leaves; holding the finger down does not report it again.
        mLeaving = true;
        Analytics::tappedToContinue(Game::CurrentLevelIndex());
        fader->startShowing(nullptr);
    }
}
