// The level HUD's three key slots.
#include "game/level/hud/SecretKeyPanelScript.h"

#include "engine/core/GameObject.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/level/hud/PulseScript.h"
#include "game/ui/UIShowHide.h"

#include <string>

// Collects the slots' children by name, then mirrors the player's key count into them: start()
// runs updateSecretKeys(), which switches each slot's "enabled" and "disabled" child in
// opposition. Missing slots or children stay null and are passed over.
void SecretKeyPanelScript::onCreate() {
    for (int n = 1; n <= SLOTS; ++n) {
        // The objects count from 1 and the arrays from 0: "secret_key1" fills index 0.
        engine::GameObject* slot = gameObject().find("secret_key" + std::to_string(n));
        if (!slot)
            continue;
        mKeys[n - 1] = slot->getComponent<PulseScript>();
        mDisabledKeys[n - 1] = slot->find("disabled");
        mEnabledKeys[n - 1] = slot->find("enabled");
    }
    mUIShowHide = getComponent<::UIShowHide>();
}

void SecretKeyPanelScript::start() {
    updateSecretKeys();
}

void SecretKeyPanelScript::updateSecretKeys() {
    const int keys = Game::User().KeyCount();
    // With 2 keys, slots 0 and 1 light and slot 2 goes dark; a count above 3 lights all three.
    for (int i = 0; i < SLOTS; ++i)
        setEnabled(i, i < keys);
}

void SecretKeyPanelScript::setEnabled(int index, bool enabled) {
    if (!validIndex(index))
        return;
    if (auto* on = mEnabledKeys[index].get())
        on->setActive(enabled);
    if (auto* off = mDisabledKeys[index].get())
        off->setActive(!enabled);
}

void SecretKeyPanelScript::pulse(int keyIndex) {
    // Null covers both an index out of range and a slot without a PulseScript.
    if (auto* key = Key(keyIndex))
        key->pulse();
}

PulseScript* SecretKeyPanelScript::Key(int index) const {
    return validIndex(index) ? mKeys[index].get() : nullptr;
}
engine::GameObject* SecretKeyPanelScript::DisabledKey(int index) const {
    return validIndex(index) ? mDisabledKeys[index].get() : nullptr;
}
engine::GameObject* SecretKeyPanelScript::EnabledKey(int index) const {
    return validIndex(index) ? mEnabledKeys[index].get() : nullptr;
}
