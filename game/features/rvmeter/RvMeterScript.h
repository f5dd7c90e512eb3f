// The rewarded-video meter overlay that follows every video the game grants through the meter.
// Until the overlay screen exists the meter is never shown: launching it hands control straight
// back to the caller, which is what the overlay does when the meter is not loaded.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace engine {
class GameObject;
}

class RvMeterScript : public engine::Component {
  public:
    using Finished = std::function<void()>;

    const char* typeName() const override { return "RvMeterScript"; }

    // Shows the overlay and runs onFinished when the player presses Next; runs it at once when
    // the overlay cannot be shown. Answers the overlay, or none.
    static RvMeterScript* launchRvMeter(Finished onFinished);

    // The overlay now on screen, or none. Touches on the level wait while it is there.
    static engine::GameObject* Instance();
};
