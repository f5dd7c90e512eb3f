// The gallery's small notices.
#include "game/gallery/InfoWindows.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"

#include <algorithm>
#include <memory>

#include <string>

// Builds each notice the same way: create the panel, connect the buttons, fill the texts and, as
// the last step, make the panel appear. When createPanel fails, show() stops there and no notice
// comes up. Texts go in as language keys, except the new collection's body, which is put together
// here. A picture that cannot be drawn is switched off, so a missing image does not hold back its
// notice.
void NewCollectionWindow::show() {
    if (!createPanel(PANEL))
        return;
    const Config::CollectionDesc* current = Game::CurrentCollectionDesc();
    const std::string id = current ? current->CollectionId() : "";
    // Set either way, so the panel's own default for santa does not matter.
    if (engine::GameObject* santa = findChild("santa"))
        santa->setActive(id == "event.newyear");
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    connectButton("ok_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "newcollection.title");
    setLocalizedText("caption/text_dark", "newcollection.title");
    std::string text = Game::Loc().getString("newcollection.text");
    const std::string title = Game::Loc().getString("coll." + id);
    // The 3 is the length of "{0}", and only the first one is replaced: "See {0}!" with the title
    // "Rome" becomes "See Rome!". A text without the mark is shown as it is.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, title);
    setText("body/text", text);
    setLocalizedText("ok_button/text", "ok");
    if (engine::GameObject* banner = findChild("banner")) {
        auto* raw = banner->getComponent<engine::RawImage>();
        std::shared_ptr<engine::Texture> texture =
            current && !current->Banner().empty()
                ? engine::Texture::load("gfx/banner/" + current->Banner())
                : nullptr;
        // Without a RawImage or a loaded texture the whole banner object is switched off.
        if (raw && texture)
            raw->setTexture(std::move(texture));
        else
            banner->setActive(false);
    }
    applyAppear(true, false);
}

// titleKey goes to both caption labels, so the two read the same.
void SecretGalleryNoticeWindow::showNotice(const char* panel, const char* titleKey,
                                           const char* textKey) {
    if (!createPanel(panel))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    connectButton("ok_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", titleKey);
    setLocalizedText("caption/text_dark", titleKey);
    setLocalizedText("body/text", textKey);
    setLocalizedText("ok_button/text", "ok");
    applyAppear(true, false);
}

void GalleryPictureInfoWindow::show() {
    // The description is checked first, so a window made with null builds no panel at all.
    if (!mPictureDesc || !createPanel(PANEL))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "pictureinfo.title");
    setLocalizedText("caption/text_dark", "pictureinfo.title");
    // The credits come from the language files, so they read in the player's language.
    const std::string f = mPictureDesc->FileName();
    setLocalizedText("body/author", f + ".author");
    setLocalizedText("body/title", f + ".name");
    setLocalizedText("body/year", f + ".year");
    connectButton("ok_button", [this] { handleOkClick(); });
    setLocalizedText("ok_button/text", "gotit");
    // The painting itself, as large as its box allows in its own shape.
    if (engine::GameObject* picture = findChild("body/picture")) {
        auto* raw = picture->getComponent<engine::RawImage>();
        engine::RectTransform* rect = picture->rectTransform();
        std::shared_ptr<engine::Texture> texture =
            TextureLoader::GetTextureFromGfx(mPictureDesc->Path());
        if (raw && rect && texture && texture->width() > 0 && texture->height() > 0) {
            const engine::Vec2 box = rect->sizeDelta();
            // The smaller ratio wins so that both sides fit: a 1000x500 painting in a 400x300 box
            // gives min(0.4, 0.6) = 0.4 and becomes 400x200. A small painting is enlarged the same
            // way.
            const float scale = std::min(box.x / static_cast<float>(texture->width()),
                                         box.y / static_cast<float>(texture->height()));
            rect->setSizeDelta(engine::Vec2(static_cast<float>(texture->width()) * scale,
                                            static_cast<float>(texture->height()) * scale));
            // The move empties texture, so it has to come after its sizes are read.
            raw->setTexture(std::move(texture));
        } else {
            picture->setActive(false);
        }
    }
    applyAppear(true, false);
}
