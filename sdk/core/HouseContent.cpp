// The game's own promotions, as the simulated services draw them.
#include "sdk/core/HouseContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "sdk/core/OverlayCanvas.h"

#include <algorithm>
#include <memory>

using namespace engine;

namespace sdk {

namespace {

// Holds the promotions and texts in one process-wide store and draws a promotion as a card. set()
// fills the store and next() walks it in a circle. drawCard() takes the promotion from its caller
// and reads the store just for the fallback headline, so a caller may draw a copy it owns. The
// card is laid out from the given size with the origin at its centre and y pointing up, and
// missing images leave plain colours or rectangles.
struct Store {
    std::vector<HousePromotion> promotions;
    HouseContent::Texts texts;
    size_t nextIndex = 0;
};

// The store is built on first use, so a call made during static initialisation finds it ready.
Store& store() {
    static Store s;
    return s;
}

Image* skinned(GameObject* parent, const std::string& name, const char* sprite, Vec2 anchor,
               Vec2 offset, Vec2 size, bool sliced) {
    GameObject* o = OverlayCanvas::rect(parent, name, anchor, offset, size);
    Image& image = o->addComponent<Image>();
    // A missing skin draws plain rectangles; the card stays readable.
    if (auto s = Sprite::load(sprite))
        image.setSprite(std::move(s));
    if (sliced)
        image.setType(Image::Type::Sliced);
    // Skin pieces are decoration and must not catch touches.
    image.setRaycastTarget(false);
    return &image;
}

// The picture fills `size` without stretching: the middle of the image, cut to that shape.
void framedPicture(GameObject* parent, const std::string& name, const std::string& path,
                   Vec2 offset, Vec2 size) {
    GameObject* o = OverlayCanvas::rect(parent, name, {0.5f, 0.5f}, offset, size);
    RawImage& image = o->addComponent<RawImage>();
    image.setRaycastTarget(false);
    if (!path.empty() && image.loadTexture(path) && image.texture()) {
        const float w = static_cast<float>(image.texture()->width());
        const float h = static_cast<float>(image.texture()->height());
        // Compares width to height for the frame and the image. A square image in a 3:4 frame has
        // 1.0 against 0.75, so 0.75 of its width is kept, starting at 0.125. An image of ratio 0.5
        // in the same frame keeps 0.5 / 0.75 = 0.667 of its height, starting at 0.167.
        const float want = size.x / size.y;
        if (w > 0.0f && h > 0.0f) {
            const float have = w / h;
            if (have > want) {
                const float keep = want / have;
                image.setUvRect({(1.0f - keep) * 0.5f, 0.0f, keep, 1.0f});
            } else {
                const float keep = have / want;
                image.setUvRect({0.0f, (1.0f - keep) * 0.5f, 1.0f, keep});
            }
        }
    } else {
        image.setColor(HouseContent::wineDeep());
    }
    // Shares the picture's centre and is 24 units larger each way, so the gilt reaches 12 units
    // beyond every edge. It is added with or without a loaded picture.
    skinned(parent, name + "_frame", "ui/skin/frame_gilt", {0.5f, 0.5f}, offset,
            {size.x + 24.0f, size.y + 24.0f}, true);
}

} // namespace

void HouseContent::set(std::vector<HousePromotion> promotions, Texts texts) {
    Store& s = store();
    s.promotions = std::move(promotions);
    s.texts = std::move(texts);
    // The turn starts again at the first promotion. Pointers from an earlier next() lead into the
    // replaced list and must not be kept across set() or clear().
    s.nextIndex = 0;
}

void HouseContent::clear() {
    set({}, Texts{});
}

const HouseContent::Texts& HouseContent::texts() {
    return store().texts;
}

const std::vector<HousePromotion>& HouseContent::promotions() {
    return store().promotions;
}

const HousePromotion* HouseContent::next() {
    Store& s = store();
    if (s.promotions.empty())
        return nullptr;
    // Three promotions come out as 0, 1, 2, 0 and so on. The pointer leads into the store, so copy
    // the promotion to keep it longer.
    const HousePromotion* p = &s.promotions[s.nextIndex % s.promotions.size()];
    s.nextIndex = (s.nextIndex + 1) % s.promotions.size();
    return p;
}

std::string HouseContent::format(const std::string& pattern, int value) {
    std::string out = pattern;
    // Replaces the first {0} and no other: "Reward in {0}" with 5 gives "Reward in 5". A pattern
    // without the mark comes back unchanged.
    const size_t at = out.find("{0}");
    if (at != std::string::npos)
        out.replace(at, 3, std::to_string(value));
    return out;
}

void HouseContent::drawCard(GameObject* parent, const HousePromotion* promotion, Vec2 size,
                            bool compact) {
    const Texts& t = texts();
    const std::string headline = promotion ? promotion->headline : t.fallbackHeadline;
    skinned(parent, "paper", "ui/skin/panel", {0.5f, 0.5f}, {0, 0}, size, true);
    if (compact) {
        // A thumbnail over its title in up to two small lines.
        const float side = std::min(size.x - 34.0f, size.y - 60.0f);
        framedPicture(parent, "picture", promotion ? promotion->picture : std::string(), {0, 14.0f},
                      {side, side});
        // The small card names the painting by its title, not by the promotion's headline; without
        // a promotion it shows the fallback headline.
        Text* line =
            OverlayCanvas::label(parent, "headline", promotion ? promotion->title : headline, 12.0f,
                                 {0.5f, 0.0f}, {0, 17.0f}, {size.x - 18.0f, 26.0f});
        line->setColor(ink());
        line->setWrap(true);
        line->setBestFit(true, 7.0f, 12.0f);
        return;
    }
    const float inner = size.x - 60.0f;
    // y is the top edge of the free space and moves down after each block. A 470 by 690 card
    // starts at 345 - 30 = 315, with an inner width of 410.
    float y = size.y * 0.5f - 30.0f;
    if (promotion && !promotion->banner.empty()) {
        // Half the height of a 768 by 432 image at this width, because the UV rectangle below
        // shows just the middle half of the image. For 410 units that is about 115. Change both
        // together or the banner is stretched.
        const float bannerH = inner * 432.0f / 768.0f * 0.5f;
        GameObject* strip = OverlayCanvas::rect(parent, "banner", {0.5f, 0.5f},
                                                {0, y - bannerH * 0.5f}, {inner, bannerH});
        RawImage& banner = strip->addComponent<RawImage>();
        banner.setRaycastTarget(false);
        if (banner.loadTexture(promotion->banner))
            banner.setUvRect({0.0f, 0.25f, 1.0f, 0.5f});
        else
            banner.setColor(wine());
        // The room is used up even when the banner failed to load, since a coloured strip stands
        // there.
        y -= bannerH + 24.0f;
    }
    Text* head = OverlayCanvas::label(parent, "headline", headline, 26.0f, {0.5f, 0.5f},
                                      {0, y - 24.0f}, {inner, 48.0f});
    head->setFont(FontLibrary::Style::Bold);
    head->setColor(wine());
    head->setBestFit(true, 14.0f, 26.0f);
    y -= 60.0f;
    const float textBlock = 96.0f;
    // The picture gets what is left above the text block. In the 470 by 690 card with a banner, y
    // is now about 116, so the height is 116 + 219 - 24 = 311 and the width 233. The floor of 80
    // keeps a low card from giving a tiny or negative height.
    const float pictureH = std::max(80.0f, y - (-size.y * 0.5f + 30.0f + textBlock) - 24.0f);
    const float pictureW = std::min(inner - 24.0f, pictureH * 0.75f);
    framedPicture(parent, "picture", promotion ? promotion->picture : std::string(),
                  {0, y - 12.0f - pictureH * 0.5f}, {pictureW, pictureH});
    y -= pictureH + 36.0f;
    // The plain card leaves this block empty, but its picture is sized as if the text were there.
    if (promotion) {
        Text* title = OverlayCanvas::label(parent, "title", promotion->title, 24.0f, {0.5f, 0.5f},
                                           {0, y - 20.0f}, {inner, 40.0f});
        title->setFont(FontLibrary::Style::Bold);
        title->setColor(ink());
        title->setBestFit(true, 14.0f, 24.0f);
        Text* painter = OverlayCanvas::label(parent, "subtitle", promotion->subtitle, 20.0f,
                                             {0.5f, 0.5f}, {0, y - 56.0f}, {inner, 32.0f});
        painter->setColor(inkSoft());
        painter->setBestFit(true, 12.0f, 20.0f);
    }
}

} // namespace sdk

namespace {
// Registers clear() with the engine's static state. After it runs, the texts are the defaults from
// the header and next() answers nullptr until set() is called again.
const engine::StaticState::Registration registration{
    "sdk::HouseContent", engine::StaticState::Stage::Values, [] { sdk::HouseContent::clear(); }};
} // namespace
