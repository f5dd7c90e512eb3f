// The end of a level, from the moment the picture is whole to the next scene: the pause, the
// presentation (the picture lifted off the easel with particles and confetti, or on a flat
// camera the pulse and fly-out), the reward handed to the HUD, the result recorded and the
// scene left. One phase value says how far the ending has got; each step moves it on and acts
// only if it was not reached before, so skips, developer keys and second taps on a window's
// buttons cannot repeat a step. The level's result is written in one place, `recordResult`.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

class GameScript;

class LevelEnding {
  public:
    enum class Phase : int32_t {
        Playing = 0,
        // The picture is whole (played or skipped): the pause before the presentation.
        Complete = 1,
        Presenting = 2,
        // The result is in the player's progress and saved.
        Recorded = 3,
        // The level has asked to leave (an interstitial may still be on screen).
        Leaving = 4,
        SceneRequested = 5,
    };

    static constexpr float COMPLETE_PAUSE = 1.0f;
    // Leaving a finished level: the restored picture stays this long, then the screen fades
    // to the back colour the next scene fades in from, at this speed (alpha per second).
    static constexpr float LEAVE_HOLD = 0.5f;
    static constexpr float LEAVE_FADE_SPEED = 2.5f;
    static constexpr int KEY_COUNT_FOR_CHESTS = 3;

    // What a finished level leaves in the player's progress.
    struct Result {
        // A flat-camera ending counts the picture and nothing else.
        bool flat = false;
        // The final, possibly multiplied, reward.
        int32_t rewardGold = 0;
        // The level's gift opened a secret picture, which is selected to be played next.
        bool giftOpened = false;
    };

    explicit LevelEnding(GameScript& level) : mLevel(level) {}

    Phase CurrentPhase() const { return mPhase; }
    bool Complete() const { return mPhase >= Phase::Complete; }
    // Moves on to `next`; false, and nothing changes, when the ending is there or past it.
    bool advance(Phase next);

    // The reward handed to the HUD, once the presentation has computed it.
    std::optional<int32_t> RewardGold() const { return mRewardGold; }
    const engine::SequenceHandle& PulseCoroutine() const { return mPulseCoroutine; }
    const engine::SequenceHandle& FlyOutCoroutine() const { return mFlyOutCoroutine; }
    const engine::SequenceHandle& ConfettiCoroutine() const { return mConfettiCoroutine; }
    const engine::SequenceHandle& CompleteTapCoroutine() const { return mCompleteTapCoroutine; }
    engine::GameObject* PulseObject() const { return mPulseObject.get(); }
    // An ending sequence that locks the board is running.
    bool running() const { return mPulseCoroutine.running() || mFlyOutCoroutine.running(); }

    // The picture became whole: the pause, then the presentation.
    void startCompletePause(bool skip);
    void handleCompleteTap(bool skip);
    // Records the result once, whoever asks first.
    void finishLevel(int32_t rewardGold, bool giftOpened);
    // Once: an optional interstitial, then the next scene.
    void nextLevel(bool reloadMain, bool interstitial);
    void loadNextScene(bool reloadMain);
    void launchSingleConfetti(engine::Vec3 worldPosition, float scale);

    // The scene the level leaves for when it is not reloaded.
    static const char* nextSceneName(int keyCount);
    // The one place a level's result is written: progress, fog, gold, the gallery's finish
    // mode, the gift's secret picture; saved. Answers whether the last collection of the main
    // museum has just been completed.
    static bool recordResult(const Result& result);

  private:
    engine::Task completeTapCoroutine(bool skip);
    engine::Task pictureCompleteCoroutine(bool skip);
    engine::Task pulseCoroutine();
    engine::Task flyOutCoroutine();
    engine::Task confettiCoroutine();
    engine::Task leaveCoroutine(std::string scene);

    GameScript& mLevel;
    Phase mPhase = Phase::Playing;
    std::optional<int32_t> mRewardGold;
    engine::SequenceHandle mPulseCoroutine;
    engine::SequenceHandle mFlyOutCoroutine;
    engine::SequenceHandle mConfettiCoroutine;
    engine::SequenceHandle mCompleteTapCoroutine;
    engine::Ref<engine::GameObject> mPulseObject;
};
