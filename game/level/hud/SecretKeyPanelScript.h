// The three key slots of the level HUD: a slot lights up for every secret key the player
// holds, and the slot a key flies into pulses when it lands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class GameObject;
}

class PulseScript;
class UIShowHide;

class SecretKeyPanelScript : public engine::Component {
  public:
    static constexpr int SLOTS = 3;

    const char* typeName() const override { return "SecretKeyPanelScript"; }
    void onCreate() override;
    void start() override;

    // Lights the slots below the player's key count.
    void updateSecretKeys();
    void setEnabled(int index, bool enabled);
    void pulse(int keyIndex);

    PulseScript* Key(int index) const;
    engine::GameObject* DisabledKey(int index) const;
    engine::GameObject* EnabledKey(int index) const;
    ::UIShowHide* UIShowHide() const { return mUIShowHide.get(); }

  private:
    static bool validIndex(int index) { return index >= 0 && index < SLOTS; }

    std::array<engine::Ref<PulseScript>, SLOTS> mKeys;
    std::array<engine::Ref<engine::GameObject>, SLOTS> mDisabledKeys;
    std::array<engine::Ref<engine::GameObject>, SLOTS> mEnabledKeys;
    engine::Ref<::UIShowHide> mUIShowHide;
};
