// The window animator's list of running animations.
#include "game/ui/Processor.h"

#include <algorithm>
#include <typeinfo>

namespace proc {

// Owns the running animations in one list that update() walks while the entries themselves may
// add, cancel or finish others. Shared pointers keep an entry alive through its own call even
// after it has left the list.
void Processor::add(std::shared_ptr<Processable> processable) {
    if (!processable)
        return;
    if (const engine::GameObject* object = processable->Object()) {
        const Processable& added = *processable;
        // The dynamic type decides: a new AppearLerp replaces an AppearLerp on the same object,
        // but a PointLerp there keeps running. The replaced entry is dropped without its end
        // action.
        auto same = std::find_if(mProcessables.begin(), mProcessables.end(), [&](const auto& p) {
            return p->Object() == object && typeid(*p) == typeid(added);
        });
        if (same != mProcessables.end())
            mProcessables.erase(same);
    }
    mProcessables.push_back(std::move(processable));
}

void Processor::update(float dt) {
    if (mPaused)
        return;
    // Going backwards, erasing the finished entry at i does not shift those still to be visited.
    for (size_t i = mProcessables.size(); i-- > 0;) {
        // An earlier entry's update may have shortened the list and left i past its end.
        if (i >= mProcessables.size())
            continue;
        // Held by value: an entry's update may end the last reference elsewhere.
        std::shared_ptr<Processable> entry = mProcessables[i];
        entry->update(dt);
        if (entry->Finished()) {
            // Looked up again by pointer, because the update may have moved the entry or already
            // removed it.
            auto it = std::find(mProcessables.begin(), mProcessables.end(), entry);
            if (it != mProcessables.end())
                mProcessables.erase(it);
        }
    }
}

void Processor::cancel(const Processable* processable) {
    auto it = std::find_if(mProcessables.begin(), mProcessables.end(),
                           [&](const auto& p) { return p.get() == processable; });
    if (it != mProcessables.end())
        mProcessables.erase(it);
}

void Processor::instant(const Processable* processable) {
    auto it = std::find_if(mProcessables.begin(), mProcessables.end(),
                           [&](const auto& p) { return p.get() == processable; });
    if (it == mProcessables.end())
        return;
    std::shared_ptr<Processable> entry = *it;
    // Removed before it is finished, so anything its end action sets off finds the list without
    // it.
    mProcessables.erase(it);
    entry->instant();
}

bool Processor::isFinished(const engine::GameObject* object) const {
    const Processable* p = getProcessable(object);
    return !p || p->Finished();
}

Processable* Processor::getProcessable(const engine::GameObject* object) const {
    // A destroyed object reads as nullptr; asking about nothing finds nothing.
    if (!object)
        return nullptr;
    for (const auto& p : mProcessables)
        if (p->Object() == object)
            return p.get();
    return nullptr;
}

} // namespace proc
