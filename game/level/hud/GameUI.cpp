// The level HUD: set-up of the controls, the window host, the skip, the completion, the
// counting of the reward into the gold bar and the hand-back to the level controller.
#include "game/level/hud/GameUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/SoundManager.h"
#include "game/core/User.h"
#include "game/features/giftbox/GiftBoxWindow.h"
#include "game/features/giftbox/PictureGiftIconScript.h"
#include "game/features/missions/DailyMissionWindow.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/gallery/InfoWindows.h"
#include "game/gallery/PhotoWindow.h"
#include "game/level/GameScript.h"
#include "game/level/ProgressBar.h"
#include "game/level/SpecialMode.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"
#include "game/level/hud/FlyingCoinScript.h"
#include "game/level/hud/HardLevelWindow.h"
#include "game/level/hud/HudText.h"
#include "game/level/hud/LevelFailedWindow.h"
#include "game/level/hud/PulseScript.h"
#include "game/level/hud/RewardWindow.h"
#include "game/level/hud/RibbonScript.h"
#include "game/level/hud/SecretKeyPanelScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/SafeAreaScript.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIShowHide.h"
#include "game/ui/UIWindow.h"
#include "game/ui/settings/CheatWindow.h"
#include "game/ui/settings/RateUsWindow.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Builds the level's interface and carries the player from the first touch to the hand-back of the
// finished level. setUp() finds the controls by path in the canvas and wires their clicks, while
// setGameScript() subscribes to the level controller's events. Once the picture is whole,
// onComplete() clears the controls, onRewardReady() opens the reward window, and onCollectClick()
// starts a coroutine that counts the gold into the bar and ends in onLevelFinished(), directly or
// by way of the gift box. One-way flags such as mSkipDone and mCollectStarted keep these stages
// from running twice.
constexpr const char* HUD_TEMPLATE = "ui/level_hud_pref";
constexpr const char* FLYING_COIN_TEMPLATE = "ui/flying_coin_pref";
constexpr const char* FLYING_KEY_TEMPLATE = "ui/flying_key_pref";
constexpr const char* RIBBON_TEMPLATE = "ui/ribbon_pref";
constexpr const char* PICTURE_GIFT_TEMPLATE = "ui/picture_gift_icon_pref";
constexpr const char* SKIP_PLACE = "RV_Skip";

// A null root, a missing object and a missing component all come back as null. That lets setUp()
// chain lookups through parts a canvas may lack and test just the final result.
template <class T> T* componentAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->find(path) : nullptr;
    return object ? object->getComponent<T>() : nullptr;
}

engine::Button* buttonAt(engine::GameObject* root, std::string_view path) {
    return componentAt<engine::Button>(root, path);
}

// Accepts null, so callers can pass a control straight from its reference without checking that
// this canvas has one.
void showPanel(UIShowHide* panel, bool visible) {
    if (panel)
        panel->show(visible);
}

SpecialMode::Level* currentSpecialLevel() {
    return SpecialMode::Inst().Current();
}

// A negative count is written as 0, so the label does not drop below "Moves: 0".
std::string movesLine(int movesLeft) {
    return HudText::format("Moves: {0}", std::to_string(std::max(0, movesLeft)));
}

// No advertisement implementation counts as no video, which leaves free skips as the one way to be
// offered a skip.
bool hasRewardedVideo() {
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}

} // namespace

GameUI::GameUI() = default;
GameUI::~GameUI() = default;

// Stores the controller and turns its events into calls on this HUD. The connections are added to
// mConnections without dropping earlier ones, so call it once per HUD with a real controller, or
// handlers would run twice. Passing null just forgets the controller; the methods that use
// mGameScript test it first.
void GameUI::setGameScript(::GameScript* gameScript) {
    mGameScript = gameScript;
    if (!gameScript)
        return;
    ::GameScript::LevelEvents& events = gameScript->Events();
    mConnections.push_back(events.ProgressChanged.subscribe([this](float p) { setProgress(p); }));
    mConnections.push_back(events.BossStepsSet.subscribe([this](int steps) {
        if (auto* bar = mProgressBar.get())
            bar->SetBossSteps(steps);
    }));
    mConnections.push_back(events.BossStepReached.subscribe([this](int step) {
        if (auto* bar = mProgressBar.get())
            bar->OnNextBossStep(step);
    }));
    mConnections.push_back(events.TilesMoved.subscribe([this] { onTilesMoved(); }));
    mConnections.push_back(events.TouchedDown.subscribe([this] { onGameTouchDown(); }));
    mConnections.push_back(events.SkipEnabled.subscribe([this] { onSkipEnabled(); }));
    mConnections.push_back(events.Completed.subscribe([this] { onComplete(); }));
    mConnections.push_back(
        events.RewardReady.subscribe([this](int32_t gold) { onRewardReady(gold); }));
    mConnections.push_back(
        events.SecretKeyTaken.subscribe([this](TileScript* tile) { onSecretKeyClick(tile); }));
    mConnections.push_back(
        events.SpecialEndReached.subscribe([this] { showSpecialEndLevelButton(); }));
    mConnections.push_back(events.GuiShown.subscribe([this](bool shown) { showGui(shown); }));
}

// Touches the progress bar and the home button alone; the skip, gold and key panels keep whatever
// state they had.
void GameUI::showGui(bool visible) {
    if (auto* bar = mProgressBar.get())
        showPanel(bar->UIShowHide(), visible);
    showPanel(mHomeButton.get(), visible);
}

bool GameUI::LevelFinished() const {
    const ::GameScript* game = mGameScript.get();
    return game && game->LevelFinished();
}

// No fader at all counts as hidden, so a caller waiting for the screen to clear is not held up by
// a canvas without one.
bool GameUI::FaderHidden() const {
    const UIFaderScript* fader = FaderScript();
    return !fader || fader->State() == UIFaderScript::FaderState::Hidden;
}

engine::RectTransform* GameUI::CanvasRect() const {
    return mCanvas ? mCanvas->gameObject().rectTransform() : nullptr;
}

engine::RectTransform* GameUI::GameAreaRect() const {
    engine::GameObject* area = mSafeArea ? mSafeArea->find("game_area") : nullptr;
    return area ? area->rectTransform() : nullptr;
}

// Finds the lowest edge among the top controls now shown, in the same space as their corners, with
// y growing upwards. The result is empty when none of them is visible and active, which a caller
// must tell apart from an edge at 0.
std::optional<float> GameUI::TopControlsBottom() const {
    const UIShowHide* panels[] = {
        mProgressBar ? mProgressBar->UIShowHide() : nullptr, mHomeButton.get(),
        mSecretKeyPanel ? mSecretKeyPanel->UIShowHide() : nullptr, mGoldBar.get()};
    std::optional<float> bottom;
    for (const UIShowHide* panel : panels) {
        if (!panel || !panel->Visible || !panel->gameObject().activeInHierarchy())
            continue;
        const engine::RectTransform* rect = panel->gameObject().rectTransform();
        if (!rect)
            continue;
        // Where it rests when shown, even while it is still sliding in.
        engine::Vec3 corners[4];
        rect->worldCorners(corners);
        // The distance still to travel to the resting place. A panel that rests at y 900 but is
        // now at 1000 gives -100, so a lowest corner at 960 counts as 860.
        const float rest = panel->InitPosition.y - panel->transform().position().y;
        const float edge = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        // The first panel found compares with itself, because the optional is still empty; later
        // ones can only lower the value.
        bottom = std::min(bottom.value_or(edge + rest), edge + rest);
    }
    return bottom;
}

void GameUI::onCreate() {
    setUp();
}

void GameUI::onDestroy() {
    // The subscribed handlers capture this HUD by plain pointer, so their connections are let go
    // here, together with the object they call.
    mConnections.clear();
    mWindows.reset();
}

void GameUI::setUp() {
    // The canvas is looked up by name, and a copy made from the template is renamed to match, so a
    // later search for "canvas" finds either kind.
    engine::GameObject* canvasObject = engine::GameObject::findInScene("canvas");
    if (!canvasObject) {
        // A level scene without its own interface gets the standard one.
        canvasObject = engine::instantiate(HUD_TEMPLATE);
        if (canvasObject)
            canvasObject->setName("canvas");
    }
    if (!canvasObject) {
        engine::Log::error("GameUI: no canvas and no template " + std::string(HUD_TEMPLATE));
        return;
    }
    mCanvas = canvasObject->getComponent<engine::Canvas>();
    mSafeAreaScript = canvasObject->getComponent<::SafeAreaScript>();
    mSafeArea = canvasObject->find("safe_area");
    engine::GameObject* safeArea = mSafeArea.get();
    // A missing safe area is reported but does not stop the set-up: the lookups below accept null
    // and leave those controls empty.
    if (!safeArea)
        engine::Log::warning("GameUI: the canvas has no safe_area");

    const bool special = SpecialMode::Inst().Enabled();
    SpecialMode::Level* level = currentSpecialLevel();

    // 1-3: the progress bar and the moves of a move-limited level.
    mProgressBar = componentAt<::ProgressBar>(safeArea, "pb");
    engine::GameObject* pb = mProgressBar ? &mProgressBar->gameObject() : nullptr;
    if (auto* bar = mProgressBar.get())
        showPanel(bar->UIShowHide(), true);
    if (special && pb)
        if (engine::GameObject* text = pb->find("text"))
            text->setActive(false);
    // Searched under the progress bar, so a canvas without the bar has no moves label either. The
    // label is switched off unless the current special level limits its moves.
    mMovesText = componentAt<engine::Text>(pb, "moves_text");
    if (auto* moves = mMovesText.get()) {
        if (level && level->MoveRestriction() != 0)
            moves->setText(movesLine(level->MovesLeft()));
        else
            moves->gameObject().setActive(false);
    }

    // 4-5: skip and home.
    mSkipButton = componentAt<UIShowHide>(canvasObject, "skip_button");
    if (auto* button = buttonAt(canvasObject, "skip_button"))
        mConnections.push_back(button->onClick().subscribe([this] { handleSkipClick(); }));
    mHomeButton = componentAt<UIShowHide>(canvasObject, "home_button");
    if (auto* button = buttonAt(canvasObject, "home_button"))
        mConnections.push_back(button->onClick().subscribe([this] { handleHomeClick(); }));
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    // The very first picture keeps the player in the level.
    if (picture && picture->IndexInWorld() > 0 && !special)
        showPanel(mHomeButton.get(), true);

    // 6: the gold bar.
    if (engine::GameObject* goldBar = safeArea ? safeArea->find("gold_bar") : nullptr) {
        mGoldBar = goldBar->getComponent<UIShowHide>();
        mGoldBarPulse = goldBar->getComponent<PulseScript>();
        mGoldBarText = componentAt<engine::Text>(goldBar, "text");
    }
    // The bar gets its amount now although it is not shown here; onRewardReady() slides it in
    // later with the figure already in place.
    showGoldBarValue(Game::User().Gold());

    // 7-8: the hidden developer button.
    if (auto* button = buttonAt(pb, "cheat_button"))
        mConnections.push_back(button->onClick().subscribe([this] { handleCheatButtonClick(); }));
    mCheatSegmentText = componentAt<engine::Text>(canvasObject, "cheat_segment");
    if (engine::GameObject* segment = canvasObject->find("cheat_segment"))
        segment->setActive(false);

    // 9: the fader. Behind a window it dims the room in umber (docs/art.md); the sky blue
    // back colour is for covering the screen between scenes.
    mWindows.createFader(canvasObject);
    mWindows.setBackdropColor(BACKDROP_COLOR);

    // 10: the play button of a level whose camera waits for the player.
    mPlayButton = componentAt<UIShowHide>(canvasObject, "play_button");
    if (auto* button = buttonAt(canvasObject, "play_button"))
        mConnections.push_back(button->onClick().subscribe([this] { handlePlayClick(); }));
    if (::GameScript::FromStatic)
        showPanel(mPlayButton.get(), true);

    // 11: the special level's end button, hidden until the level ends.
    if (engine::GameObject* end = canvasObject->find("special_end_level_button")) {
        // The animator on the outer object is what gets kept, since showSpecialEndLevelButton()
        // later activates that object and plays its animation; the click belongs to the inner
        // "button" child.
        mSpecialEndLevelButton = end->getComponent<engine::Animator>();
        if (auto* button = buttonAt(end, "button")) {
            mConnections.push_back(
                button->onClick().subscribe([this] { handleSpecialEndLevelClick(); }));
            if (level)
                if (auto* image = button->getComponent<engine::Image>())
                    image->setColor(level->EndLevelButtonColor());
        }
        end->setActive(false);
    }

    // 12: the special level's greeting.
    mSpecialGreeting = componentAt<engine::Text>(canvasObject, "special_greeting");
    if (engine::GameObject* greeting = canvasObject->find("special_greeting")) {
        // An empty greeting is treated like no special level at all: the object is switched off
        // instead of showing a blank line.
        if (level && !level->GreetingText().empty()) {
            if (auto* text = mSpecialGreeting.get())
                text->setText(level->GreetingText());
        } else {
            greeting->setActive(false);
        }
    }

    // 13: the key slots.
    mSecretKeyPanel = componentAt<SecretKeyPanelScript>(canvasObject, "secret_key_panel");
    const ::Config* config = Game::Config();
    const bool inSecretMuseum = Game::User().CurrentMuseumId() == Config::SECRET_MUSEUM;
    if (auto* panel = mSecretKeyPanel.get())
        if (config && config->ShopEnabled() && !inSecretMuseum && !special)
            showPanel(panel->UIShowHide(), true);
}

// --- Level controller calls -----------------------------------------------------------------

void GameUI::setLevel(int level) {
    (void)level;
    // The level number is never shown.
    if (auto* text =
            componentAt<engine::Text>(mProgressBar ? &mProgressBar->gameObject() : nullptr, "text"))
        text->setText("");
}

// The value is stored even without a bar, so mProgress follows the level on any canvas.
void GameUI::setProgress(float progress) {
    mProgress = progress;
    if (auto* bar = mProgressBar.get())
        bar->setProgress(progress);
}

void GameUI::showMoves(int movesLeft) {
    if (auto* moves = mMovesText.get())
        moves->setText(movesLine(movesLeft));
}

// Spends one move of a move-limited special level; in other levels it does nothing. With 1 move
// left the count drops to 0, the label follows, and the failure window opens.
void GameUI::onTilesMoved() {
    SpecialMode::Level* level = currentSpecialLevel();
    if (!level || level->MoveRestriction() <= 0)
        return;
    level->setMovesLeft(level->MovesLeft() - 1);
    showMoves(level->MovesLeft());
    if (level->MovesLeft() > 0)
        return;
    ::GameScript* game = mGameScript.get();
    const Tessellation* board = game ? game->Tessellation() : nullptr;
    // A last move that completes the picture is not a failure. A missing controller or board
    // counts as incomplete, and the state test keeps further moves from opening the failure window
    // over itself.
    if (!(board && board->isComplete()) && State() != WindowState::LevelFailed)
        showLevelFailed();
}

void GameUI::onGameTouchDown() {
    if (!currentSpecialLevel())
        return;
    engine::Text* greeting = mSpecialGreeting.get();
    UIShowHide* play = mPlayButton.get();
    // The greeting stays while the play button is still visible, as the level has not begun for
    // the player; the first touch after that removes it.
    if (greeting && greeting->gameObject().activeSelf() && !(play && play->Visible))
        greeting->gameObject().setActive(false);
}

// --- Skip -----------------------------------------------------------------------------------

void GameUI::onSkipEnabled() {
    // The skip is offered only when it can be paid for, with a free skip or with a video that is
    // ready now. Both are judged at this moment, and handleSkipClick() looks at the free skips
    // again when the tap comes.
    if (Game::FreeSkips <= 0 && !hasRewardedVideo())
        return;
    if (SpecialMode::Inst().Enabled())
        return;
    if (auto* skip = mSkipButton.get()) {
        skip->show(true);
        // The mark that this skip costs no video.
        if (engine::GameObject* cross = skip->gameObject().find("cross"))
            cross->setActive(Game::FreeSkips > 0);
    }
}

void GameUI::handleSkipClick() {
    // One skip per level: a second tap, or a tap while the video plays, changes nothing.
    if (mSkipDone || mSkipPending || mCompleteStarted)
        return;
    if (Game::FreeSkips > 0) {
        // A free skip is spent at once and completes the level directly, with neither a video nor
        // the meter. The flag goes up before cheatComplete(), so anything that call sets off
        // already sees the skip as used.
        --Game::FreeSkips;
        mSkipDone = true;
        if (auto* game = mGameScript.get())
            game->cheatComplete();
        showPanel(mSkipButton.get(), false);
        return;
    }
    Advertisement* ads = Advertisement::Impl();
    if (!ads)
        return;
    // Raised before the video is requested: should the answer arrive inside showRewarded() itself,
    // it lowers the flag, and setting it afterwards would leave the skip blocked.
    mSkipPending = true;
    // The answer can come after the HUD is gone, so the callback holds a reference that it checks
    // instead of a bare pointer.
    engine::Ref<GameUI> self(this);
    auto answer = [self](bool success) {
        GameUI* hud = self.get();
        if (!hud)
            return;
        // Lowered for success and failure alike. After a failed video mSkipDone is still false, so
        // the player may tap skip again.
        hud->mSkipPending = false;
        if (success)
            hud->onSkipVideoWatched();
    };
    ads->Ad().showRewarded(SKIP_PLACE, answer, Advertisement::Owner(this));
}

void GameUI::onSkipVideoWatched() {
    // Checked again because the level may have been completed while the video ran; the meter must
    // not start on top of that ending.
    if (mSkipDone || mCompleteStarted)
        return;
    mSkipDone = true;
    // The picture is shown whole at once, behind the meter.
    if (::GameScript* game = mGameScript.get()) {
        for (auto& owned : game->Tessellations()) {
            Tessellation* board = owned.get();
            if (!board)
                continue;
            for (auto& ref : board->Tiles()) {
                if (TileScript* tile = ref.get()) {
                    // Each tile moves to the place of its right position on its own board. Only
                    // the transforms change here; the level counts as finished when the meter
                    // calls back and cheatComplete() runs.
                    const IntVec2 right = tile->RightPosition();
                    tile->transform().setLocalPosition(board->getTargetPosition(right.x, right.y));
                }
            }
        }
    }
    // The meter outlives this call, so both the HUD and the controller are looked up anew when it
    // reports back.
    engine::Ref<GameUI> self(this);
    RvMeterScript::launchRvMeter([self] {
        GameUI* hud = self.get();
        if (!hud)
            return;
        if (auto* game = hud->mGameScript.get())
            game->cheatComplete();
        showPanel(hud->mSkipButton.get(), false);
    });
}

// --- Completion and reward ------------------------------------------------------------------

void GameUI::onComplete() {
    if (mCompleteStarted)
        return;
    // This flag also closes the skip: handleSkipClick() and onSkipVideoWatched() both test it, so
    // a late tap or video answer cannot complete the level a second time.
    mCompleteStarted = true;
    // A whole picture is recorded before the level is left: home is no longer offered.
    showPanel(mHomeButton.get(), false);
    if (gameObject().activeInHierarchy())
        mCompleteHandle = startSequence(completeCoroutine());
}

engine::Task GameUI::completeCoroutine() {
    showPanel(mSkipButton.get(), false);
    // A copy of the reference is captured by the wait below, which asks it anew on each check. If
    // the bar is destroyed while swelling, the condition turns false and the sequence goes on
    // instead of waiting for ever.
    engine::Ref<::ProgressBar> bar = mProgressBar;
    if (auto* pb = bar.get())
        pb->launchCompleteCoroutine();
    // The awaiter is a named local: g++ 12 destroys a capturing lambda twice when it is a
    // temporary inside a co_await expression.
    auto swelling = engine::waitWhile([bar] {
        ::ProgressBar* pb = bar.get();
        return pb && pb->IsCompleteCoroutine();
    });
    co_await swelling;
    if (auto* pb = bar.get())
        showPanel(pb->UIShowHide(), false);
    showPanel(mHomeButton.get(), false);
    if (auto* panel = mSecretKeyPanel.get())
        showPanel(panel->UIShowHide(), false);
}

void GameUI::onRewardReady(int32_t rewardGold) {
    // The reward is offered once per level.
    if (mRewardShown)
        return;
    // Set before the window opens, so a repeated RewardReady event neither opens a second window
    // nor replaces the amount already offered.
    mRewardShown = true;
    showPanel(mGoldBar.get(), true);
    showReward(rewardGold);
}

void GameUI::onCollectClick(PulseScript* coinIcon, engine::Text* valueText, int32_t rewardGold,
                            bool doubleReward) {
    // The gold is counted once, whichever button asked first.
    if (mCollectStarted)
        return;
    mCollectStarted = true;
    if (!gameObject().activeInHierarchy())
        return;
    // The icon and the label are passed on as references because the counting runs over many
    // frames and they may disappear meanwhile. A negative reward becomes 0: no coin flies and the
    // ending simply follows.
    mCollectHandle = startSequence(collectRewardCoroutine(
        engine::Ref<PulseScript>(coinIcon), engine::Ref<engine::Text>(valueText),
        std::max<int32_t>(0, rewardGold), doubleReward));
}

// The total is 64-bit but is handed to the formatter as an int, so it is clamped first:
// 3,000,000,000 is shown as 2,147,483,647 and a negative total as 0, where a bare cast could give
// a wrong number.
void GameUI::showGoldBarValue(int64_t gold) {
    if (auto* text = mGoldBarText.get())
        text->setText(Game::currencyStr(
            static_cast<int>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()))));
}

// Sends one coin from the window's icon to the gold bar. `shownGold` is the total the bar should
// read once this coin has landed, so the number rises with the arrivals and not with the launches.
void GameUI::launchCoin(PulseScript* coinIcon, int64_t shownGold) {
    engine::GameObject* canvas = mCanvas ? &mCanvas->gameObject() : nullptr;
    if (!canvas || !coinIcon)
        return;
    engine::GameObject* coin = engine::instantiate(FLYING_COIN_TEMPLATE, &canvas->transform());
    if (!coin)
        return;
    coin->transform().setPosition(coinIcon->transform().position());
    auto* flight = coin->getComponent<FlyingCoinScript>();
    if (!flight) {
        // An object without the flight script could neither move nor remove itself, so it is
        // cleared away here.
        engine::GameObject::destroy(coin);
        return;
    }
    engine::GameObject* goldBar = mGoldBar ? &mGoldBar->gameObject() : nullptr;
    engine::GameObject* icon = goldBar ? goldBar->find("icon") : nullptr;
    // The bar's icon is preferred, then the bar itself. With neither, fly() gets null and the coin
    // spins where it is for its half second, then still runs its callback.
    engine::Transform* target = icon      ? &icon->transform()
                                : goldBar ? &goldBar->transform()
                                          : nullptr;
    flight->fly(target);
    engine::Ref<GameUI> self(this);
    // Setting the callback after fly() is in time: the flight waits for at least one frame before
    // it reads OnFinish, even when a long frame finishes the path in one step.
    flight->OnFinish = [self, shownGold] {
        GameUI* hud = self.get();
        if (!hud)
            return;
        hud->showGoldBarValue(shownGold);
        if (auto* pulse = hud->mGoldBarPulse.get())
            pulse->pulse();
        SoundManager::GetInstance().Play(SoundManager::Effect::CoinsFly);
    };
}

engine::Task GameUI::collectRewardCoroutine(engine::Ref<PulseScript> coinIcon,
                                            engine::Ref<engine::Text> valueText, int32_t rewardGold,
                                            bool doubleReward) {
    // Kept in members because the gift box may end the level after this coroutine has returned;
    // onGiftBoxFinished() then reads both.
    mRewardGold = rewardGold;
    mDoubleReward = doubleReward;
    // A running figure for display: the loop writes nothing to the user's gold, and the reward
    // itself goes to the controller through finishLevel().
    int64_t displayed = Game::User().Gold();
    int32_t remaining = rewardGold;
    const int32_t chunk = coinChunk(rewardGold);
    while (remaining > 0) {
        // The last step takes what is left. With 100 gold, a reward of 25 and a chunk of 10, the
        // steps are 10, 10 and 5: the window counts 15, 5, 0 and the bar 110, 120, 125. The chunk
        // must be above zero for a positive reward, or the loop would not end.
        const int32_t step = std::min(chunk, remaining);
        displayed += step;
        remaining -= step;
        if (auto* text = valueText.get())
            text->setText(Game::currencyStr(remaining));
        if (auto* icon = coinIcon.get()) {
            icon->pulse();
            launchCoin(icon, displayed);
        } else {
            // Without the window's icon nothing flies; the bar still counts.
            showGoldBarValue(displayed);
        }
        co_await engine::wait(COIN_INTERVAL);
    }
    co_await engine::wait(COLLECT_PAUSE);

    // Closes the reward window only if it is still the current one, so another window that took
    // its place during the count stays open.
    if (State() == WindowState::Reward)
        mWindows.hideCurrent(true);

    User& user = Game::User();
    User::Museum& museum = user.CurrentMuseum();
    const std::string collectionId = user.CurrentCollectionId();
    // A first completion (the picture was the collection's next one to restore) may open the
    // gift box, whose window then finishes the level itself.
    if (museum.getSelected(collectionId) == museum.getProgress(collectionId)) {
        // The gift box is tried last in the condition below because showGiftBox() opens a window
        // as soon as it is evaluated. If a test before it fails, or the window does not open, the
        // coroutine falls through and finishes the level itself.
        User::Museum& secret = user.SecretMuseum();
        const std::string secretCollection = secret.getCurrentCollectionId();
        // The gift box fills over main-museum levels: a secret painting's first completion
        // reads the same main milestone again and must not offer it a second time.
        if (user.CurrentMuseumId() == Config::MAIN_MUSEUM &&
            secret.getFirstFogged(secretCollection, false) != -1 && Game::CurrentGiftScore() > 0 &&
            showGiftBox())
            co_return;
    }
    // A doubled reward turns the interstitial off. The amount is passed as it came in; the flag
    // does not multiply it here.
    onLevelFinished(false, !mDoubleReward, mRewardGold);
}

// The single way out for both endings, with or without the gift box. finishLevel() has to come
// before nextLevel(), so the result is handed over before the level is left. An opened gift
// cancels the interstitial: (true, true) reaches nextLevel() as (true, false).
void GameUI::onLevelFinished(bool giftOpened, bool interstitial, int32_t rewardGold) {
    // The level controller records and leaves once, whoever reports the end first.
    if (::GameScript* game = mGameScript.get()) {
        game->finishLevel(rewardGold, giftOpened);
        game->nextLevel(giftOpened, interstitial && !giftOpened);
    }
}

// Resumes the ending that collectRewardCoroutine() left to the gift box, using the reward and the
// double flag it stored.
void GameUI::onGiftBoxFinished(bool giftOpened) {
    onLevelFinished(giftOpened, !mDoubleReward, mRewardGold);
}

// --- Secret key -----------------------------------------------------------------------------

void GameUI::onSecretKeyClick(TileScript* secretKeyTile) {
    if (!secretKeyTile || !gameObject().activeInHierarchy())
        return;
    // The position is taken before the sequence starts, so the flight does not depend on the tile
    // staying alive.
    const engine::Vec3 world = secretKeyTile->transform().position();
    engine::Camera* camera = nullptr;
    if (::GameScript* game = mGameScript.get())
        camera = game->Camera();
    if (!camera)
        camera = engine::Camera::main();
    // The key flies on the canvas, so the tile's world position is turned into screen coordinates,
    // through the level's own camera or else the main one. Without a camera the world position is
    // used unchanged; z is dropped in both cases.
    const engine::Vec3 screen = camera ? camera->worldToScreenPoint(world) : world;
    startSequence(collectSecretKeyCoroutine({screen.x, screen.y, 0.0f}));
}

// Books one key, so it must run once per key; the `landed` flag in collectSecretKeyCoroutine()
// sees to that. The count goes up before the panel is updated, and the picture is marked so that
// its key is known to be taken.
void GameUI::landSecretKey(int slot) {
    User& user = Game::User();
    user.incKeys(1);
    if (auto* panel = mSecretKeyPanel.get()) {
        panel->updateSecretKeys();
        panel->pulse(slot);
    }
    // No save here: the next save of the game stores the key.
    if (const Config::PictureDesc* picture = Game::CurrentPictureDesc())
        user.CurrentMuseum().setSecretKeyTaken(user.CurrentCollectionId(),
                                               picture->IndexInCollection(), true);
}

engine::Task GameUI::collectSecretKeyCoroutine(engine::Vec3 screenPosition) {
    engine::GameObject* canvas = mCanvas ? &mCanvas->gameObject() : nullptr;
    // The level offers a key only below three, so the slot is the next free one.
    const int slot = std::clamp(Game::User().KeyCount(), 0, SecretKeyPanelScript::SLOTS - 1);
    // Shared between this coroutine and the flight's callback, since either may be the one to book
    // the key and either may outlive the other.
    auto landed = std::make_shared<bool>(false);
    engine::GameObject* key =
        canvas ? engine::instantiate(FLYING_KEY_TEMPLATE, &canvas->transform()) : nullptr;
    auto* flight = key ? key->getComponent<FlyingCoinScript>() : nullptr;
    if (flight) {
        key->transform().setPosition(screenPosition);
        engine::GameObject* target = nullptr;
        if (auto* panel = mSecretKeyPanel.get())
            if (auto* pulse = panel->Key(slot))
                target = &pulse->gameObject();
        // Without a panel or slot the key gets a null target and lands where it started. If it is
        // inactive, fly() destroys it and the wait below ends through the emptied reference.
        flight->fly(target ? &target->transform() : nullptr);
        engine::Ref<GameUI> self(this);
        flight->OnFinish = [self, slot, landed] {
            if (!self || *landed)
                return;
            *landed = true;
            self->landSecretKey(slot);
        };
        engine::Ref<FlyingCoinScript> ref(flight);
        // Ends on landing or when the key object disappears, for example with its canvas. Waiting
        // for the landing alone would leave the coroutine hanging after a flight that was cut
        // short.
        auto flying = engine::waitUntil([landed, ref] { return *landed || !ref; });
        co_await flying;
    } else if (key) {
        engine::GameObject::destroy(key);
    }
    // A key whose flight could not run or was cut short still counts.
    if (!*landed) {
        *landed = true;
        landSecretKey(slot);
    }
    co_await engine::wait(KEY_PAUSE);
}

// --- Fader ----------------------------------------------------------------------------------

engine::GameObject* GameUI::Fader() const {
    UIFaderScript* fader = mWindows.Fader();
    return fader ? &fader->gameObject() : nullptr;
}

void GameUI::showFader(float speed, float fromAlpha, float maxAlpha, bool asLastSibling) {
    // Filming against the chroma key: nothing may dim the picture.
    if (Game::ChromaKey)
        return;
    // A full cover is always the back colour, whatever a backdrop left on the fader.
    if (maxAlpha >= 1.0f)
        if (UIFaderScript* fader = mWindows.Fader()) {
            // Partial dimming, say a maximum of 0.6, skips this and keeps the backdrop colour set
            // in setUp(). The colour is changed before the fade begins, so the cover starts out in
            // the right one.
            const engine::Color back = PlatformHelper::BackColor();
            fader->setColor(back.r, back.g, back.b);
        }
    mWindows.showFader(speed, fromAlpha, maxAlpha, asLastSibling);
}

void GameUI::showFaderModal(bool asLastSibling) {
    if (Game::ChromaKey)
        return;
    if (asLastSibling)
        mWindows.showFaderModal();
    else
        mWindows.showFader(UIFaderScript::DEFAULT_SPEED, 0.0f, UIFaderScript::DEFAULT_MAX_ALPHA,
                           false);
}

void GameUI::hideFader() {
    mWindows.hideFader();
}

void GameUI::hideFader(float maxAlpha, float speed) {
    mWindows.hideFader(maxAlpha, speed);
}

// --- Windows --------------------------------------------------------------------------------

WindowHostBase::Backdrop GameUI::modalBackdrop() {
    // While filming, windows still open but bring no dimming, in line with showFader() and
    // showFaderModal().
    return Game::ChromaKey ? WindowHostBase::Backdrop::None : WindowHostBase::Backdrop::Modal;
}

void GameUI::unavailableWindow(const char* name) {
    engine::Log::info(std::string("GameUI: ") + name + " is not part of this build");
}

void GameUI::showCheat() {
    // The state given here comes back to onHide() as `closed` and decides how the window is cast
    // there, so WindowState::Cheat must stay paired with CheatWindow.
    mWindows.open(std::make_shared<CheatWindow>(this), WindowState::Cheat, modalBackdrop());
}
void GameUI::showPhoto() {
    mWindows.open(std::make_shared<PhotoWindow>(), WindowState::Photo, modalBackdrop());
}
void GameUI::showNewCollection() {
    mWindows.open(std::make_shared<NewCollectionWindow>(), WindowState::NewCollection,
                  modalBackdrop());
}
void GameUI::showRateUs() {
    RateUsWindow::open(mWindows, WindowState::RateUs, modalBackdrop());
}

void GameUI::onHide(WindowState closed, UIWindow& window, bool successfully) {
    // The photo window is opened from here, once the cheat window reports its closing, and not
    // from inside the cheat window. The cast relies on showCheat() being what opens this state.
    if (closed == WindowState::Cheat && static_cast<CheatWindow&>(window).RequestPhoto())
        showPhoto();
    else if (closed == WindowState::RateUs && successfully)
        PlatformHelper::showSystemRateRequest();
}
void GameUI::showDailyMission() {
    DailyMissionWindow::open(mWindows, WindowState::DailyMission);
}

bool GameUI::showGiftBox() {
    // The result tells collectRewardCoroutine() who ends the level: true leaves it to the gift
    // box, false means no window opened and the coroutine must do it.
    return mWindows.open(std::make_shared<GiftBoxWindow>(this), WindowState::GiftBox,
                         WindowHostBase::Backdrop::None) != nullptr;
}

void GameUI::showHardLevel() {
    mWindows.open(std::make_shared<HardLevelWindow>(), WindowState::HardLevel, modalBackdrop());
}

void GameUI::showLevelFailed() {
    mWindows.open(std::make_shared<LevelFailedWindow>(), WindowState::LevelFailed,
                  WindowHostBase::Backdrop::None);
}

void GameUI::showReward(int32_t rewardGold) {
    mWindows.open(std::make_shared<RewardWindow>(this, rewardGold), WindowState::Reward,
                  WindowHostBase::Backdrop::None);
}

// --- Other operations -----------------------------------------------------------------------

engine::SequenceHandle GameUI::launchRibbon(const std::string& text) {
    engine::GameObject* canvas = mCanvas ? &mCanvas->gameObject() : nullptr;
    engine::GameObject* object =
        canvas ? engine::instantiate(RIBBON_TEMPLATE, &canvas->transform()) : nullptr;
    auto* ribbon = object ? object->getComponent<RibbonScript>() : nullptr;
    if (!ribbon) {
        if (object)
            engine::GameObject::destroy(object);
        // An empty handle tells the caller that there is no ribbon to wait for; it does not count
        // as running.
        return {};
    }
    ribbon->setText(text);
    // The sequence is started on the ribbon and not on the HUD, so the animation belongs to the
    // object it moves.
    return ribbon->startSequence(ribbon->flyInOutCoroutine());
}

void GameUI::handleNextClick() {
    if (auto* game = mGameScript.get())
        game->nextLevel(false, true);
}

void GameUI::handleHomeClick() {
    // Leaving now would drop a whole picture unrecorded; the ending leaves by itself once the
    // result is recorded.
    if (const ::GameScript* game = mGameScript.get(); game && game->Complete())
        return;
    if (mLeaving)
        return;
    // A second tap before the scene has changed is ignored, so the gallery is requested once. The
    // flag is not lowered again here, as this HUD is on its way out.
    mLeaving = true;
    engine::SceneManager::loadScene("gallery");
}

void GameUI::handlePlayClick() {
    if (auto* game = mGameScript.get())
        game->startFlyInCoroutine();
    // The button goes away even without a controller. Once it is hidden, the next touch may also
    // clear the special greeting, which onGameTouchDown() holds back while the button shows.
    showPanel(mPlayButton.get(), false);
}

void GameUI::showSpecialEndLevelButton() {
    engine::Animator* animator = mSpecialEndLevelButton.get();
    if (!animator)
        return;
    // setUp() left this object inactive, so it is switched on before its text is set and the
    // animation is played.
    animator->gameObject().setActive(true);
    if (SpecialMode::Level* level = currentSpecialLevel())
        if (auto* text = componentAt<engine::Text>(&animator->gameObject(), "button/text"))
            text->setText(level->EndLevelButtonText());
    animator->play("no_thanks_show");
}

void GameUI::handleSpecialEndLevelClick() {
    if (SpecialMode::Level* level = currentSpecialLevel())
        if (const auto& onClick = level->OnEndLevelClick())
            onClick();
    // The reference is read after the level's callback, because that callback may already have
    // removed the button.
    if (auto* animator = mSpecialEndLevelButton.get())
        animator->gameObject().setActive(false);
}

void GameUI::handleCheatButtonClick() {
    ++mCheatButtonClickCounter;
    // Taps below the threshold do nothing visible. The counter is not reset here, so once
    // CHEAT_CLICKS is reached each further tap opens the window or the debugger again.
    if (mCheatButtonClickCounter < CHEAT_CLICKS)
        return;
    if (Game::Cheats) {
        showCheat();
        return;
    }
    if (Advertisement* ads = Advertisement::Impl())
        ads->Ad().showMediationDebugger();
}

void GameUI::initPictureGiftIcon(std::shared_ptr<engine::Texture> texture) {
    engine::Canvas* canvas = mCanvas.get();
    engine::GameObject* icon =
        canvas ? engine::instantiate(PICTURE_GIFT_TEMPLATE, &canvas->transform()) : nullptr;
    auto* gift = icon ? icon->getComponent<PictureGiftIconScript>() : nullptr;
    if (!gift) {
        engine::Log::warning("GameUI: no picture gift icon from ui/picture_gift_icon_pref");
        return;
    }
    mPictureGift = gift;
    gift->setTexture(std::move(texture));
    // Prepared with its texture but left hidden; mPictureGift keeps it at hand for the moment it
    // is to be shown.
    icon->setActive(false);
}
