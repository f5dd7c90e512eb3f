// One rung of the meter window's ladder: its threshold, what it gives, and whether it can be
// claimed now, was claimed, or is still out of reach.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class RvRewardBase;

class RvMeterRewardItem : public engine::Component {
  public:
    const char* typeName() const override { return "RvMeterRewardItem"; }
    void onCreate() override;

    // Shows `item` as row `index` against the meter's current score.
    void fill(const RvRewardBase& item, int index);

    engine::GameObject* OddBg() const { return mOddBg.get(); }
    engine::Text* DegreeText() const { return mDegreeText.get(); }
    engine::Text* InfoText() const { return mInfoText.get(); }
    engine::Button* ClaimButton() const { return mClaimButton.get(); }
    engine::Text* ClaimText() const { return mClaimText.get(); }
    engine::GameObject* ClaimDisabled() const { return mClaimDisabled.get(); }
    engine::Text* ClaimTextDisabled() const { return mClaimTextDisabled.get(); }
    engine::GameObject* Claimed() const { return mClaimed.get(); }

  private:
    engine::Ref<engine::GameObject> mOddBg;
    engine::Ref<engine::Text> mDegreeText;
    engine::Ref<engine::Text> mInfoText;
    engine::Ref<engine::Button> mClaimButton;
    engine::Ref<engine::Text> mClaimText;
    engine::Ref<engine::GameObject> mClaimDisabled;
    engine::Ref<engine::Text> mClaimTextDisabled;
    engine::Ref<engine::GameObject> mClaimed;
};
