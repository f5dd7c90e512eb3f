// The window animator: sits on the scene object named "camera" and plays the appear and
// disappear animations of window panels, once a frame.
#pragma once

#include "engine/core/Component.h"
#include "game/ui/Processor.h"

#include <functional>
#include <memory>

namespace proc {
class AppearLerp;
}

class UIAffector : public engine::Component {
  public:
    using FuncOnFinished = std::function<void()>;

    const char* typeName() const override { return "UIAffector"; }
    void update(float dt) override;

    // Starts the panel's fade in or out, replacing one already running on it.
    std::shared_ptr<proc::AppearLerp> appearWindow(engine::GameObject* currentPanel, bool appear,
                                                   bool allowDestroy);
    // True when no animation of `object` runs or it has finished.
    bool isFinished(const engine::GameObject* object) const;

    proc::Processor& ShowHideObjects() { return mShowHideObjects; }
    // Called in the frame the last running animation ends.
    const FuncOnFinished& OnFinished() const { return mFuncOnFinished; }
    void setOnFinished(FuncOnFinished onFinished) { mFuncOnFinished = std::move(onFinished); }

  private:
    proc::Processor mShowHideObjects;
    FuncOnFinished mFuncOnFinished;
};
