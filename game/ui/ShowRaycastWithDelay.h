// A button that cannot be pressed at once (the decline buttons of reward screens): it plays
// a hidden animation and ignores touches for a delay, then plays its show animation and takes
// touches again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Graphic;
} // namespace engine

class ShowRaycastWithDelay : public engine::Component {
  public:
    const char* typeName() const override { return "ShowRaycastWithDelay"; }
    void onCreate() override;
    void start() override;
    void onEnable() override;

    // Starts over: hidden and blocked, then the full delay.
    void Restart();
    bool Waiting() const { return mWaiting; }

    std::string animationHideName = "no_thanks_hidden_idle";
    std::string animationShowName = "no_thanks_show";
    float timeDelay = 2.0f;

  private:
    void findParts();
    void block();
    void unblock();
    engine::Task delay();

    engine::Ref<engine::Animator> mAnim;
    engine::Ref<engine::Graphic> mObj;
    // Graphics of the button (its labels too) that this component stopped from taking
    // touches, given back when the delay ends.
    std::vector<engine::Ref<engine::Graphic>> mBlocked;
    engine::SequenceHandle mDelay;
    bool mWaiting = false;
};
