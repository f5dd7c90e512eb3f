// The banner list of the collections.
#include "game/gallery/RichCollectionsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/User.h"
#include "game/gallery/RichCollectionItem.h"

#include <algorithm>

// Builds a scrolling list with a card for each collection of the main museum, places the list at
// its current collection and acts on taps. show() takes the cards from cardOrder(), connects them
// to onItemClick() and records them in mChildMap, which scrollToCurrentItem() reads, so the map
// has to be filled before scrolling. currentCollection() is worked out anew at each use; it
// affects the order, the scroll target and whether a locked card can be played. A tap either
// closes the window with mSelection set, or stores the choice in the user's museum and loads a
// scene.
std::string RichCollectionsWindow::currentCollection() {
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    User::Museum& museum = Game::User().MainMuseum();
    const std::string current = museum.getCurrentCollectionId();
    // A collection that still has progress to make stays current. The empty list is tested here
    // because front() below needs at least one collection.
    if (!museum.isFullProgress(current) || !main || main->Collections().empty())
        return current;
    // An empty answer means there is nothing to move on to, so the finished collection remains
    // current.
    std::string next = museum.getNextCollectionId(main->Collections().front()->CollectionId());
    return next.empty() ? current : next;
}

std::vector<const Config::CollectionDesc*> RichCollectionsWindow::cardOrder() {
    std::vector<const Config::CollectionDesc*> open, rest;
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    if (!main)
        return open;
    const std::string cur = currentCollection();
    const User::Museum& museum = Game::User().MainMuseum();
    // The conditional picks one of the two lists by reference. With A locked, B open and C locked
    // but current, the result is B, C, A. The pointers belong to the configuration, not to the
    // list.
    for (const auto& c : main->Collections())
        (museum.isUnlocked(c->CollectionId()) || c->CollectionId() == cur ? open : rest)
            .push_back(c.get());
    open.insert(open.end(), rest.begin(), rest.end());
    return open;
}

bool RichCollectionsWindow::tapGoesToGallery(const Config::CollectionDesc& collection) {
    return Game::User().MainMuseum().getProgress(collection.CollectionId()) > 0;
}

void RichCollectionsWindow::show() {
    if (!createPanel(PANEL))
        return;
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "collections.title");
    setLocalizedText("caption/text_dark", "collections.title");
    if (engine::GameObject* view = findChild("body/scrollview")) {
        mScroll = view->getComponent<engine::ScrollRect>();
        mScrollTransform = view->rectTransform();
    }
    engine::ScrollRect* scroll = mScroll.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) {
        // Without a list the window still appears, with its title and close button working.
        engine::Log::warning("collections: the window has no scroll list");
        applyAppear(true, false);
        return;
    }
    const std::string cur = currentCollection();
    mChildMap.clear();
    for (const Config::CollectionDesc* collection : cardOrder()) {
        engine::GameObject* card = engine::instantiate(ITEM, content, true);
        RichCollectionItem* item = card ? card->getComponent<RichCollectionItem>() : nullptr;
        // A card that cannot be made is skipped alone; it gets no map entry, so scrolling to it
        // does nothing.
        if (!item)
            continue;
        item->setGameItem(*collection, collection->CollectionId() == cur);
        // The handler keeps a pointer into the configuration, which must therefore outlive the
        // window's cards.
        if (engine::Button* button = item->Button())
            mCardClicks.push_back(button->onClick().subscribe(
                guard([this, collection] { onItemClick(*collection); })));
        // The number in the pair is stored as 0 here; scrolling reads only the card's transform.
        mChildMap[collection->CollectionId()] = {
            0, engine::Ref<engine::RectTransform>(card->rectTransform())};
    }
    scrollToCurrentItem();
    applyAppear(true, false);
}

void RichCollectionsWindow::scrollToCurrentItem() {
    const auto found = mChildMap.find(currentCollection());
    engine::ScrollRect* scroll = mScroll.get();
    const engine::RectTransform* viewport = mScrollTransform.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    const engine::RectTransform* card =
        found != mChildMap.end() ? found->second.second.get() : nullptr;
    if (!card || !viewport || !content)
        return;
    // Cards made a moment ago may not be laid out yet, so layout is forced before any size or
    // position is read.
    engine::Canvas::forceUpdateCanvases();
    // The current card a little above the middle of the view, as far as the list reaches.
    const float h = card->rect().height;
    const float H = viewport->rect().height;
    // The card's centre, whatever its pivot: at y -400 with pivot 1 and height 200 it is -500.
    const float p = card->localPosition().y + (0.5f - card->pivot().y) * h;
    const float room = std::max(0.0f, content->rect().height - H);
    // With that centre and a view 600 high, y is 500 - 300 + 20 = 220. The clamp stops at the
    // list's ends, and room is never negative, which keeps its bounds in order.
    const float y = std::clamp(-p - 0.5f * H + 0.1f * h, 0.0f, room);
    content->setAnchoredPosition(engine::Vec2(content->anchoredPosition().x, y));
}

void RichCollectionsWindow::onItemClick(const Config::CollectionDesc& collection) {
    User& user = Game::User();
    User::Museum& museum = user.MainMuseum();
    const std::string& id = collection.CollectionId();
    // A locked card that is also the list's current collection is played like an open one.
    if (!museum.isUnlocked(id) && id != currentCollection()) {
        // Set before hide(), so the choice can already be read when closing begins.
        mSelection = &collection;
        hide(false);
        return;
    }
    user.setCurrentMuseumId(Config::MAIN_MUSEUM);
    // This can change what currentCollection() answers, so the lock test has to come before it.
    museum.setCurrentCollectionId(id);
    // Progress serves as the picture index, held to the last picture: of 12 pictures, progress 5
    // selects 5 and progress 12 selects 11. A collection without pictures selects 0.
    museum.setSelected(
        id, std::max(0, std::min(museum.getProgress(id), collection.PictureCount() - 1)));
    const bool gallery = tapGoesToGallery(collection);
    engine::Log::info(
        engine::logLine("collections: ", id, gallery ? " in the gallery" : " played"));
    engine::SceneManager::loadScene(gallery ? "gallery" : PlatformHelper::MainScene());
}

void RichCollectionsWindow::handleCloseClick() {
    hide(false);
}
