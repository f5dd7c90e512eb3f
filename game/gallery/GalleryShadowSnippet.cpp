// Picks the wall's tint for an interface image.
#include "game/gallery/GalleryShadowSnippet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/core/Game.h"

// Names are loaded in list order, so the nth name serves wall n. An empty item is dropped without
// holding a place: "a,,b" gives two entries, with b at index 1. Any earlier list is replaced.
bool GalleryShadowSnippet::setColorSprites(std::string_view list) {
    ColorSprites.clear();
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string_view item = list.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!item.empty())
            ColorSprites.push_back(engine::Sprite::load(std::string(item)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return true;
}

void GalleryShadowSnippet::start() {
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    auto* image = gameObject().getComponent<engine::Image>();
    if (!collection || !image)
        return;
    // Walls count from 1. Wall 0 gives -1, which must be caught before the cast to size_t turns it
    // into a huge index. An empty entry in the list is refused the same way as a number past its
    // end.
    const int index = collection->Wall() - 1;
    if (index < 0 || index >= static_cast<int>(ColorSprites.size()) ||
        !ColorSprites[static_cast<size_t>(index)]) {
        engine::Log::warning("gallery: no wall tint for wall " +
                             std::to_string(collection->Wall()));
        return;
    }
    image->setSprite(ColorSprites[static_cast<size_t>(index)]);
}
