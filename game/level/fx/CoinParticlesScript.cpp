// The coin burst's short life: play, stop pouring, clear away.
#include "game/level/fx/CoinParticlesScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"

// Runs the burst as one sequence: the child's particles play, stop after EMIT_TIME, and the whole
// object is destroyed LINGER_TIME later, 2.25 seconds after the start in all.
void CoinParticlesScript::start() {
    startSequence(burst());
}

engine::Task CoinParticlesScript::burst() {
    engine::Ref<engine::ParticleSystem> coins;
    if (engine::GameObject* child = gameObject().find("coin_particles"))
        coins = child->getComponent<engine::ParticleSystem>();
    // Without the child only the warning is given; both waits still run, so the empty object is
    // removed on time.
    if (!coins)
        engine::Log::warning(
            engine::logLine("coin burst ", gameObject().name(), ": no coin_particles to play"));
    else
        coins->play();
    co_await engine::wait(EMIT_TIME);
    if (coins)
        coins->stop();
    co_await engine::wait(LINGER_TIME);
    engine::GameObject::destroy(&gameObject());
}
