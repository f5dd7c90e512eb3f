// The rewarded-video meter overlay that follows every video the game grants through the meter:
// it counts the video, grows the bar from the score before it to the score after, shows the
// reward icons reached, and hands control back to the caller when the player presses Next.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
} // namespace engine

class RvMeterScript : public engine::Component {
  public:
    using Finished = std::function<void()>;

    static constexpr const char* PANEL = "ui/rv_meter/rv_meter_pref";
    static constexpr const char* GIFT = "ui/rv_meter/rv_gift_pref";
    // The bar waits this long before it moves, then grows for 1 / GROW_SPEED seconds.
    static constexpr float GROW_DELAY = 2.0f;
    static constexpr float GROW_SPEED = 2.0f;
    static constexpr float DISAPPEAR_SECONDS = 0.5f;

    // Rewards are placed by equal segments, one per item (the meter's own scale); when false,
    // by score over the top score.
    static inline bool UNIFORMSCALE = true;

    const char* typeName() const override { return "RvMeterScript"; }
    void onCreate() override;
    void start() override;
    void onDestroy() override;

    // Counts the video and shows the overlay when the meter is loaded and below its top;
    // onFinished runs when the player presses Next. Otherwise (or while an overlay is already
    // on screen) onFinished runs at once. Answers the new overlay, or none.
    static RvMeterScript* launchRvMeter(Finished onFinished);

    // The overlay now on screen, or none. Touches on the level wait while it is there.
    static engine::GameObject* Instance();

    // The bar's scale for a score, by the current placing rule.
    static float scaleOf(int score);

    void initItems();
    engine::Task progressCoroutine();
    void handleNextClicked();
    engine::Task disappearCoroutine();

    // The score this overlay shows the step to (the meter's score after the video).
    int Score() const { return mScore; }
    // One animator per ladder item but the last; none where the icon could not be built.
    const std::vector<engine::Ref<engine::Animator>>& Chests() const { return mChests; }
    engine::Animator* NextButton() const { return mNextButton.get(); }
    // Next has appeared and takes a press; false again once it was pressed.
    bool NextEnabled() const { return mNextEnabled; }
    bool Disappearing() const { return mDisappearing; }

  private:
    void setBarScale(const char* name, float scale);

    static inline engine::Ref<engine::GameObject> sInstance;

    Finished mOnFinished;
    int mScore = 0;
    std::vector<engine::Ref<engine::Animator>> mChests;
    engine::Ref<engine::Animator> mNextButton;
    engine::Ref<engine::Button> mNextClick;
    engine::Connection mNextConnection;
    bool mNextEnabled = false;
    bool mDisappearing = false;
    bool mIsInstance = false;
};
