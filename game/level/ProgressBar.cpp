// The level's progress bar: fill, glide, step marks and the completion swell.
#include "game/level/ProgressBar.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/ui/UIShowHide.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Shows progress as a bar that glides between values and counts finished steps. A new value starts
// a glide from the value now shown; the per-frame update moves it along, step and value become one
// filled share, and the texture is drawn to that share. Setting the number of steps rebuilds the
// marks and goes back to the first step, so it has to come before moving to a step. The completion
// swell is a separate sequence that scales the whole object and leaves the fill alone.
constexpr const char* MARK_IDLE = "progress_mark_idle";
constexpr const char* MARK_SCALE = "progress_mark_scale";

void playMark(engine::GameObject* mark, const char* state) {
    if (!mark)
        return;
    if (auto* animator = mark->getComponent<engine::Animator>())
        animator->play(state);
}
} // namespace

void ProgressBar::onCreate() {
    mResultMark = gameObject().find("progress_line/star");
    if (auto* mark = mResultMark.get()) {
        if (auto* image = mark->getComponent<engine::Image>(); image && progressCircleGray)
            image->setSprite(progressCircleGray);
    }
    if (auto* fillObject = gameObject().find("progress_line/progress"))
        mProgressImage = fillObject->getComponent<engine::RawImage>();
    mUIShowHide = getComponent<::UIShowHide>();
}

void ProgressBar::start() {
    updateProgress();
}

void ProgressBar::update(float dt) {
    if (!mProgressProcess)
        return;
    // At GLIDE_SPEED 2 the alpha goes from 0 to 1 in half a second, however far apart the two
    // values are.
    mProgressAlpha += GLIDE_SPEED * dt;
    if (mProgressAlpha >= 1.0f) {
        mProgressAlpha = 1.0f;
        mProgressProcess = false;
    }
    mProgress = mProgressFrom + (mProgressTo - mProgressFrom) * mProgressAlpha;
    updateProgress();
}

float ProgressBar::fill() const {
    const bool boss = mBossParts == 4;
    const float w0 = boss && mCurrentBossStep > 0 ? 0.2f : 0.0f;
    const float c = boss ? 0.85f : 1.0f;
    // With four parts the first step fills 0 to 0.2125 of the bar (0.25 x 0.85) and the second
    // 0.30 to 0.4625 (0.25 x 1.2 to 0.25 x 1.85). With other part counts each step fills its part
    // from edge to edge.
    return mBossPartLenght * (w0 + static_cast<float>(mCurrentBossStep) + (c - w0) * mProgress);
}

void ProgressBar::updateProgress() {
    auto* image = mProgressImage.get();
    if (!image)
        return;
    // Scaled from its left pivot and cropped to match, so the texture is cut, not squeezed.
    const float f = std::clamp(fill(), 0.0f, 1.0f);
    image->transform().setLocalScale({f, 1.0f, 1.0f});
    image->setUvRect(engine::Rect(0.0f, 0.0f, f, 1.0f));
}

void ProgressBar::setProgress(float progress) {
    // A NaN let in here would stay, since each later glide starts from mProgress.
    if (!std::isfinite(progress))
        progress = 0.0f;
    mProgressFrom = mProgress;
    mProgressTo = progress;
    mProgressAlpha = 0.0f;
    mProgressProcess = true;
    updateProgress();
}

void ProgressBar::SetBossSteps(int parts) {
    if (parts < 1) {
        engine::Log::warning("progress bar: " + std::to_string(parts) + " steps, using 1");
        parts = 1;
    }
    mBossParts = parts;
    mBossPartLenght = 1.0f / static_cast<float>(parts);
    mCurrentBossStep = 0;

    for (auto& mark : mStepMarks)
        if (auto* object = mark.get())
            engine::GameObject::destroy(object);
    mStepMarks.clear();

    engine::GameObject* resultMark = mResultMark.get();
    if (!resultMark)
        return;
    engine::Transform* parent = resultMark->transform().parent();
    const float step = BAR_WIDTH / static_cast<float>(parts);
    for (int i = 0; i < parts; ++i) {
        engine::GameObject* mark = engine::instantiate(markTemplate, parent);
        if (!mark)
            break;
        mark->setName(resultMark->name() + "_" + std::to_string(i));
        if (auto* image = mark->getComponent<engine::Image>(); image && progressCircleGray)
            image->setSprite(progressCircleGray);
        // Marks stand at the right end of each step, with 0 as the bar's middle: four parts give a
        // step of 138.715 and marks at -138.715, 0, 138.715 and 277.43.
        if (auto* rect = mark->rectTransform())
            rect->setAnchoredPosition(
                {step - BAR_WIDTH * 0.5f + step * static_cast<float>(i), 0.0f});
        mark->setActive(true);
        playMark(mark, MARK_IDLE);
        mStepMarks.emplace_back(mark);
    }
    resultMark->setActive(false);
}

void ProgressBar::OnNextBossStep(int step) {
    // Start and target are both 0, so the glide begun here holds the fill at the start of the new
    // step until setProgress gives a target.
    mProgress = mProgressFrom = mProgressTo = mProgressAlpha = 0.0f;
    mCurrentBossStep = std::clamp(step, 0, std::max(0, mBossParts - 1));
    mProgressProcess = true;
    updateProgress();
    // This is the mark of the step just finished; for step 0 the id is -1, which FlashStepMark
    // ignores.
    FlashStepMark(step - 1);
}

void ProgressBar::FlashStepMark(int id) {
    if (id < 0 || id >= static_cast<int>(mStepMarks.size()))
        return;
    playMark(mStepMarks[id].get(), MARK_SCALE);
}

void ProgressBar::launchCompleteCoroutine() {
    if (!gameObject().activeInHierarchy())
        return;
    FlashStepMark(static_cast<int>(mStepMarks.size()) - 1);
    // A swell still running is stopped first, so two sequences never write the scale at once.
    stopSequence(mCompleteCoroutine);
    mCompleteCoroutine = startSequence(completeCoroutine());
}

engine::Task ProgressBar::completeCoroutine() {
    float p = 0.0f;
    while (true) {
        p = std::min(1.0f, p + SWELL_SPEED * engine::Time::deltaTime());
        // Half a sine wave: 1 at the start, 1.5 at p = 0.5 and back to about 1 at p = 1.
        const float scale = 1.0f + 0.5f * std::sin(p * std::numbers::pi_v<float>);
        transform().setLocalScale({scale, scale, scale});
        co_await engine::nextFrame();
        if (p >= 1.0f)
            break;
    }
    mCompleteCoroutine.reset();
}
