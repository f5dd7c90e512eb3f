// The meter overlay: counting the video, the bar's growth, the icons and the one Next.
#include "game/features/rvmeter/RvMeterScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/features/rvmeter/RvRewardBase.h"

#include <algorithm>
#include <utility>

namespace {
engine::Animator* animatorOf(engine::GameObject* object) {
    return object ? object->getComponent<engine::Animator>() : nullptr;
}
} // namespace

RvMeterScript* RvMeterScript::launchRvMeter(Finished onFinished) {
    RvMeter& meter = RvMeter::Inst();
    if (!meter.Initialized() || meter.Score() >= meter.MaxScore()) {
        if (onFinished)
            onFinished();
        return nullptr;
    }
    // The video was watched through the meter, so it counts whatever is shown.
    meter.progress();
    // One overlay at a time: the one on screen keeps its own continuation, and this caller's
    // reward is not held back behind it.
    if (sInstance) {
        engine::Log::info("rvmeter: an overlay is already shown, the reward is granted at once");
        if (onFinished)
            onFinished();
        return nullptr;
    }
    engine::GameObject* canvas = engine::GameObject::findInScene("canvas");
    engine::GameObject* object =
        canvas ? engine::instantiate(PANEL, &canvas->transform(), true) : nullptr;
    auto* overlay = object ? object->getComponent<RvMeterScript>() : nullptr;
    if (!overlay) {
        // Without the overlay the player still gets what the video was for.
        engine::Log::error(engine::logLine("rvmeter: the overlay ", PANEL, " could not be shown"));
        if (object)
            engine::GameObject::destroy(object);
        if (onFinished)
            onFinished();
        return nullptr;
    }
    overlay->mOnFinished = std::move(onFinished);
    overlay->mScore = meter.Score();
    overlay->mIsInstance = true;
    sInstance = object;
    return overlay;
}

engine::GameObject* RvMeterScript::Instance() {
    return sInstance.get();
}

float RvMeterScript::scaleOf(int score) {
    const RvMeter& meter = RvMeter::Inst();
    float scale = 0.0f;
    if (UNIFORMSCALE)
        scale = meter.getProgressScale01(score);
    else if (meter.MaxScore() > 0)
        scale = static_cast<float>(score) / static_cast<float>(meter.MaxScore());
    return std::clamp(scale, 0.0f, 1.0f);
}

void RvMeterScript::onCreate() {
    mScore = RvMeter::Inst().Score();
}

void RvMeterScript::start() {
    if (!mIsInstance) {
        // An overlay that did not come through launchRvMeter (a scene placing one itself).
        if (sInstance && sInstance.get() != &gameObject()) {
            engine::GameObject::destroy(&gameObject());
            return;
        }
        sInstance = &gameObject();
        mIsInstance = true;
    }

    initItems();

    const RvMeter& meter = RvMeter::Inst();
    if (engine::GameObject* info = gameObject().find("content/progress_bar/info")) {
        if (mScore < meter.MaxScore()) {
            if (auto* text = info->getComponent<engine::Text>())
                text->setText(RvRewardBase::formatAmount("rvmeter.adstillreward",
                                                         meter.getAdsTillNextReward(mScore)));
        } else {
            info->setActive(false);
        }
    }

    engine::GameObject* next = gameObject().find("content/next_button");
    mNextButton = animatorOf(next);
    if (auto* button = next ? next->getComponent<engine::Button>() : nullptr) {
        mNextClick = button;
        // Not pressable until the bar has grown and Next has appeared.
        button->setInteractable(false);
        mNextConnection = button->onClick().subscribe([this] { handleNextClicked(); });
    }
    if (engine::GameObject* label = gameObject().find("content/next_button/text"))
        if (auto* text = label->getComponent<engine::Text>())
            text->setText(Game::Loc().getString("next"));

    startSequence(progressCoroutine());
}

void RvMeterScript::onDestroy() {
    if (mIsInstance && sInstance.get() == &gameObject())
        sInstance.reset();
}

void RvMeterScript::initItems() {
    mChests.clear();
    engine::GameObject* bg = gameObject().find("content/progress_bar/progress_bg");
    engine::GameObject* left = bg ? bg->find("spot_left") : nullptr;
    engine::GameObject* right = bg ? bg->find("spot_right") : nullptr;
    if (!left || !right) {
        engine::Log::warning("rvmeter: the overlay's bar has no ends, no reward icons shown");
        return;
    }
    const engine::Vec3 from = left->transform().localPosition();
    const engine::Vec3 to = right->transform().localPosition();
    const auto& items = RvMeter::Inst().Items();
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const float t = scaleOf(items[i]->Score());
        engine::GameObject* icon = engine::instantiate(GIFT, &bg->transform(), true);
        engine::Animator* chest = icon ? animatorOf(icon->find("chest")) : nullptr;
        if (icon)
            icon->transform().setLocalPosition(
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.0f});
        // Rewards reached before this video are shown as reached from the start.
        if (chest && items[i]->Score() < mScore)
            chest->play("shown", 1.0f);
        mChests.emplace_back(chest);
    }
}

void RvMeterScript::setBarScale(const char* name, float scale) {
    engine::GameObject* bg = gameObject().find("content/progress_bar/progress_bg");
    engine::GameObject* bar = bg ? bg->find(name) : nullptr;
    if (bar)
        bar->transform().setLocalScale({scale, 1.0f, 1.0f});
}

engine::Task RvMeterScript::progressCoroutine() {
    const float initial = scaleOf(mScore - 1);
    const float target = scaleOf(mScore);
    setBarScale("last_progress", initial);
    setBarScale("progress", initial);
    co_await engine::wait(GROW_DELAY);
    float a = 0.0f;
    while (true) {
        a = std::min(1.0f, a + GROW_SPEED * engine::Time::deltaTime());
        setBarScale("progress", initial + a * (target - initial));
        if (a >= 1.0f)
            break;
        co_await engine::nextFrame();
    }
    const auto& items = RvMeter::Inst().Items();
    for (size_t i = 0; i < mChests.size() && i < items.size(); ++i) {
        if (items[i]->Score() == mScore)
            if (engine::Animator* chest = mChests[i].get())
                chest->setTrigger("show");
    }
    if (engine::Animator* next = mNextButton.get())
        next->setTrigger("appear");
    if (engine::Button* button = mNextClick.get())
        button->setInteractable(true);
    mNextEnabled = true;
}

void RvMeterScript::handleNextClicked() {
    // Before Next has appeared, and from the first press on, a press does nothing: the caller's
    // continuation runs once per overlay.
    if (!mNextEnabled || mDisappearing)
        return;
    mNextEnabled = false;
    mDisappearing = true;
    if (engine::Button* button = mNextClick.get())
        button->setInteractable(false);
    if (engine::Animator* next = mNextButton.get())
        next->setTrigger("disappear");
    startSequence(disappearCoroutine());
}

engine::Task RvMeterScript::disappearCoroutine() {
    if (engine::Animator* content = animatorOf(gameObject().find("content")))
        content->setTrigger("disappear");
    co_await engine::wait(DISAPPEAR_SECONDS);
    // The overlay is gone for everyone before the caller goes on, so what the continuation
    // starts (another video, a scene change) does not meet it.
    if (sInstance.get() == &gameObject())
        sInstance.reset();
    Finished finished = std::move(mOnFinished);
    mOnFinished = nullptr;
    engine::GameObject::destroy(&gameObject());
    if (finished)
        finished();
}
