// One confetti burst. Every burst alive is listed, so the level can wait for the last one to
// settle before it changes scene; a burst leaves the list however its object goes.
#pragma once

#include "engine/core/Component.h"

#include <vector>

class ConfettiScript : public engine::Component {
  public:
    // How long a burst lives once started.
    static constexpr float LIFE_TIME = 2.0f;

    // The bursts now alive, oldest first.
    static const std::vector<ConfettiScript*>& AliveConfetties();

    const char* typeName() const override { return "ConfettiScript"; }
    void start() override;
    // Whoever destroys the burst (its own timer, the level's timer, a scene unload), it must not
    // stay listed, or a level waiting for the list to empty would wait for ever.
    void onDestroy() override;

  private:
    engine::Task live();
    void forget();
};
