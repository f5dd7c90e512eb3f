// The chest room's bottom panel, in one of three states: the keys still held, an offer of three
// more keys for a video (with a way out), or done.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>

namespace engine {
class Animator;
class Button;
class GameObject;
} // namespace engine

class ShowRaycastWithDelay;

class ChestRoomUIStateScript : public engine::Component {
  public:
    enum class PanelState { Keys, GetKeys, Done };
    static constexpr int KEY_SLOTS = 3;

    const char* typeName() const override { return "ChestRoomUIStateScript"; }
    void onCreate() override;

    // Shows `keyCount` keys; they leave from slot 0 first.
    void setKeys(int keyCount);
    void setGetKeys();
    void setDone();
    PanelState State() const { return mState; }

    std::function<void()> OnGetKeysAdsClick;
    std::function<void()> OnCloseClick;
    std::function<void()> OnDoneClick;

    engine::GameObject* GetKeysObject() const { return mGetKeysObject.get(); }
    engine::GameObject* KeysObject() const { return mKeysObject.get(); }
    engine::GameObject* DoneObject() const { return mDoneObject.get(); }
    engine::Button* AdsButton() const { return mAdsButton.get(); }
    engine::Button* CloseButton() const { return mCloseButton.get(); }
    engine::Button* DoneButton() const { return mDoneButton.get(); }
    engine::Animator* Key(int slot) const;

  private:
    void showOnly(engine::GameObject* object);

    engine::Ref<engine::GameObject> mGetKeysObject;
    engine::Ref<ShowRaycastWithDelay> mCloseButtonShowRaycast;
    engine::Ref<engine::GameObject> mKeysObject;
    std::array<engine::Ref<engine::Animator>, KEY_SLOTS> mKeys;
    engine::Ref<engine::GameObject> mDoneObject;
    engine::Ref<engine::Button> mAdsButton;
    engine::Ref<engine::Button> mCloseButton;
    engine::Ref<engine::Button> mDoneButton;
    std::array<engine::Connection, 3> mClicks;
    PanelState mState = PanelState::Keys;
};
