// The present of the gift box: a box in front of the level camera whose gold fill rises from
// the previous gift score to the current one (the "_MaskTex" offset of its two fill
// materials), and which a video opens to let a secret painting out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Animator;
class MeshRenderer;
class Text;
} // namespace engine

class GameScript;

class GiftBoxScript : public engine::Component {
  public:
    // Runs after the fill; answers the sequence to run to its end.
    using GiftBoxFilled = std::function<engine::Task()>;
    static constexpr const char* MASK_PROPERTY = "_MaskTex";

    // "{0}%" of value x 100, halves to the even neighbour (62.5 -> 62, 63.5 -> 64).
    static int percent(float value);
    static std::string percentText(float value);
    // The fill's start: the previous score when it is below the current one, else empty.
    static float fillFrom(int previousGiftScore, int currentGiftScore);

    const char* typeName() const override { return "GiftBoxScript"; }
    void onCreate() override;
    void start() override;

    void setProgress(float progress);
    // Opens the present; `onOpened` runs once the painting is out.
    void open(std::function<void()> onOpened);

    engine::Task progressCoroutine(float min, float max);
    engine::Task openCoroutine(std::function<void()> onOpened);

    bool Ready() const { return mReady; }
    bool Opened() const { return mOpened; }
    bool Filling() const { return mFilling; }
    float Progress() const { return mProgress; }
    engine::Animator* PresentAnimator() const { return mPresentAnimator.get(); }

    // The level controller that made the present.
    engine::Ref<GameScript> Level;
    engine::Ref<engine::Text> ProgressText;
    GiftBoxFilled OnFilled;
    int32_t CurrentGiftScore = 50;
    int32_t PreviousGiftScore = 0;

  private:
    void showPercent(float value);

    engine::Ref<engine::Animator> mPresentAnimator;
    engine::Ref<engine::MeshRenderer> mMaterial1;
    engine::Ref<engine::MeshRenderer> mMaterial2;
    bool mReady = false;
    bool mOpened = false;
    bool mFilling = false;
    float mProgress = 0.0f;
};
