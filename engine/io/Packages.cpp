// The packages' states and the hand-over to the platform's fetcher.
#include "engine/io/Packages.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"

#include <map>

namespace engine {
namespace {

// Keeps the last known state of each named package and passes requests to the fetcher the platform
// installs. A request marks the package as being fetched, and the outcome comes back through the
// arrival or failure call. Each recorded state raises the generation, so a caller can detect
// changes by comparing numbers.
struct PackageState {
    std::map<std::string, Packages::State> states;
    Packages::Fetcher fetcher;
    unsigned generation = 0;
};

PackageState& packages() {
    static PackageState s;
    return s;
}

void setState(const std::string& name, Packages::State value) {
    packages().states[name] = value;
    ++packages().generation;
}

} // namespace

void Packages::request(const std::string& name) {
    PackageState& s = packages();
    if (!s.fetcher || name.empty())
        return;
    const State now = state(name);
    // A failed package passes this check and may be requested again.
    if (now == State::Fetching || now == State::Arrived)
        return;
    Log::info(logLine("package requested: ", name));
    // Set before the call: a fetcher that reports arrival at once would otherwise have its Arrived
    // overwritten by Fetching, and later requests would be ignored.
    setState(name, State::Fetching);
    // The fetcher may answer at once (a package the page knows is already in).
    s.fetcher(name);
}

Packages::State Packages::state(const std::string& name) {
    const auto& states = packages().states;
    auto it = states.find(name);
    return it == states.end() ? State::Unknown : it->second;
}

bool Packages::fetching() {
    return static_cast<bool>(packages().fetcher);
}

void Packages::arrived(const std::string& name, const std::vector<std::string>& paths) {
    Log::info(logLine("package arrived: ", name, " (", paths.size(), " files)"));
    // Resources learns of the files before the state and generation announce them.
    Resources::arrived(paths);
    setState(name, State::Arrived);
}

void Packages::failed(const std::string& name, const std::string& reason) {
    Log::warning(logLine("package failed: ", name, ": ", reason));
    setState(name, State::Failed);
}

unsigned Packages::generation() {
    return packages().generation;
}

void Packages::setFetcher(Fetcher fetcher) {
    packages().fetcher = std::move(fetcher);
}

} // namespace engine

namespace {
// The reset also drops the fetcher, so requests do nothing until one is set again.
const engine::StaticState::Registration registration{
    "engine::Packages", engine::StaticState::Stage::Platform,
    [] { engine::packages() = engine::PackageState{}; }};
} // namespace
