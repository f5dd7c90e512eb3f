// The level's horizontal progress bar: how far the current picture is solved, gliding over
// half a second between values, with one mark per step (four for a boss picture) and a swell
// when the picture is complete.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RawImage;
class Sprite;
} // namespace engine

class UIShowHide;

class ProgressBar : public engine::Component {
  public:
    const char* typeName() const override { return "ProgressBar"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;

    void SetBossSteps(int parts);
    void setProgress(float progress);
    void OnNextBossStep(int step);
    void FlashStepMark(int id);
    void launchCompleteCoroutine();
    bool IsCompleteCoroutine() const { return mCompleteCoroutine.running(); }

    float Progress() const { return mProgress; }
    float ProgressFrom() const { return mProgressFrom; }
    float ProgressTo() const { return mProgressTo; }
    float ProgressAlpha() const { return mProgressAlpha; }
    bool ProgressProcess() const { return mProgressProcess; }
    int bossParts() const { return mBossParts; }
    float bossPartLenght() const { return mBossPartLenght; }
    int currentBossStep() const { return mCurrentBossStep; }
    const std::vector<engine::Ref<engine::GameObject>>& stepMarks() const { return mStepMarks; }
    engine::RawImage* ProgressImage() const { return mProgressImage.get(); }
    ::UIShowHide* UIShowHide() const { return mUIShowHide.get(); }
    engine::GameObject* ResultMark() const { return mResultMark.get(); }

    // The share of the bar the fill covers now.
    float fill() const;
    // Redraws the fill from the current step and value.
    void updateProgress();

    // Set in the layout: the mark's sprite, and the template each step mark is built from
    // (the layout's own mark is an instance of it).
    std::shared_ptr<engine::Sprite> progressCircleGray;
    std::string markTemplate = "ui/progress_mark_pref";

    static constexpr float GLIDE_SPEED = 2.0f;
    static constexpr float SWELL_SPEED = 2.0f;
    static constexpr float BAR_WIDTH = 554.86f;

  private:
    engine::Task completeCoroutine();

    float mProgress = 0.0f;
    float mProgressFrom = 0.0f;
    float mProgressTo = 0.0f;
    float mProgressAlpha = 0.0f;
    bool mProgressProcess = false;
    engine::Ref<engine::RawImage> mProgressImage;
    engine::Ref<::UIShowHide> mUIShowHide;
    engine::SequenceHandle mCompleteCoroutine;
    engine::Ref<engine::GameObject> mResultMark;
    int mBossParts = 1;
    float mBossPartLenght = 1.0f;
    int mCurrentBossStep = 0;
    std::vector<engine::Ref<engine::GameObject>> mStepMarks;
};
