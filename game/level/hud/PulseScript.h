// A short swell of an interface element (icons, counters, key slots): it grows towards
// MaxScale and back once. A new pulse that comes late in a running one continues from the
// mirrored point, so rapid pulses keep the element moving instead of snapping back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class PulseScript : public engine::Component {
  public:
    const char* typeName() const override { return "PulseScript"; }

    void pulse();
    bool Pulsing() const { return PulseCoroutine.running(); }

    // Set per element in its layout.
    float InitScale = 1.0f;
    float MaxScale = 2.0f;
    float PulseSpeed = 1.0f; // cycles per second

    float Scale = 1.0f;
    float Progress = 0.0f;
    engine::SequenceHandle PulseCoroutine;

  private:
    engine::Task pulseCoroutine();
    void applyScale();
};
