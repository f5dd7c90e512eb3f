// The developer panel of the level scene: jump to any picture of the current museum, finish
// the level at once, force a board size, show and scale the promo hand, switch the display
// flags (sound, final frame, confetti, tutorial, chroma key), open the mediation debugger,
// dump the rewarded-video meter, or start a new game. Only reachable with Game::Cheats set.
// Closes successfully only when the photo picker was asked for (RequestPhoto).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
} // namespace engine

class GameScript;
class GameUI;

class CheatWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_cheat_pref";
    static constexpr int HAND_BUTTONS = 5;
    static constexpr float HAND_SCALE_STEP = 0.05f;
    static constexpr float HAND_SCALE_MIN = 0.1f;
    static constexpr float HAND_SCALE_MAX = 5.0f;

    explicit CheatWindow(::GameUI* gameUI = nullptr);

    void show() override;

    void handleClose();
    void handleHideUi();
    void handlePhoto();
    void handleNewGame();
    void handleComplete();
    // -1, +1 or 0: the picture before the selected one, after it, or the selected one.
    void handleLevel(int step);
    void handleLevelSlider(float value);
    void handleHand(int handId);
    void handleHandScale(float delta);
    void handleDifficultySlider(float value);
    void handleDifficulty();
    void handleMediationDebugger();
    void handleMeterDump();

    ::GameScript* GameScript() const { return mGameScript.get(); }
    engine::Slider* LevelSlider() const { return mLevelSlider.get(); }
    engine::Text* LevelValueText() const { return mLevelValueText.get(); }
    engine::Button* HandButton(int index) const;
    engine::Text* HandSizeLabel() const { return mHandSizeLabel.get(); }
    engine::Slider* DifficultySlider() const { return mDifficultySlider.get(); }
    engine::Text* DifficultyValueText() const { return mDifficultyValueText.get(); }
    bool RequestPhoto() const { return mRequestPhoto; }
    // The level (picture index in the current museum) the slider selects.
    int SelectedLevel() const { return mSelectedLevel; }

    // The slider position of a picture: its index over (pictures - 1); 0 with fewer than two.
    static float sliderForLevel(int level, int pictureCount);
    // The picture a slider position selects: value x (pictures - 1) rounded to the nearest,
    // halves to even; 0 with fewer than two pictures, and anything that is not a number.
    static int levelForSlider(float value, int pictureCount);
    // `level + step` wrapped into the museum; -1 without pictures.
    static int wrapLevel(int level, int step, int pictureCount);
    // The hand scale after one press: unchanged at the bound it moves towards.
    static float steppedHandScale(float scale, float delta);
    // "{0} x {1}" of the board size table entry.
    static std::string difficultyLabel(int index);
    // The size table index a picture would be played at.
    static int difficultyForLevel(int level);

  private:
    void connectToggle(const char* path, bool isOn, void (*apply)(bool));
    void updateLevel(int level);
    void updateDifficulty(int index);
    void updateHandButtons();
    void updateHandLabel();

    engine::Ref<::GameUI> mGameUI;
    engine::Ref<::GameScript> mGameScript;
    engine::Ref<engine::Slider> mLevelSlider;
    engine::Ref<engine::Text> mLevelValueText;
    std::array<engine::Ref<engine::Button>, HAND_BUTTONS> mHandButtons;
    engine::Ref<engine::Text> mHandSizeLabel;
    engine::Ref<engine::Slider> mDifficultySlider;
    engine::Ref<engine::Text> mDifficultyValueText;
    std::vector<engine::Connection> mConnections;
    int mSelectedLevel = 0;
    int mDifficulty = 0;
    bool mRequestPhoto = false;
    bool mLeaving = false;
};
