// The player's own photo as a puzzle.
#include "game/gallery/PlayerPhoto.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PlatformHelper.h"
#include "game/level/GameScript.h"

#include <algorithm>

// Turns the bytes of an image file into the next level's picture, or says why not. offer() runs
// check() and then either hands the texture to GameScript and loads the main scene, or shows the
// text for messageKey() and leaves GameScript alone. check() goes from cheap to costly: empty
// bytes, the size from probe(), then the full decode. The pixel count is taken in 64 bits, since
// 50000 x 50000 is 2,500,000,000 and overflows a 32-bit int; exactly 40,000,000 still passes.
PlayerPhoto::Result PlayerPhoto::check(const std::vector<uint8_t>& bytes, const std::string& name,
                                       std::shared_ptr<engine::Texture>& texture) {
    texture.reset();
    if (bytes.empty())
        return Result::Unreadable;
    int w = 0, h = 0;
    if (!engine::Texture::probe(bytes, w, h))
        return Result::NotImage;
    if (static_cast<int64_t>(w) * static_cast<int64_t>(h) > MAX_PIXELS)
        return Result::TooLarge;
    std::shared_ptr<engine::Texture> decoded = engine::Texture::fromBytes(bytes, name);
    if (!decoded)
        return Result::Unreadable;
    texture = std::move(decoded);
    return Result::Accepted;
}

const char* PlayerPhoto::messageKey(Result result) {
    switch (result) {
    case Result::NotImage:
        return "photo.notimage";
    case Result::TooLarge:
        return "photo.toolarge";
    case Result::Unreadable:
        return "photo.unreadable";
    case Result::Accepted:
        break;
    }
    return "";
}

PlayerPhoto::Result PlayerPhoto::offer(const std::string& name, std::vector<uint8_t> bytes) {
    std::shared_ptr<engine::Texture> texture;
    Result result = check(bytes, name, texture);
    if (result == Result::Accepted && !Game::CurrentPictureDesc())
        result = Result::Unreadable; // no level to play it in
    if (result != Result::Accepted) {
        engine::Log::warning(engine::logLine("photo ", name, " refused: ", messageKey(result)));
        showMessage(Game::Loc().getString(messageKey(result)));
        return result;
    }
    engine::Log::info(engine::logLine("photo ", name, ": ", texture->width(), "x",
                                      texture->height(), ", played as the next level"));
    // The log line above reads the sizes before this move empties texture. Both statics are set
    // before the scene change, so they are in place however soon the level starts.
    GameScript::CustomTexture = std::move(texture);
    GameScript::FromStatic = false;
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
    return result;
}

void PlayerPhoto::showMessage(const std::string& text) {
    engine::GameObject* canvas = engine::GameObject::findInScene("canvas");
    if (!canvas)
        return;
    // One message at a time: a second refusal takes over the one still showing.
    engine::GameObject* message = canvas->find("photo_message");
    // A message found without the script cannot be restarted, so a new one is made.
    if (auto* shown = message ? message->getComponent<PhotoMessageScript>() : nullptr)
        shown->restart();
    else
        message = engine::instantiate(MESSAGE, &canvas->transform(), true);
    if (!message)
        return;
    // The last sibling is drawn on top, which also lifts a restarted message over anything added
    // since.
    message->transform().setAsLastSibling();
    if (engine::GameObject* label = message->find("text"))
        if (auto* t = label->getComponent<engine::Text>())
            t->setText(text);
}

void PhotoMessageScript::update(float dt) {
    mAge += std::max(dt, 0.0f);
    const float left = SHOW_SECONDS - mAge;
    // Full alpha holds until the last half second: at age 2.0 the ratio is 1.5 / 0.5 = 3, clamped
    // to 1; at 3.25 it is 0.25 / 0.5 = 0.5. At 3.5 the object is destroyed.
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>())
        group->setAlpha(std::clamp(left / FADE_SECONDS, 0.0f, 1.0f));
    if (left <= 0.0f)
        engine::GameObject::destroy(&gameObject());
}
