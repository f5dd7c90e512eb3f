// The developer panel.
#include "game/ui/settings/CheatWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Xml.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/SoundManager.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/level/GameScript.h"
#include "game/level/ProgressBar.h"
#include "game/level/Tessellation.h"
#include "game/level/hud/GameUI.h"
#include "game/level/hud/SecretKeyPanelScript.h"
#include "game/level/tutorial/PromohandScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/UIShowHide.h"

#include <cmath>
#include <cstdio>

namespace {

// Drives a panel of buttons, toggles and sliders that act on the running level. show() first
// copies the current game state into the controls, then lets their events reach the handlers,
// which set Game flags, call the level's script or load a scene. The level and size sliders only
// change mSelectedLevel and mDifficulty; nothing is played at those values until a button handler
// applies them. mLeaving is shared by the three handlers that load a scene, so the first one
// pressed wins.
constexpr engine::Color HAND_HIGHLIGHT{0.25f, 0.8f, 1.0f, 1.0f};
constexpr engine::Color HAND_NORMAL{1.0f, 1.0f, 1.0f, 1.0f};

const Config::MuseumDesc* museum() {
    return Game::CurrentMuseumDesc();
}

int pictureCount() {
    const Config::MuseumDesc* m = museum();
    return m ? static_cast<int>(m->PictureArray().size()) : 0;
}

// Gives null without a museum and for an index outside it, so the -1 that wrapLevel returns for an
// empty museum can be passed straight in.
const Config::PictureDesc* pictureAt(int level) {
    const Config::MuseumDesc* m = museum();
    if (!m || level < 0 || level >= static_cast<int>(m->PictureArray().size()))
        return nullptr;
    return m->PictureArray()[static_cast<size_t>(level)];
}

::GameScript* findGameScript(::GameUI* gameUI) {
    if (gameUI && gameUI->GameScript())
        return gameUI->GameScript();
    // Without a GameUI, or with one that has no script yet, the level is looked up by its object
    // name in the scene. The result may still be null, so each use of mGameScript checks it.
    engine::GameObject* game = engine::GameObject::findInScene("game");
    return game ? game->getComponent<::GameScript>() : nullptr;
}

// Returns 0 when there is no hand or it is hidden. That is also the index of "hand_off_button", so
// the off button lights up then.
int currentHand(const ::GameScript* game) {
    const PromohandScript* hand = game ? game->HandCursor() : nullptr;
    return hand && hand->gameObject().activeSelf() ? hand->HandId() : 0;
}

} // namespace

CheatWindow::CheatWindow(::GameUI* gameUI) : mGameUI(gameUI) {}

// --- Pure rules ------------------------------------------------------------------------------

float CheatWindow::sliderForLevel(int level, int count) {
    // A single picture would make the divisor count - 1 zero. With 5 pictures, level 3 gives 3 / 4
    // = 0.75, and levelForSlider turns 0.75 back into 3.
    if (count < 2)
        return 0.0f;
    return std::clamp(static_cast<float>(level) / static_cast<float>(count - 1), 0.0f, 1.0f);
}

int CheatWindow::levelForSlider(float value, int count) {
    // NaN must be stopped here: it would pass through the clamp, and converting it to int is
    // undefined.
    if (count < 2 || !std::isfinite(value))
        return 0;
    // With 6 pictures, 0.5 scales to 2.5 and rounds to 2; with 4 pictures it scales to 1.5 and
    // also rounds to 2.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * static_cast<float>(count - 1);
    // The default rounding mode rounds halves to even.
    return std::clamp(static_cast<int>(std::nearbyint(scaled)), 0, count - 1);
}

int CheatWindow::wrapLevel(int level, int step, int count) {
    if (count <= 0)
        return -1;
    // In C++ the remainder of a negative number is negative, hence the added count. For 10
    // pictures, level 0 with step -1 gives (-1 + 10) % 10 = 9, and level 9 with step 1 gives 0.
    return ((level + step) % count + count) % count;
}

float CheatWindow::steppedHandScale(float scale, float delta) {
    // Only the bound in the direction of travel is tested, so a scale of 5.0 ignores a plus press
    // but still goes down to 4.95 on a minus press. Returning the very same value lets
    // handleHandScale detect "no change" with an exact comparison.
    if (delta > 0.0f ? scale >= HAND_SCALE_MAX : scale <= HAND_SCALE_MIN)
        return scale;
    return scale + delta;
}

std::string CheatWindow::difficultyLabel(int index) {
    const IntVec2 bounds = ::Tessellation::boundsAt(index);
    return std::to_string(bounds.x) + " x " + std::to_string(bounds.y);
}

int CheatWindow::difficultyForLevel(int level) {
    const Config::PictureDesc* picture = pictureAt(level);
    // A level without a picture is looked up as an ordinary one, not as a boss.
    return ::Tessellation::boundsIndexByLevel(level, picture && picture->IsBoss());
}

engine::Button* CheatWindow::HandButton(int index) const {
    // Null comes back for a bad index, and also for a button that show() has not connected.
    if (index < 0 || index >= HAND_BUTTONS)
        return nullptr;
    return mHandButtons[static_cast<size_t>(index)].get();
}

// --- The panel -------------------------------------------------------------------------------

void CheatWindow::connectToggle(const char* path, bool isOn, void (*apply)(bool)) {
    engine::GameObject* object = findChild(path);
    auto* toggle = object ? object->getComponent<engine::Toggle>() : nullptr;
    if (!toggle) {
        engine::Log::warning(engine::logLine("cheat panel: no toggle at ", path));
        return;
    }
    // The state is set before subscribing and without notifying, so opening the panel never runs
    // apply.
    toggle->setIsOnWithoutNotify(isOn);
    mConnections.push_back(toggle->onValueChanged().subscribe([this, apply](bool on) {
        if (!Closed())
            apply(on);
    }));
}

void CheatWindow::show() {
    if (!createPanel(PANEL))
        return;
    mGameScript = findGameScript(mGameUI.get());
    // The pointer is stopped while the panel is open; handleClose starts it again if the tutorial
    // is enabled.
    if (::GameScript* game = mGameScript.get())
        game->stopPointerCoroutine();

    for (const char* path : {"close_button", "done_button"})
        connectButton(path, [this] { handleClose(); });
    connectButton("hideui_button", [this] { handleHideUi(); });
    connectButton("photo_button", [this] { handlePhoto(); });
    connectButton("video_button", [] {});
    connectButton("newgame_button", [this] { handleNewGame(); });
    connectButton("complete_button", [this] { handleComplete(); });
    connectButton("prev_button", [this] { handleLevel(-1); });
    connectButton("next_button", [this] { handleLevel(1); });
    connectButton("level_button", [this] { handleLevel(0); });
    connectButton("mediation_button", [this] { handleMediationDebugger(); });
    connectButton("meter_dump_button", [this] { handleMeterDump(); });

    // The toggle shows "sound on" while the manager stores "disabled", so the value is inverted
    // both when read and when written.
    connectToggle("sound_toggle", !SoundManager::GetInstance().IsDisabled(),
                  [](bool on) { SoundManager::GetInstance().SetDisabled(!on); });
    connectToggle("success_toggle", Game::FinalFrame, [](bool on) { Game::FinalFrame = on; });
    connectToggle("confetti_toggle", Game::Confetti, [](bool on) { Game::Confetti = on; });
    connectToggle("tutorial_toggle", Game::TutorialEnabled,
                  [](bool on) { Game::TutorialEnabled = on; });
    // Not done through connectToggle, because that takes a plain function pointer and this
    // callback must capture the window to reach mGameScript. The flag is set even when there is no
    // level script to tell.
    if (engine::GameObject* object = findChild("chromakey_toggle"))
        if (auto* toggle = object->getComponent<engine::Toggle>()) {
            toggle->setIsOnWithoutNotify(Game::ChromaKey);
            mConnections.push_back(toggle->onValueChanged().subscribe([this](bool on) {
                if (Closed())
                    return;
                Game::ChromaKey = on;
                if (::GameScript* game = mGameScript.get())
                    game->enableChromaKey(on);
            }));
        }

    static constexpr std::array<const char*, HAND_BUTTONS> HAND_PATHS{
        "hand_off_button", "hand1_button", "hand2_button", "hand3_button", "hand4_button"};
    // The position in HAND_PATHS is the hand id passed to showHand, so the order of the paths
    // matters: 0 is off, 1 to 4 are the hands.
    for (int i = 0; i < HAND_BUTTONS; ++i)
        mHandButtons[static_cast<size_t>(i)] =
            connectButton(HAND_PATHS[static_cast<size_t>(i)], [this, i] { handleHand(i); });
    connectButton("hand_minus_button", [this] { handleHandScale(-HAND_SCALE_STEP); });
    connectButton("hand_plus_button", [this] { handleHandScale(HAND_SCALE_STEP); });
    if (engine::GameObject* label = findChild("hand_size_label"))
        mHandSizeLabel = label->getComponent<engine::Text>();

    if (engine::GameObject* value = findChild("level_value"))
        mLevelValueText = value->getComponent<engine::Text>();
    if (engine::GameObject* value = findChild("difficulty_value"))
        mDifficultyValueText = value->getComponent<engine::Text>();

    const Config::PictureDesc* current = Game::CurrentPictureDesc();
    const int level = current ? current->IndexInMuseum() : 0;
    // The count is tested first because std::clamp needs its upper bound to be no lower than its
    // lower one, and an empty museum would give -1.
    mSelectedLevel = pictureCount() > 0 ? std::clamp(level, 0, pictureCount() - 1) : 0;

    if (engine::GameObject* object = findChild("difficulty_slider")) {
        mDifficultySlider = object->getComponent<engine::Slider>();
        if (auto* slider = mDifficultySlider.get()) {
            // Whole steps from 0 to the last table entry make the slider value itself the index
            // into BoundsArray.
            slider->setRange(0.0f, static_cast<float>(::Tessellation::BoundsArray.size() - 1));
            slider->setWholeNumbers(true);
            mConnections.push_back(slider->onValueChanged().subscribe([this](float v) {
                if (!Closed())
                    handleDifficultySlider(v);
            }));
        }
    }
    connectButton("difficulty_button", [this] { handleDifficulty(); });
    // A CustomBounds of -1 means no size is forced, so the selected picture's own size is shown.
    // This has to follow the slider and text lookups above, since updateDifficulty writes to both.
    updateDifficulty(Game::CustomBounds != -1 ? ::Tessellation::clampBoundsIndex(Game::CustomBounds)
                                              : difficultyForLevel(mSelectedLevel));

    if (engine::GameObject* object = findChild("level_slider")) {
        mLevelSlider = object->getComponent<engine::Slider>();
        if (auto* slider = mLevelSlider.get()) {
            // This slider runs from 0 to 1 whatever the number of pictures; sliderForLevel and
            // levelForSlider convert between its position and a level.
            slider->setRange(0.0f, 1.0f);
            slider->setWholeNumbers(false);
            slider->setValueWithoutNotify(sliderForLevel(mSelectedLevel, pictureCount()));
            mConnections.push_back(slider->onValueChanged().subscribe([this](float v) {
                if (!Closed())
                    handleLevelSlider(v);
            }));
        }
    }
    // The refresh calls need the texts, buttons and level script found above, so they come after
    // all the lookups.
    updateLevel(mSelectedLevel);
    updateHandButtons();
    updateHandLabel();
    applyAppear(true, false);
}

void CheatWindow::updateLevel(int level) {
    mSelectedLevel = level;
    // Levels count from 0 inside and from 1 on screen: level 0 is shown as "1".
    if (auto* text = mLevelValueText.get())
        text->setText(std::to_string(level + 1));
}

void CheatWindow::updateDifficulty(int index) {
    // Clamping here keeps mDifficulty a valid table index for difficultyLabel and
    // handleDifficulty, whatever the caller passed.
    mDifficulty = ::Tessellation::clampBoundsIndex(index);
    // Setting the value without notifying keeps this from calling handleDifficultySlider, which
    // would come back here.
    if (auto* slider = mDifficultySlider.get())
        slider->setValueWithoutNotify(static_cast<float>(mDifficulty));
    if (auto* text = mDifficultyValueText.get())
        text->setText(difficultyLabel(mDifficulty));
}

void CheatWindow::updateHandButtons() {
    const int hand = currentHand(mGameScript.get());
    for (int i = 0; i < HAND_BUTTONS; ++i)
        if (engine::Button* button = HandButton(i))
            if (auto* image = button->getComponent<engine::Image>())
                image->setColor(i == hand ? HAND_HIGHLIGHT : HAND_NORMAL);
}

void CheatWindow::updateHandLabel() {
    if (auto* label = mHandSizeLabel.get()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(::GameScript::HandScale()));
        label->setText(text);
    }
}

// --- Handlers --------------------------------------------------------------------------------

void CheatWindow::handleClose() {
    hide(false);
    // The flag is read at closing time, so a change made with the tutorial toggle in this panel
    // already counts.
    if (Game::TutorialEnabled)
        if (::GameScript* game = mGameScript.get())
            game->startPointerCoroutine();
}

void CheatWindow::handleHideUi() {
    // The panel closes even when there is no HUD; each HUD part is then switched off separately,
    // as any of them may be absent.
    hide(false);
    ::GameUI* hud = mGameUI.get();
    if (!hud)
        return;
    if (::ProgressBar* bar = hud->ProgressBar())
        bar->gameObject().setActive(false);
    if (UIShowHide* home = hud->HomeButton())
        home->gameObject().setActive(false);
    if (SecretKeyPanelScript* keys = hud->SecretKeyPanel())
        keys->gameObject().setActive(false);
}

void CheatWindow::handlePhoto() {
    // Set before hide() so that whoever reacts to the closing can already read RequestPhoto().
    mRequestPhoto = true;
    hide(true);
}

void CheatWindow::handleNewGame() {
    if (mLeaving)
        return;
    // Nothing in this class resets the flag, so further presses are ignored until the scene is
    // gone.
    mLeaving = true;
    Game::Cheats = false;
    // The new player and configuration are made once the level is gone: until the end of
    // this frame its objects still hold descriptors of the old configuration.
    engine::SceneManager::loadScene("init", [] { Game::restart(); });
}

void CheatWindow::handleComplete() {
    hide(false);
    if (::GameScript* game = mGameScript.get())
        game->cheatComplete();
}

void CheatWindow::handleLevel(int step) {
    if (mLeaving)
        return;
    // A step of 0 leaves the index as it is, which makes "level_button" load the selected picture.
    const int level = wrapLevel(mSelectedLevel, step, pictureCount());
    const Config::PictureDesc* picture = pictureAt(level);
    if (!picture)
        return; // a museum without pictures: nothing to go to
    // Set only once a picture is found, so a press in an empty museum does not block the other
    // buttons that leave the level.
    mLeaving = true;
    // The selection is stored and saved before the scene is loaded, so the reloaded level starts
    // from it.
    Game::User().setCurrentCollectionId(picture->CollectionId());
    Game::User().CurrentMuseum().setSelected(picture->CollectionId(), picture->IndexInCollection());
    Game::save();
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}

void CheatWindow::handleLevelSlider(float value) {
    updateLevel(levelForSlider(value, pictureCount()));
    // A forced size stays on display while the level slider moves; otherwise the shown size
    // follows each newly selected picture.
    if (Game::CustomBounds == -1)
        updateDifficulty(difficultyForLevel(mSelectedLevel));
}

void CheatWindow::handleHand(int handId) {
    if (::GameScript* game = mGameScript.get())
        game->showHand(handId);
    // The highlight is read back from the hand itself rather than from handId, so it shows what
    // the level really displays.
    updateHandButtons();
}

void CheatWindow::handleHandScale(float delta) {
    ::GameScript* game = mGameScript.get();
    // With no cursor yet, showHand(0) is called first, and the cursor is then fetched again below
    // instead of being kept from before the call.
    if (game && !game->HandCursor())
        game->showHand(0);
    const float before = ::GameScript::HandScale();
    const float after = steppedHandScale(before, delta);
    if (after != before) {
        ::GameScript::setHandScale(after);
        if (PromohandScript* hand = game ? game->HandCursor() : nullptr) {
            // The stored scale is read back, so the hand gets exactly the value the label will
            // show.
            const float scale = ::GameScript::HandScale();
            hand->transform().setLocalScale(engine::Vec3(scale, scale, scale));
        }
    }
    updateHandButtons();
    updateHandLabel();
}

void CheatWindow::handleDifficultySlider(float value) {
    // lround rounds halves away from zero, so 2.5 selects entry 3. Infinite and NaN values select
    // entry 0, and updateDifficulty clamps the rest to the table.
    updateDifficulty(std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0);
}

void CheatWindow::handleDifficulty() {
    if (mLeaving)
        return;
    mLeaving = true;
    // Set before the load so that the new scene finds the forced size. The level slider's choice
    // is not stored here; only handleLevel does that.
    Game::CustomBounds = mDifficulty;
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}

void CheatWindow::handleMediationDebugger() {
    if (Advertisement* ads = Advertisement::Impl())
        ads->Ad().showMediationDebugger();
    else
        engine::Log::info("cheat panel: no advertising, no mediation debugger");
}

void CheatWindow::handleMeterDump() {
    // The meter writes itself through its own save() under a root element, so the log shows the
    // same fields that save() produces.
    engine::XmlWriter writer;
    writer.startElement("rvmeter");
    RvMeter::Inst().save(writer);
    engine::Log::info("rvmeter dump:\n" + writer.finish());
}
