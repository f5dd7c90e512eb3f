// The developer's photo picker.
#include "game/gallery/PhotoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/level/GameScript.h"

#include <algorithm>
#include <filesystem>

// Lists the photos of a folder and lets a tap start the level with one of them. photoPaths()
// supplies the names, sorted because a directory is read in no fixed order; a folder that cannot
// be opened gives none, and extensions match in lower case only. fillScroll() then makes an item
// for each texture that loads. A tap leaves its texture in GameScript::CustomTexture and loads the
// main scene.
std::vector<std::string> PhotoWindow::photoPaths() {
    std::vector<std::string> paths;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(engine::Resources::root()) / FOLDER;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file(error) && (ext == ".jpg" || ext == ".png"))
            paths.push_back(std::string(FOLDER) + "/" + entry.path().filename().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void PhotoWindow::show() {
    // Stays empty in a scene without a "game" object; handleCloseClick then has no pointer to
    // start.
    if (engine::GameObject* game = engine::GameObject::findInScene("game"))
        mGameScript = game->getComponent<GameScript>();
    if (!createPanel(PANEL))
        return;
    connectButton("close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "photo.title");
    setLocalizedText("caption/text_dark", "photo.title");
    fillScroll();
    applyAppear(true, false);
}

void PhotoWindow::fillScroll() {
    engine::GameObject* view = findChild("scroll");
    engine::ScrollRect* scroll = view ? view->getComponent<engine::ScrollRect>() : nullptr;
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // The panel has to bring at least one item, since its first child serves as item 0.
    if (!content || content->childCount() == 0) {
        engine::Log::warning("photo window: no item in the scroll list");
        return;
    }
    engine::GameObject* first = &content->child(0)->gameObject();
    mItems.emplace_back(first);
    std::vector<std::shared_ptr<engine::Texture>> photos;
    // Files that do not load are dropped before items are made, so no blank item is left for them.
    for (const std::string& path : photoPaths())
        if (auto texture = engine::Texture::load(path))
            photos.push_back(std::move(texture));
    // The template is the first item; more come from the same template as the first.
    for (size_t i = 1; i < photos.size(); ++i)
        if (engine::GameObject* copy = engine::instantiate(ITEM, &content->transform(), true))
            mItems.emplace_back(copy);
    // Stops at the shorter list: with no photos the panel's own item stays untouched, and if
    // copies fail the last photos are left out.
    for (size_t i = 0; i < photos.size() && i < mItems.size(); ++i) {
        engine::GameObject* item = mItems[i].get();
        if (!item)
            continue;
        if (auto* image = item->getComponent<engine::Image>()) {
            image->setSprite(engine::Sprite::create(photos[i]));
            image->setColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
            image->setPreserveAspect(true);
        }
        if (auto* button = item->getComponent<engine::Button>()) {
            // The handler holds the texture itself rather than an index, so the photo stays loaded
            // for as long as it can be tapped.
            std::shared_ptr<engine::Texture> texture = photos[i];
            mClicks.push_back(button->onClick().subscribe(guard([texture] {
                GameScript::CustomTexture = texture;
                engine::SceneManager::loadScene(PlatformHelper::MainScene());
            })));
        }
    }
}

void PhotoWindow::handleCloseClick() {
    hide(false);
    if (Game::TutorialEnabled)
        if (GameScript* game = mGameScript.get())
            game->startPointerCoroutine();
}
