// The gift box's present.
#include "game/features/giftbox/GiftBoxScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/SoundManager.h"
#include "game/features/giftbox/PictureGiftIconScript.h"
#include "game/level/GameScript.h"
#include "game/level/hud/GameUI.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The present's parts may sit at any depth under its animator (the lid's fill rides the lid).
engine::GameObject* findDescendant(engine::GameObject* root, std::string_view name) {
    if (!root)
        return nullptr;
    // Depth first: a child's whole subtree is searched before its next sibling, and the first
    // match wins. The root's own name is not compared.
    for (const auto& child : root->children()) {
        if (child->name() == name)
            return child.get();
        if (engine::GameObject* found = findDescendant(child.get(), name))
            return found;
    }
    return nullptr;
}

} // namespace

int GiftBoxScript::percent(float value) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(value) * 100.0));
}

std::string GiftBoxScript::percentText(float value) {
    return std::to_string(percent(value)) + "%";
}

// Scores are hundredths of a full box: 40 followed by 65 starts the fill at 0.4, while 90 followed
// by 15 starts it empty, as does an unchanged score.
float GiftBoxScript::fillFrom(int previousGiftScore, int currentGiftScore) {
    return previousGiftScore < currentGiftScore ? static_cast<float>(previousGiftScore) / 100.0f
                                                : 0.0f;
}

void GiftBoxScript::onCreate() {
    engine::GameObject* present = gameObject().find("gift_box/present_01");
    mPresentAnimator = present ? present->getComponent<engine::Animator>() : nullptr;
    if (!mPresentAnimator)
        engine::Log::warning("GiftBoxScript: no animated gift_box/present_01");
    // Each pair holds a part's name and the Ref that receives its renderer. A part that is not
    // found leaves its Ref empty, and setProgress passes over it.
    for (auto [name, ref] : {std::pair{"present_02", &mMaterial1}, {"present_03", &mMaterial2}}) {
        engine::GameObject* part = findDescendant(present, name);
        *ref = part ? part->getComponent<engine::MeshRenderer>() : nullptr;
    }
    setProgress(0.0f);
}

void GiftBoxScript::start() {
    // Only a score of exactly 100 makes the box ready. Both scores are read here once, so whoever
    // creates the present has to set them before start runs.
    mReady = CurrentGiftScore == 100;
    startSequence(progressCoroutine(fillFrom(PreviousGiftScore, CurrentGiftScore),
                                    static_cast<float>(CurrentGiftScore) / 100.0f));
}

void GiftBoxScript::setProgress(float progress) {
    // The clamp keeps a score above 100 from pushing the mask offset past -100.
    mProgress = std::clamp(progress, 0.0f, 1.0f);
    // The mask is drawn 100 times taller than the fill and clamped: at an offset of -100 p the
    // fill is solid below the height p and clear above it.
    for (auto* ref : {&mMaterial1, &mMaterial2})
        if (engine::MeshRenderer* renderer = ref->get())
            renderer->material().setTextureOffset(MASK_PROPERTY,
                                                  engine::Vec2(0.0f, -100.0f * mProgress));
}

void GiftBoxScript::showPercent(float value) {
    if (engine::Text* text = ProgressText.get())
        text->setText(percentText(value));
}

// Holds the start value for a moment, then moves the box and the text together to max, taking the
// same time whatever the distance. From 0.2 to 0.6, the halfway point gives 0.4 and "40%".
engine::Task GiftBoxScript::progressCoroutine(float min, float max) {
    mFilling = true;
    showPercent(min);
    setProgress(min);
    co_await engine::wait(1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        // Capped at 1, so a long frame cannot carry the fill beyond max and the last pass covers
        // the full distance.
        t = std::min(1.0f, t + engine::Time::deltaTime());
        const float value = min + (max - min) * t;
        setProgress(value);
        showPercent(value);
        if (t < 1.0f)
            co_await engine::nextFrame();
    }
    // Cleared before the follow-up, which therefore sees Filling() as false. This sequence then
    // waits for OnFilled to finish; with none set, the gallery is loaded instead.
    mFilling = false;
    if (OnFilled)
        co_await OnFilled();
    else
        engine::SceneManager::loadScene("gallery");
}

void GiftBoxScript::open(std::function<void()> onOpened) {
    if (mOpened)
        return;
    startSequence(openCoroutine(std::move(onOpened)));
}

engine::Task GiftBoxScript::openCoroutine(std::function<void()> onOpened) {
    // Set ahead of the first wait, so once the sequence has begun open() refuses another, and
    // Opened() is already true before the painting is out.
    mOpened = true;
    if (engine::Animator* animator = mPresentAnimator.get())
        animator->setTrigger("open");
    SoundManager::GetInstance().Play(SoundManager::Effect::GiftBoxOpen);
    co_await engine::wait(1.0f);
    // Any link from the level to the icon may be absent. Only the icon is skipped then; onOpened
    // still runs after the second wait.
    if (::GameScript* game = Level.get())
        if (::GameUI* ui = game->GameUI())
            if (PictureGiftIconScript* icon = ui->PictureGift()) {
                icon->gameObject().setActive(true);
                icon->show();
            }
    co_await engine::wait(0.7f);
    if (onOpened)
        onOpened();
}
