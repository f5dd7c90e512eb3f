// The confetti burst's life and the list of bursts alive.
#include "game/level/fx/ConfettiScript.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace {
// Keeps one shared list of running bursts: start() appends the burst and starts its timer, and
// forget() takes it out, both when the timer ends and when the object is destroyed.
std::vector<ConfettiScript*>& aliveList() {
    static std::vector<ConfettiScript*> list;
    return list;
}
} // namespace

const std::vector<ConfettiScript*>& ConfettiScript::AliveConfetties() {
    return aliveList();
}

void ConfettiScript::start() {
    aliveList().push_back(this);
    startSequence(live());
}

engine::Task ConfettiScript::live() {
    co_await engine::wait(LIFE_TIME);
    forget();
    engine::GameObject::destroy(&gameObject());
}

void ConfettiScript::onDestroy() {
    forget();
}

void ConfettiScript::forget() {
    auto& list = aliveList();
    // Erasing a burst that is no longer listed changes nothing, so the second call is fine.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
