// The wait for the level's painting, with its loading look.
#include "game/level/PictureArrival.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Packages.h"
#include "game/core/Game.h"
#include "game/core/PicturePackages.h"
#include "game/level/GameScript.h"
#include "game/level/PictureLoadingScript.h"

// Asking also requests the picture's package, so a false answer means that the fetch has been
// asked for. A picture that will not come counts as ready, since waiting for it would never end.
// No picture, or a custom texture, needs no package.
bool PictureArrival::ready() {
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    if (!picture || GameScript::CustomTexture)
        return true;
    PicturePackages::request(*picture);
    return PicturePackages::ready(*picture) || PicturePackages::notComing(*picture);
}

// Returns at once if nothing has to be fetched. Otherwise it shows the loading look and checks
// once a frame until the painting is there, will not come, or is no longer the current one.
engine::Task PictureArrival::untilReady() {
    if (ready())
        co_return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    // ready() answers true without a picture, so there is one here. The path is copied to tell
    // later whether the current picture has changed.
    const std::string path = picture->Path();
    engine::Log::info(engine::logLine("level: waiting for the painting ", path));
    engine::Ref<PictureLoadingScript> look;
    if (engine::GameObject* canvas = engine::GameObject::findInScene("canvas")) {
        if (engine::GameObject* object =
                engine::instantiate(PictureLoadingScript::TEMPLATE, &canvas->transform(), true)) {
            // Under the HUD's controls and windows: home still leaves the level.
            object->transform().setAsFirstSibling();
            look = engine::Ref<PictureLoadingScript>(object->getComponent<PictureLoadingScript>());
        }
    }
    for (;;) {
        co_await engine::nextFrame();
        // The level's clock starts with its board: no skip is offered for a wait.
        Game::CurrentLevelTime = 0.0f;
        // The picture is looked up anew each frame, as it may change during the wait. Another path
        // ends the wait for this one.
        picture = Game::CurrentPictureDesc();
        if (!picture || picture->Path() != path)
            break;
        PicturePackages::prepare(*picture);
        if (PicturePackages::ready(*picture) || PicturePackages::notComing(*picture))
            break;
        PictureLoadingScript* shown = look.get();
        const bool failed = PicturePackages::state(*picture) == engine::Packages::State::Failed;
        // The look is switched only when the state changes, not every frame. After a retry it
        // returns to loading once the package is no longer in the failed state.
        if (shown && failed != shown->Failed()) {
            if (failed)
                shown->showFailed();
            else
                shown->showLoading();
        }
        // A press is taken only while the fetch has failed, and each taken press makes one new
        // request.
        if (failed && (!shown || shown->takeRetry())) {
            // Without a look to press on, nobody can ask again: the placeholder it is.
            if (!shown) {
                engine::Log::warning(engine::logLine("level: the painting ", path,
                                                     " did not arrive; a placeholder is shown"));
                break;
            }
            PicturePackages::request(*picture);
        }
    }
    if (picture && PicturePackages::ready(*picture))
        engine::Log::info(engine::logLine("level: the painting ", path, " arrived"));
    // The look is held by a Ref because it may have been destroyed during the wait. If it is still
    // there, it is removed on every way out of the loop.
    if (PictureLoadingScript* shown = look.get())
        engine::GameObject::destroy(&shown->gameObject());
}
