// Holds the running animations and advances them each frame, dropping each one as soon as it
// has finished. Adding an animation replaces a running one of the same kind on the same
// object, so a panel told to disappear while still appearing turns round instead of fighting.
#pragma once

#include "game/ui/Processable.h"

#include <memory>
#include <vector>

namespace proc {

class Processor {
  public:
    Processor() = default;

    void add(std::shared_ptr<Processable> processable);
    // Nothing while paused. Runs the entries from the last to the first.
    void update(float dt);
    // Removes without finishing.
    void cancel(const Processable* processable);
    // Removes and finishes at once; nothing for an entry that is not in the list.
    void instant(const Processable* processable);
    // Whether the first animation of `object` has finished; true when it has none.
    bool isFinished(const engine::GameObject* object) const;
    // The first animation of `object`, or nullptr.
    Processable* getProcessable(const engine::GameObject* object) const;

    const std::vector<std::shared_ptr<Processable>>& Processables() const { return mProcessables; }
    bool Paused() const { return mPaused; }
    void setPaused(bool paused) { mPaused = paused; }
    bool Busy() const { return !mProcessables.empty(); }

  private:
    std::vector<std::shared_ptr<Processable>> mProcessables;
    bool mPaused = false;
};

} // namespace proc
