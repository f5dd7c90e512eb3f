// Component state changes: enabling, liveness (onEnable/onDisable) and owned sequences.
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

// Keeps a component's live state and its running sequences in order. Changes of state meet in
// refreshLive(), and setLive() compares against what was last delivered, so onEnable and onDisable
// alternate. Sequence states are shared with handles, which may outlast the component; whichever
// way a state is dropped here, its owner pointer is cleared so nothing follows it back.
Component::~Component() {
    // Frames of sequences are destroyed here at the latest; none can be running now.
    auto sequences = std::move(mSequences);
    for (auto& s : sequences) {
        s->stopped = true;
        s->owner = nullptr;
    }
}

const char* Component::typeName() const {
    if (const auto* info = ComponentRegistry::find(std::type_index(typeid(*this))))
        return info->name.c_str();
    return "Component";
}

Transform& Component::transform() const {
    return mGameObject->transform();
}

void Component::setEnabled(bool enabled) {
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    refreshLive();
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && !mDestroyPending && mGameObject && mGameObject->activeInHierarchy() &&
           !mGameObject->destroyPending();
}

void Component::refreshLive() {
    // Before onCreate has run the component counts as not live, whatever its enabled flag says.
    setLive(mCreated && isActiveAndEnabled());
}

void Component::setLive(bool live) {
    if (mLive == live)
        return;
    // Set before the hook runs, so a hook that changes the enabled state again is compared with
    // the new value.
    mLive = live;
    if (live)
        onEnable();
    else
        onDisable();
}

SequenceHandle Component::startSequence(Task task) {
    if (!mGameObject || !mGameObject->activeInHierarchy() || mDestroyPending ||
        mGameObject->destroyPending()) {
        Log::warning(logLine("sequence not started: ", mGameObject ? mGameObject->name() : "?",
                             " is inactive or being destroyed"));
        return {};
    }
    auto state = SequenceRunner::start(this, std::move(task));
    if (!state)
        return {};
    // The first run may already have finished or stopped the sequence, and then there is nothing
    // to own.
    if (!state->finished && !state->stopped)
        mSequences.push_back(state);
    return SequenceHandle(state);
}

void Component::stopSequence(SequenceHandle& handle) {
    auto state = handle.mState.lock();
    // A handle to another component's sequence is only emptied; that sequence runs on.
    if (state && state->owner == this)
        handle.stop();
    handle.reset();
}

void Component::stopAllSequences() {
    // Moved out first: a coroutine's locals may stop sequences again while they are destroyed.
    auto sequences = std::move(mSequences);
    mSequences.clear();
    for (auto& s : sequences) {
        s->stopped = true;
        s->owner = nullptr;
    }
}

void Component::forgetSequence(detail::SequenceState* state) {
    auto it = std::find_if(mSequences.begin(), mSequences.end(),
                           [state](const auto& s) { return s.get() == state; });
    if (it == mSequences.end())
        return;
    // Holds the state until the function returns, so it can only be destroyed after mSequences is
    // consistent again.
    auto keep = std::move(*it);
    mSequences.erase(it);
    keep->stopped = keep->stopped || !keep->finished;
    keep->owner = nullptr;
}

} // namespace engine
