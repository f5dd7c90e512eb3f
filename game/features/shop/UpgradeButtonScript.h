// The gallery's way into the frame shop: a round gilt button (with an exclamation when a
// frame can be bought now) when the shop is on; without the shop, a plain button that shows
// the frame's price in a gold bar or a video icon when a video would pay for it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class UpgradeButtonScript : public engine::Component {
  public:
    const char* typeName() const override { return "UpgradeButtonScript"; }
    void onCreate() override;

    void setDisabled();
    void setGold(int value);
    void setVideo();
    // The button the gallery connects: the round shop button with the shop on.
    engine::Button* GetActiveButton();
    float Alpha() const { return mAlpha; }
    void setAlpha(float alpha);
    engine::Text* UpgradeText();

    engine::Button* RoundShopButton() { return find(), mRoundShopButton.get(); }
    engine::GameObject* ExclIcon() { return find(), mExclIcon.get(); }
    engine::GameObject* VideoIcon() { return find(), mVideoIcon.get(); }
    engine::GameObject* GoldBar() { return find(), mGoldBar.get(); }

  private:
    void find();
    static bool shopEnabled();

    bool mFound = false;
    engine::Ref<engine::Button> mButton;
    engine::Ref<engine::Button> mRoundShopButton;
    engine::Ref<engine::Image> mRoundShopButtonImage;
    engine::Ref<engine::GameObject> mGoldBar;
    engine::Ref<engine::Image> mGoldBackground;
    engine::Ref<engine::Text> mGoldText;
    engine::Ref<engine::Image> mGoldIcon;
    engine::Ref<engine::GameObject> mExclIcon;
    engine::Ref<engine::GameObject> mVideoIcon;
    engine::Ref<engine::Image> mBackground;
    engine::Ref<engine::Text> mText;
    float mAlpha = 1.0f;
};
