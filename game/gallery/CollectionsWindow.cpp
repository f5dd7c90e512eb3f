// The plain collections list.
#include "game/gallery/CollectionsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"

#include <algorithm>

namespace {
// Looks only at the first collection of the secret museum, so an absent museum or one with no
// collections gives false and the list gets no secret row.
bool secretShown() {
    const Config::MuseumDesc* secret = Game::SecretMuseumDesc();
    if (!secret || secret->Collections().empty())
        return false;
    return Game::User().SecretMuseum().hasUnfogged(secret->Collections().front()->CollectionId(),
                                                   true);
}

// A path that isn't in the row, or a child without a Text, is skipped silently, so a row template
// may leave out either label. Text and colour are set together, which overrides whatever colour
// the template had.
void setTextAt(engine::GameObject& item, const char* path, const std::string& text,
               engine::Color color) {
    if (engine::GameObject* child = item.find(path))
        if (auto* t = child->getComponent<engine::Text>()) {
            t->setText(text);
            t->setColor(color);
        }
}
} // namespace

// The flags are not exclusive: a current ordinary collection without progress gets both active and
// locked. Progress outranks the event flag once a collection isn't current, so a started event
// that is not current shows as visited. A current event without progress is lockedEvent alone,
// because the event background needs started.
CollectionsWindow::Backgrounds CollectionsWindow::decideBackgrounds(bool current, bool event,
                                                                    bool started) {
    Backgrounds b;
    b.active = current && !event;
    b.event = current && event && started;
    b.visited = !current && started;
    b.locked = !started && !event;
    b.lockedEvent = !started && event;
    return b;
}

void CollectionsWindow::show() {
    if (!createPanel(PANEL))
        return;
    if (engine::GameObject* text = findChild("caption/gold_bar/text"))
        mGoldText = text->getComponent<engine::Text>();
    updateGold();
    // The number passed with the event is ignored, since updateGold reads the formatted gold from
    // the user. The handler captures this, so its connection is kept in a member of the window.
    mGoldChanged = Game::OnGoldChanged.subscribe([this](int) { updateGold(); });
    connectButton("caption/close_button", [this] { handleCloseClick(); });
    setLocalizedText("caption/text", "collections.title");
    setLocalizedText("caption/text_dark", "collections.title");
    // Each step of the lookup tolerates a missing part and leaves content null, which leads to the
    // warning below instead of a crash.
    engine::GameObject* view = findChild("body/scrollview");
    engine::ScrollRect* scroll = view ? view->getComponent<engine::ScrollRect>() : nullptr;
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    if (content && museum) {
        // Builds one row and records it in mItems before filling it. A template that can't be
        // instantiated adds nothing, so positions in mItems need not match collection indexes; the
        // secret row shifts them by one as well.
        auto add = [&](int index) {
            if (engine::GameObject* item = engine::instantiate(ITEM, content, true)) {
                mItems.emplace_back(item);
                initCollectionItem(*item, index);
            }
        };
        if (secretShown())
            add(-1);
        for (size_t i = 0; i < museum->Collections().size(); ++i)
            add(static_cast<int>(i));
        // Set after the rows exist, because a normalized position is a fraction of the content,
        // which grows with each row.
        scroll->setVerticalNormalizedPosition(1.0f);
    } else {
        engine::Log::warning("collections: the list window has no scroll list or museum");
    }
    // Runs on both branches, so the window still appears, and can be closed, when the list could
    // not be filled.
    applyAppear(true, false);
}

void CollectionsWindow::updateGold() {
    if (engine::Text* text = mGoldText.get())
        text->setText(Game::User().GoldStr());
}

// The row's look and its click are both decided here from the user's state at this moment; only
// the gold is refreshed later. The secret row is finished in its own branch and returns before any
// collection is looked up.
void CollectionsWindow::initCollectionItem(engine::GameObject& item, int index) {
    auto background = [&item](const char* name, bool on) {
        if (engine::GameObject* b = item.find(name))
            b->setActive(on);
    };
    engine::Button* button = item.getComponent<engine::Button>();
    if (index < 0) {
        // All ordinary backgrounds are switched off first, because the template may come with some
        // of them active.
        for (const char* name : BACKGROUNDS)
            background(name, false);
        background("background_secret", true);
        setTextAt(item, "text", Game::Loc().getString("collections.secretgallery"),
                  engine::Color(1, 1, 1, 1));
        setTextAt(item, "text_progress", "", engine::Color(1, 1, 1, 1));
        if (button)
            mItemClicks.push_back(
                button->onClick().subscribe(guard([this] { handleCollectionClick(-1); })));
        return;
    }
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    if (!museum || index >= static_cast<int>(museum->Collections().size()))
        return;
    const Config::CollectionDesc& c = *museum->Collections()[static_cast<size_t>(index)];
    User::Museum& progress = Game::User().CurrentMuseum();
    const std::string& id = c.CollectionId();
    // The marker counts anywhere in the id, not just at its start.
    const bool event = id.find("event.") != std::string::npos;
    const bool current = id == progress.getCurrentCollectionId();
    const bool started = progress.getProgress(id) > 0;
    const Backgrounds b = decideBackgrounds(current, event, started);
    background("background_secret", false);
    background("background_active", b.active);
    background("background_event", b.event);
    background("background_visited", b.visited);
    background("background_locked", b.locked);
    background("background_locked_event", b.lockedEvent);
    // For a fogged collection this count is replaced by the number of unfogged pictures in the
    // secret museum's first collection, or by 0 when there is none. The total still comes from the
    // collection's own picture count.
    int restored = progress.getFrameCount(id);
    if (c.Fogged()) {
        const Config::MuseumDesc* secret = Game::SecretMuseumDesc();
        restored = secret && !secret->Collections().empty()
                       ? Game::User().SecretMuseum().getUnfoggedCount(
                             secret->Collections().front()->CollectionId(), false, false)
                       : 0;
    }
    const engine::Color lapis(TEXT_R, TEXT_G, TEXT_B, TEXT_A);
    setTextAt(item, "text", Game::Loc().getString("coll." + id), lapis);
    setTextAt(item, "text_progress",
              std::to_string(restored) + " / " + std::to_string(c.PictureCount()), lapis);
    if (button) {
        // A row without progress is neither interactable nor subscribed. The handler captures the
        // index rather than the collection, so the click looks it up again in the museum that is
        // current by then.
        button->setInteractable(started);
        if (started)
            mItemClicks.push_back(button->onClick().subscribe(
                guard([this, index] { handleCollectionClick(index); })));
    }
}

// Switching collection or museum changes the user's state first and then loads the gallery scene
// again, which builds its pictures from that state.
void CollectionsWindow::handleCollectionClick(int index) {
    User& user = Game::User();
    if (index < 0) {
        user.setCurrentMuseumId(Config::SECRET_MUSEUM);
        engine::SceneManager::loadScene("gallery");
        return;
    }
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    if (!museum || index >= static_cast<int>(museum->Collections().size()))
        return;
    const Config::CollectionDesc& c = *museum->Collections()[static_cast<size_t>(index)];
    User::Museum& progress = user.CurrentMuseum();
    // The gallery behind the window already shows this collection, so closing is enough and no
    // scene is loaded.
    if (c.CollectionId() == progress.getCurrentCollectionId()) {
        hide(false);
        return;
    }
    progress.setCurrentCollectionId(c.CollectionId());
    // Selects the picture at the progress index, kept within the collection. With 10 pictures,
    // progress 3 selects 3 and progress 10 selects 9; a collection with no pictures gives 0
    // instead of -1.
    progress.setSelected(
        c.CollectionId(),
        std::max(0, std::min(progress.getProgress(c.CollectionId()), c.PictureCount() - 1)));
    engine::SceneManager::loadScene("gallery");
}
