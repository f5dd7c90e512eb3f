// The chest room's bottom panel: keys, get more keys, done.
#include "game/features/chests/ChestRoomUIStateScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/ShowRaycastWithDelay.h"

#include <string>

namespace {

// Drives the panel's three child objects, one shown at a time, and passes its button clicks on to
// the owner's callbacks. onCreate finds the children by path and subscribes the clicks; setKeys,
// setGetKeys and setDone then record the state and switch the children through showOnly. The key
// slots keep their own active flags between calls, and setKeys compares those with the new count
// to decide which key flies in and which leaves.
engine::Button* buttonAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->find(path) : nullptr;
    if (!object) {
        engine::Log::warning(engine::logLine("ChestRoomUIStateScript: no ", path));
        return nullptr;
    }
    return object->getComponent<engine::Button>();
}

// Calling an empty std::function throws, so a click whose callback was not set does nothing.
void runAction(const std::function<void()>& action) {
    if (action)
        action();
}

} // namespace

void ChestRoomUIStateScript::onCreate() {
    engine::GameObject& self = gameObject();
    mGetKeysObject = self.find("state_get_keys");
    mKeysObject = self.find("state_keys");
    mDoneObject = self.find("state_done");
    mAdsButton = buttonAt(mGetKeysObject.get(), "ads_button");
    mCloseButton = buttonAt(mGetKeysObject.get(), "close_button");
    mDoneButton = buttonAt(mDoneObject.get(), "done_button");
    if (engine::GameObject* closeText =
            mGetKeysObject ? mGetKeysObject->find("close_button/text") : nullptr)
        mCloseButtonShowRaycast = closeText->getComponent<ShowRaycastWithDelay>();
    // Slots 0 to 2 stand for key1/key to key3/key. Each starts inactive, so the first setKeys that
    // needs it activates it and its entrance plays.
    for (int i = 0; i < KEY_SLOTS; ++i) {
        const std::string path = "key" + std::to_string(i + 1) + "/key";
        engine::GameObject* key = mKeysObject ? mKeysObject->find(path) : nullptr;
        if (!key) {
            engine::Log::warning(engine::logLine("ChestRoomUIStateScript: no state_keys/", path));
            continue;
        }
        mKeys[static_cast<size_t>(i)] = key->getComponent<engine::Animator>();
        key->setActive(false);
    }
    if (engine::Button* ads = mAdsButton.get())
        mClicks[0] = ads->onClick().subscribe([this] { runAction(OnGetKeysAdsClick); });
    if (engine::Button* close = mCloseButton.get())
        mClicks[1] = close->onClick().subscribe([this] { runAction(OnCloseClick); });
    if (engine::Button* done = mDoneButton.get())
        mClicks[2] = done->onClick().subscribe([this] { runAction(OnDoneClick); });
}

// Null both for a slot out of range and for one whose animator was not found, so callers need a
// single test.
engine::Animator* ChestRoomUIStateScript::Key(int slot) const {
    if (slot < 0 || slot >= KEY_SLOTS)
        return nullptr;
    return mKeys[static_cast<size_t>(slot)].get();
}

void ChestRoomUIStateScript::showOnly(engine::GameObject* object) {
    for (engine::GameObject* state : {mGetKeysObject.get(), mKeysObject.get(), mDoneObject.get()})
        if (state)
            state->setActive(state == object);
}

void ChestRoomUIStateScript::setKeys(int keyCount) {
    mState = PanelState::Keys;
    showOnly(mKeysObject.get());
    // k counts from the last slot back. With keyCount 2, k = 0 and 1 keep slots 2 and 1, and k = 2
    // sends slot 0 away.
    for (int k = 0; k < KEY_SLOTS; ++k) {
        engine::Animator* key = Key(KEY_SLOTS - 1 - k);
        if (!key)
            continue;
        engine::GameObject& slot = key->gameObject();
        if (k < keyCount) {
            // Activated, the slot plays its first state: the key flies in.
            if (!slot.activeSelf())
                slot.setActive(true);
        } else if (slot.activeSelf()) {
            // The animation is played instead of switching the slot off, which would hide the key
            // before it could leave.
            key->play("keyui_disappear");
        }
    }
}

void ChestRoomUIStateScript::setGetKeys() {
    mState = PanelState::GetKeys;
    showOnly(mGetKeysObject.get());
    if (ShowRaycastWithDelay* delay = mCloseButtonShowRaycast.get())
        delay->Restart();
    // Clears the slots that setKeys sent away without deactivating, so that keys granted later
    // find them inactive and fly in again.
    for (const auto& key : mKeys)
        if (engine::Animator* animator = key.get())
            animator->gameObject().setActive(false);
}

void ChestRoomUIStateScript::setDone() {
    mState = PanelState::Done;
    showOnly(mDoneObject.get());
}
