// One chest of the chest room.
#include "game/features/chests/ChestScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

// Plays a chest's start and open animations and remembers that it was opened; a chest without an
// animator still opens, only without motion.
void ChestScript::onCreate() {
    engine::GameObject* chest = gameObject().find("chest");
    mChest = chest ? chest->getComponent<engine::Animator>() : nullptr;
    if (!mChest)
        engine::Log::warning(
            engine::logLine("ChestScript: ", gameObject().name(), " has no animated \"chest\""));
    mRewardSpot = gameObject().find("reward_spot");
    mConfettiSpot = gameObject().find("confetti_spot");
}

void ChestScript::playStart() {
    if (engine::Animator* animator = mChest.get()) {
        animator->setTrigger("start");
        animator->setSpeed(engine::Random::shared().range(0.95f, 1.05f));
    }
}

bool ChestScript::open() {
    if (mOpened)
        return false;
    if (engine::Animator* animator = mChest.get())
        animator->setTrigger("open");
    // Set with or without an animator, so a second open() returns false and the caller can act on
    // each chest once.
    mOpened = true;
    return true;
}
