// One banner card of the rich collections window.
#include "game/gallery/RichCollectionItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/io/Packages.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/PicturePackages.h"
#include "game/core/User.h"
#include "game/gallery/RichCollectionsWindow.h"
#include "game/level/LevelBuilder.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;

// Fills one collection card and slides its banner as the list scrolls. onCreate() gathers the
// parts, which setGameItem() needs to write banner and progress; start() measures them, and
// update() looks after a banner still on its way and the parallax. decideMarks() works from its
// arguments alone: an unlocked collection with 3 of 12 pictures gets the bar at 0.25, a complete
// one the checkmark unless it is current, a locked one the lock unless it is the current
// selection. The play icon follows current alone.
RichCollectionItem::Marks RichCollectionItem::decideMarks(int restored, int pictures, bool unlocked,
                                                          bool current, bool currentSelection) {
    Marks m;
    if (unlocked && pictures > 0 && restored < pictures) {
        m.progressBar = true;
        m.fraction = static_cast<float>(std::max(0, restored)) / static_cast<float>(pictures);
    } else if (unlocked) {
        m.checkmark = restored >= pictures && !current;
    } else {
        m.lock = !currentSelection;
    }
    m.playIcon = current;
    return m;
}

void RichCollectionItem::onCreate() {
    GameObject& self = gameObject();
    if (GameObject* item = self.find("item")) {
        mButton = item->getComponent<engine::Button>();
        mLock = item->find("lock");
        mCheckmark = item->find("checkmark");
        mPlayIcon = item->find("playicon");
        if (GameObject* panel = item->find("panel"))
            mRect = panel->rectTransform();
        if (GameObject* background = item->find("panel/background")) {
            mBackground = background->rectTransform();
            mBackgroundImage = background->getComponent<engine::RawImage>();
        }
    } else {
        engine::Log::warning("collections: a card without \"item\"");
    }
    mProgressbar = self.find("progressbar");
}

void RichCollectionItem::start() {
    // The card's great-grandparent is the list's viewport (card, content, viewport mask).
    engine::Transform* t = &gameObject().transform();
    // Stops early when there is no parent; mScroll then stays empty and update() does no parallax.
    for (int i = 0; i < 3 && t; ++i)
        t = t->parent();
    if (t)
        mScroll = t->gameObject().rectTransform();
    const engine::RectTransform* background = mBackground.get();
    const engine::RectTransform* panel = mRect.get();
    // The spare height is how far the background can slide behind the panel: 300 in a panel of 200
    // leaves 100.
    if (background && panel)
        mParallaxLength = background->rect().height - panel->rect().height;
}

void RichCollectionItem::update(float dt) {
    if (!mBannerPending.empty()) {
        mWaitingTime += std::max(dt, 0.0f);
        if (engine::RawImage* image = mBackgroundImage.get()) {
            // Swings between 0.6 and 1.0, once in about 2.1 seconds (2 pi / 3).
            const float shade = 0.8f + 0.2f * std::cos(mWaitingTime * 3.0f);
            image->setColor({shade, shade, shade, 1.0f});
        }
        // Tried again only when the arrivals count has changed. The copy is needed: setBanner()
        // takes a reference and clears mBannerPending early, which would empty its own argument.
        if (mSeenArrivals != engine::Resources::arrivals())
            setBanner(std::string(mBannerPending));
    }
    const engine::RectTransform* viewport = mScroll.get();
    const engine::RectTransform* panel = mRect.get();
    engine::RectTransform* background = mBackground.get();
    if (!viewport || !panel || !background)
        return;
    engine::Vec3 corners[4];
    viewport->worldCorners(corners);
    // The lowest and highest y are searched for, so the order of the corners does not matter.
    float y0 = corners[0].y, y1 = corners[0].y;
    for (const engine::Vec3& c : corners) {
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    engine::Vec3 own[4];
    panel->worldCorners(own);
    const float y = (own[0].y + own[1].y + own[2].y + own[3].y) / 4.0f;
    // The card's middle as a share of the viewport's height: 350 between 100 and 600 gives 0.5,
    // and a parallax length of 100 then moves the background to -50. The clamp stops the slide for
    // cards outside the view, and a viewport without height gives 0 instead of a division by zero.
    const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    background->setAnchoredPosition(engine::Vec2(0.0f, -t * mParallaxLength));
}

void RichCollectionItem::setGameItem(const Config::GameItemDesc& item, bool currentSelection) {
    setBottomText(Game::Loc().getString(item.TitleKey()));
    setBanner(item.Banner());
    setProgress(item, currentSelection);
    // What the player can open next from here is fetched now (the browser game).
    if (item.isUnlocked(Game::User().MainMuseum()))
        PicturePackages::requestCollection(item.GameItemId());
}

void RichCollectionItem::setBottomText(const std::string& text) {
    if (GameObject* label = gameObject().find("item/bottom/text"))
        if (auto* t = label->getComponent<engine::Text>())
            t->setText(text);
}

void RichCollectionItem::setBanner(const std::string& banner) {
    engine::RawImage* image = mBackgroundImage.get();
    // Cleared before the early return, so a card given another banner stops waiting for the old
    // one.
    mBannerPending.clear();
    if (!image || banner.empty())
        return;
    // Takes off the grey shade left from waiting.
    image->setColor(engine::Color::white());
    const std::string path = "gfx/banner/" + banner;
    // The browser game's banners come with the rest of its files after the first screen: until
    // then the card shows the loading look and takes its banner on arrival.
    if (engine::Packages::fetching() && !engine::Resources::exists(path + ".jpg") &&
        !engine::Resources::exists(path + ".png") && !engine::Resources::exists(path)) {
        mBannerPending = banner;
        // Noted before the request, so whatever it brings counts as new in update().
        mSeenArrivals = engine::Resources::arrivals();
        image->setTexture(LevelBuilder::placeholderTexture());
        engine::Packages::request(PicturePackages::REST);
        return;
    }
    // A failed load keeps the texture the image already had.
    if (std::shared_ptr<engine::Texture> texture = engine::Texture::load(path))
        image->setTexture(std::move(texture));
}

void RichCollectionItem::setProgress(const Config::GameItemDesc& item, bool currentSelection) {
    User::Museum& museum = Game::User().MainMuseum();
    const int restored = item.getFrameCount(museum);
    const int pictures = item.PictureCount();
    // Not the same as currentSelection: this one decides the play icon and the checkmark, the
    // other only the lock.
    const bool current = item.GameItemId() == RichCollectionsWindow::currentCollection();
    const Marks m =
        decideMarks(restored, pictures, item.isUnlocked(museum), current, currentSelection);
    if (GameObject* bar = mProgressbar.get()) {
        bar->setActive(m.progressBar);
        if (m.progressBar) {
            if (GameObject* fill = bar->find("progress")) {
                if (auto* raw = fill->getComponent<engine::RawImage>()) {
                    engine::Rect uv = raw->uvRect();
                    // Cropped by the same fraction as the bar is narrowed below: at 0.25 a quarter
                    // of the texture fills a quarter of the width, so it is not squeezed.
                    uv.width = m.fraction;
                    raw->setUvRect(uv);
                }
                engine::Vec3 scale = fill->transform().localScale();
                scale.x = m.fraction;
                fill->transform().setLocalScale(scale);
            }
            if (GameObject* text = bar->find("text"))
                if (auto* t = text->getComponent<engine::Text>())
                    t->setText(std::to_string(restored) + " / " + std::to_string(pictures));
        }
    }
    // The marks are set on or off each time, so filling a card again clears those of its last
    // item.
    if (GameObject* lock = mLock.get())
        lock->setActive(m.lock);
    if (GameObject* check = mCheckmark.get())
        check->setActive(m.checkmark);
    if (GameObject* play = mPlayIcon.get())
        play->setActive(m.playIcon);
}
