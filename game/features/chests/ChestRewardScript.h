// The pop-up that rises from an opened chest: the gold it held or the frame it held. Its
// animation is its template's; it removes itself after `LifeTime` seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class ChestRewardScript : public engine::Component {
  public:
    const char* typeName() const override { return "ChestRewardScript"; }
    void onCreate() override;
    void start() override;

    void setGold(int value);
    void setFrame(int frameIndex);

    engine::GameObject* GoldObject() const { return mGoldObject.get(); }
    engine::GameObject* FrameObject() const { return mFrameObject.get(); }
    engine::Text* GoldValue() const { return mGoldValue.get(); }
    engine::Image* FrameIcon() const { return mFrameIcon.get(); }

    float LifeTime = 2.0f;

  private:
    engine::Ref<engine::GameObject> mGoldObject;
    engine::Ref<engine::Text> mGoldValue;
    engine::Ref<engine::GameObject> mFrameObject;
    engine::Ref<engine::Image> mFrameIcon;
};
