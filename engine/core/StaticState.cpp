// The registry of process-wide state resets.
#include "engine/core/StaticState.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps a list of named reset functions, filled by Registration objects through add() and run by
// resetAll() one stage after the other. The list is in registration order and each stage scans all
// of it, which gives the order within a stage.
struct Entry {
    std::string name;
    StaticState::Stage stage;
    StaticState::Reset reset;
};

// Filled during static initialization, so it must exist before the first registrant asks.
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}

} // namespace

StaticState::Registration::Registration(const char* name, Stage stage, Reset reset) {
    add(name, stage, reset);
}

void StaticState::add(const char* name, Stage stage, Reset reset) {
    std::vector<Entry>& e = entries();
    auto same = std::find_if(e.begin(), e.end(), [&](const Entry& x) { return x.name == name; });
    // A repeated name replaces the entry in place, so it keeps its position in the list but takes
    // the new stage and function.
    if (same != e.end())
        *same = Entry{name, stage, reset};
    else
        e.push_back(Entry{name, stage, reset});
}

void StaticState::resetAll() {
    for (Stage stage : {Stage::Scenes, Stage::Owners, Stage::Values, Stage::Platform})
        resetStage(stage);
}

void StaticState::resetStage(Stage stage) {
    // This walks the live list, so a reset must not register a new name: growing the vector would
    // invalidate the loop.
    for (const Entry& entry : entries())
        if (entry.stage == stage && entry.reset)
            entry.reset();
}

std::vector<std::string> StaticState::names() {
    std::vector<std::string> out;
    for (const Entry& entry : entries())
        out.push_back(entry.name);
    return out;
}

} // namespace engine
