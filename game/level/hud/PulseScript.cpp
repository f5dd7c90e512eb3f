// A short swell of an interface element towards MaxScale and back.
#include "game/level/hud/PulseScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void PulseScript::pulse() {
    if (PulseCoroutine.running()) {
        // The first half of a swell is still growing: another pulse would only shrink it.
        if (Progress <= 0.5f)
            return;
        Progress = 1.0f - Progress;
        stopSequence(PulseCoroutine);
    }
    // An element that is switched off cannot run a sequence; it simply stays at rest.
    if (!gameObject().activeInHierarchy())
        return;
    PulseCoroutine = startSequence(pulseCoroutine());
}

void PulseScript::applyScale() {
    Scale = InitScale + std::sin(std::numbers::pi_v<float> * Progress) * (MaxScale - InitScale);
    transform().setLocalScale({Scale, Scale, Scale});
}

engine::Task PulseScript::pulseCoroutine() {
    while (true) {
        Progress = std::min(1.0f, Progress + engine::Time::deltaTime() * PulseSpeed);
        applyScale();
        co_await engine::nextFrame();
        if (Progress >= 1.0f)
            break;
    }
    Progress = 0.0f;
    PulseCoroutine.reset();
}
