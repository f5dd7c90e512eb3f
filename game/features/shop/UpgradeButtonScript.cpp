/*
 * Switches one button area between a gold price, a video offer, a round shop button and nothing,
 * by turning child objects on and off. The children are looked up once by path, on creation or by
 * whichever public call comes first. The configuration decides whether the plain or the round
 * button is in use, and it is read again on each query. Opacity is applied separately and depends
 * on whether the plain button is interactable, so setAlpha() belongs after a state change.
 */
#include "game/features/shop/UpgradeButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"

#include <cmath>
#include <string>

namespace {

// Warns both when the path is missing and when the object lacks the component; the caller gets
// null in either case.
template <class T> T* at(engine::GameObject& root, const char* path) {
    engine::GameObject* object = root.find(path);
    T* component = object ? object->getComponent<T>() : nullptr;
    if (!component)
        engine::Log::warning(std::string("upgrade button: nothing at ") + path);
    return component;
}

void setActive(engine::GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}

// Switches the whole object that owns the component, so hiding an image also hides its button and
// children. Plain objects go through the pointer overload above.
template <class T> void setActive(const engine::Ref<T>& component, bool active) {
    if (T* c = component.get())
        c->gameObject().setActive(active);
}

template <class G> void setAlphaOf(const engine::Ref<G>& graphic, float alpha) {
    if (G* g = graphic.get())
        g->setAlpha(alpha);
}

} // namespace

void UpgradeButtonScript::onCreate() {
    find();
}

void UpgradeButtonScript::find() {
    if (mFound)
        return;
    // Set first, so failed lookups are not repeated; the references stay empty and later calls
    // skip them.
    mFound = true;
    engine::GameObject& root = gameObject();
    mButton = at<engine::Button>(root, "upgrade_button");
    // The same object as mButton, so toggling mBackground shows or hides the plain button along
    // with its text child.
    mBackground = at<engine::Image>(root, "upgrade_button");
    mGoldBar = root.find("gold_bar");
    mGoldBackground = at<engine::Image>(root, "gold_bar/back");
    mGoldText = at<engine::Text>(root, "gold_bar/text");
    mGoldIcon = at<engine::Image>(root, "gold_bar/icon");
    mVideoIcon = root.find("video_icon");
    mText = at<engine::Text>(root, "upgrade_button/text");
    mRoundShopButton = at<engine::Button>(root, "shop_button");
    mRoundShopButtonImage = at<engine::Image>(root, "shop_button");
    mExclIcon = root.find("shop_button/exclamation_icon");
}

bool UpgradeButtonScript::shopEnabled() {
    // Without a loaded configuration the shop counts as disabled.
    return Game::Config() && Game::Config()->ShopEnabled();
}

engine::Button* UpgradeButtonScript::GetActiveButton() {
    find();
    return shopEnabled() ? mRoundShopButton.get() : mButton.get();
}

engine::Text* UpgradeButtonScript::UpgradeText() {
    find();
    return mText.get();
}

void UpgradeButtonScript::setDisabled() {
    find();
    setActive(mVideoIcon.get(), false);
    setActive(mGoldBar.get(), false);
    setActive(mBackground, false);
    setActive(mRoundShopButton, false);
}

void UpgradeButtonScript::setGold(int value) {
    find();
    const bool shop = shopEnabled();
    setActive(mVideoIcon.get(), false);
    // A value of 0 hides the price and, when the shop is disabled, also blocks the plain button.
    setActive(mGoldBar.get(), value != 0);
    if (engine::Text* text = mGoldText.get())
        text->setText(std::to_string(value));
    if (engine::Button* button = mButton.get())
        button->setInteractable(value != 0 || shop);
    const int cost = Game::getNextUnlockFrameCost();
    // The mark shows when the next frame costs 0 or the user's gold covers its cost. It is a child
    // of the round button, so it is visible only while that button is.
    setActive(mExclIcon.get(), cost == 0 || Game::User().hasGold(cost));
    if (shop) {
        setActive(mBackground, false);
        setActive(mText, false);
        setActive(mRoundShopButton, true);
    } else {
        setActive(mBackground, true);
        if (engine::Image* image = mRoundShopButtonImage.get())
            image->gameObject().setActive(false);
    }
}

void UpgradeButtonScript::setVideo() {
    find();
    setActive(mVideoIcon.get(), true);
    setActive(mGoldBar.get(), false);
    setActive(mBackground, true);
    if (engine::Button* button = mButton.get()) {
        button->setInteractable(true);
        // Resets the tint to white but keeps the current alpha, which setAlpha() controls.
        if (engine::Image* background = mBackground.get())
            background->setColor(engine::Color(1.0f, 1.0f, 1.0f, background->color().a));
    }
}

void UpgradeButtonScript::setAlpha(float alpha) {
    find();
    mAlpha = alpha;
    setAlphaOf(mGoldBackground, mAlpha);
    setAlphaOf(mGoldIcon, mAlpha);
    const engine::Button* button = mButton.get();
    // A blocked or missing plain button dims both button images to 65 percent: alpha 1 gives 0.65,
    // alpha 0.5 gives 0.325. Gold parts and text keep the full alpha.
    const float a = button && button->interactable() ? mAlpha : 0.65f * mAlpha;
    setAlphaOf(mBackground, a);
    setAlphaOf(mRoundShopButtonImage, a);
    if (engine::GameObject* excl = mExclIcon.get())
        for (engine::Graphic* g : excl->getComponentsInChildren<engine::Graphic>(true))
            g->setAlpha(std::sqrt(std::max(0.0f, a)));
    setAlphaOf(mText, mAlpha);
}
