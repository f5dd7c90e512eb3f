// A coin burst along a freshly joined seam: plays the coins of its child "coin_particles" for a
// moment, lets the last coins land and then removes itself.
#pragma once

#include "engine/core/Component.h"

class CoinParticlesScript : public engine::Component {
  public:
    // The coins pour for this long...
    static constexpr float EMIT_TIME = 0.25f;
    // ...and the object lingers this much longer so the coins in the air finish their arc.
    static constexpr float LINGER_TIME = 2.0f;

    const char* typeName() const override { return "CoinParticlesScript"; }
    void start() override;

  private:
    engine::Task burst();
};
