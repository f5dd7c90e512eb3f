// The chest room's interface controller.
#include "game/features/chests/ChestRoomUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/SoundManager.h"
#include "game/core/User.h"
#include "game/features/chests/ChestRewardScript.h"
#include "game/features/chests/ChestRoomUIStateScript.h"
#include "game/features/chests/ChestScript.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/SafeAreaScript.h"

#include <string_view>

namespace {

// Connects the chest room's canvas to the game: onCreate looks up the scene objects, fills in the
// localized texts and attaches the bottom panel, whose clicks come back here as callbacks.
// updateChestRoomUIState picks the panel's state from the room and the user's key count, while
// onKeySpent only refreshes the keys. More keys come by a longer path, from the ads click through
// the video's answer and the RvMeter to grantVideoKeys, and two flags mark how far it has got.
// Scene objects are held in Refs that may be empty, so a missing one costs its own part of the
// screen.
engine::Text* textAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->find(path) : nullptr;
    return object ? object->getComponent<engine::Text>() : nullptr;
}

// A missing object or Text component is logged and skipped, so a layout that lacks one label still
// gets the others. A null root takes the same path.
void setLocalized(engine::GameObject* root, std::string_view path, std::string_view key) {
    if (engine::Text* text = textAt(root, path))
        text->setText(Game::Loc().getString(key));
    else
        engine::Log::warning(engine::logLine("ChestRoomUI: no text at ", path));
}

// handleGetKeysAdsClick relies on the pointer test here: it uses Advertisement::Impl() afterwards
// without one of its own.
bool videoReady() {
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}

} // namespace

void ChestRoomUI::onCreate() {
    engine::GameObject* canvas = engine::GameObject::findInScene("canvas");
    // Returning here leaves the Refs below empty and the fader uncreated; the methods that draw
    // test those Refs first.
    if (!canvas) {
        engine::Log::warning("ChestRoomUI: the scene has no canvas");
        return;
    }
    mCanvas = canvas;
    mSafeAreaScript = canvas->getComponent<SafeAreaScript>();
    mSafeArea = canvas->find("safe_area");
    engine::GameObject* safeArea = mSafeArea.get();
    mGoldBar = safeArea ? safeArea->find("gold_bar") : nullptr;
    if (engine::GameObject* camera = engine::GameObject::findInScene("camera"))
        mCamera = camera->getComponent<engine::Camera>();
    if (engine::GameObject* icon = safeArea ? safeArea->find("top_prize_icon") : nullptr)
        mTopPrizeImage = icon->getComponent<engine::Image>();
    setLocalized(safeArea, "top_prize_text", "chest.topprize");
    mLine = canvas->find("line");
    setLocalized(mLine.get(), "text", "chest.selectbox");
    if (engine::GameObject* panel = canvas->find("chest_room_state")) {
        ChestRoomUIStateScript& state = panel->addComponent<ChestRoomUIStateScript>();
        mChestRoomUIStateScript = &state;
        // The panel's button handlers read these callbacks at the moment of the click, so
        // assigning them after addComponent is in time, whether or not the script's onCreate has
        // already run.
        state.OnCloseClick = [this] { handleCloseClick(); };
        state.OnGetKeysAdsClick = [this] { handleGetKeysAdsClick(); };
        state.OnDoneClick = [this] { handleDoneClick(); };
        setLocalized(panel, "state_get_keys/close_button/text", "nothanks");
        setLocalized(panel, "state_get_keys/ads_button/text", "chest.get3");
        setLocalized(panel, "state_done/done_button/text", "next");
    } else {
        engine::Log::warning("ChestRoomUI: no chest_room_state on the canvas");
    }
    mWindows.createFader(canvas);
    // These two come last because they need the gold bar and the panel script found above.
    refreshGold();
    updateChestRoomUIState();
}

void ChestRoomUI::start() {
    const ChestRoomScript* room = mChestRoomScript.get();
    // No room counts the same as no prize: -1 keeps the picture from the layout.
    const int prize = room ? room->FramePrize() : -1;
    if (prize < 0)
        return; // every frame owned: the layout's picture stays
    // The prefix takes 17 characters and a non-negative int at most 10 digits, so the path fits
    // with room to spare.
    char path[48];
    // The number is padded to two digits: prize 7 gives ui/gfx/gui_frame_07, prize 12 gives
    // ui/gfx/gui_frame_12.
    std::snprintf(path, sizeof(path), "ui/gfx/gui_frame_%02d", prize);
    if (engine::Image* image = mTopPrizeImage.get())
        if (auto sprite = engine::Sprite::load(path))
            image->setSprite(std::move(sprite));
}

void ChestRoomUI::onDestroy() {
    mWindows.reset();
}

// The order of the tests decides the state. With 2 keys and all chests open the panel shows done,
// with 2 keys and a chest still closed it shows two keys, and with 0 keys it shows the offer.
// Without a room the first test is skipped and the key count alone decides.
void ChestRoomUI::updateChestRoomUIState() {
    ChestRoomUIStateScript* state = mChestRoomUIStateScript.get();
    if (!state)
        return;
    const ChestRoomScript* room = mChestRoomScript.get();
    const int keys = Game::User().KeyCount();
    // Every chest open ends the visit whatever keys are left (they keep for the next room):
    // a key panel with nothing to open would leave no way out.
    if (room && room->isOpened())
        state->setDone();
    else if (keys > 0)
        state->setKeys(keys);
    else
        state->setGetKeys();
    refreshAdsButton();
}

// Goes straight to setKeys even at zero, so the last key can play its way out. Moving on to the
// offer or to done takes a call to updateChestRoomUIState.
void ChestRoomUI::onKeySpent() {
    if (ChestRoomUIStateScript* state = mChestRoomUIStateScript.get())
        state->setKeys(Game::User().KeyCount());
}

// Only displays the reward. The gold text is reread from the user at the end, so gold has to be
// credited before this call for the bar to include it.
void ChestRoomUI::showReward(const ChestScript& chest, const ChestRoomScript::Reward& reward) {
    engine::GameObject* canvas = mCanvas.get();
    engine::GameObject* popup =
        canvas ? engine::instantiate(REWARD_TEMPLATE, &canvas->transform()) : nullptr;
    if (!popup)
        return;
    if (const engine::Camera* camera = mCamera.get()) {
        // A chest without a reward_spot gets its pop-up at its own position.
        const engine::GameObject* spot = chest.RewardSpot();
        const engine::Vec3 world =
            spot ? spot->transform().position() : chest.transform().position();
        const engine::Vec3 screen = camera->worldToScreenPoint(world);
        popup->transform().setPosition(engine::Vec3(screen.x, screen.y, 0.0f));
    }
    auto* script = popup->getComponent<ChestRewardScript>();
    switch (reward.Type()) {
    case ChestRoomScript::Reward::RewardType::Frame:
        if (script)
            script->setFrame(reward.Frame);
        break;
    case ChestRoomScript::Reward::RewardType::Gold:
        if (script)
            script->setGold(reward.Gold);
        SoundManager::GetInstance().Play(SoundManager::Effect::CoinsFly);
        break;
    case ChestRoomScript::Reward::RewardType::Unknown:
        break;
    }
    refreshGold();
}

// Serves the done button too, through handleDoneClick. The room does the leaving when there is
// one; otherwise the game is saved and the scene loaded from here, so the way out works in both
// cases.
void ChestRoomUI::handleCloseClick() {
    if (ChestRoomScript* room = mChestRoomScript.get()) {
        room->leave();
        return;
    }
    Game::save();
    engine::SceneManager::loadScene(ChestRoomScript::LEAVE_SCENE);
}

void ChestRoomUI::handleGetKeysAdsClick() {
    // A second tap before the video covers the screen asks for nothing more.
    if (mKeysVideoPending || mKeysGrantArmed || !videoReady())
        return;
    // Set before the video is requested: onKeysVideoAnswered drops an answer that finds nothing
    // pending, even one that comes back at once.
    mKeysVideoPending = true;
    refreshAdsButton();
    // The callback holds a Ref and tests it, since the controller may be gone by the time the
    // video answers.
    engine::Ref<ChestRoomUI> self(this);
    Advertisement::Impl()->Ad().showRewarded(
        KEYS_PLACE,
        [self](bool success) {
            if (ChestRoomUI* ui = self.get())
                ui->onKeysVideoAnswered(success);
        },
        Advertisement::Owner(this));
}

void ChestRoomUI::onKeysVideoAnswered(bool success) {
    // Only the answer to the video asked for counts; a repeated answer finds nothing pending.
    if (!mKeysVideoPending)
        return;
    mKeysVideoPending = false;
    if (!success) {
        // Both flags are clear by now, so a failed video makes the button usable for another try.
        refreshAdsButton();
        return;
    }
    // Takes over from mKeysVideoPending: taps are still refused while the meter runs, and
    // grantVideoKeys pays out only while this is set.
    mKeysGrantArmed = true;
    // Hidden before the launch; if the meter called back at once, hiding afterwards would undo the
    // show in grantVideoKeys.
    setStatePanelShown(false);
    engine::Ref<ChestRoomUI> self(this);
    RvMeterScript::launchRvMeter([self] {
        if (ChestRoomUI* ui = self.get())
            ui->grantVideoKeys();
    });
}

void ChestRoomUI::grantVideoKeys() {
    if (!mKeysGrantArmed)
        return;
    // Disarmed before paying, so a second callback from the meter adds no keys.
    mKeysGrantArmed = false;
    setStatePanelShown(true);
    // The keys are added before the panel is refreshed, since the refresh reads the new total:
    // from 0 keys the panel passes from the offer to three keys.
    Game::User().incKeys(VIDEO_KEYS);
    SoundManager::GetInstance().Play(SoundManager::Effect::KeyTake);
    updateChestRoomUIState();
}

void ChestRoomUI::setStatePanelShown(bool shown) {
    if (ChestRoomUIStateScript* state = mChestRoomUIStateScript.get())
        state->gameObject().setActive(shown);
    if (engine::GameObject* line = mLine.get())
        line->setActive(shown);
}

void ChestRoomUI::refreshGold() {
    if (engine::Text* text = textAt(mGoldBar.get(), "text"))
        text->setText(Game::currencyStr(Game::User().Gold()));
}

// Whether a video is ready is tested at the click, not here; this only reflects the two flags.
void ChestRoomUI::refreshAdsButton() {
    if (ChestRoomUIStateScript* state = mChestRoomUIStateScript.get())
        if (engine::Button* ads = state->AdsButton())
            ads->setInteractable(!mKeysVideoPending && !mKeysGrantArmed);
}
