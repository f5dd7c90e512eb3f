// The registry of feature sections of the save file.
#include "game/core/SaveSections.h"

#include <algorithm>

namespace {

struct Registry {
    std::vector<SaveSection> sections;
    bool gameSectionsAdded = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void SaveSections::add(SaveSection section) {
    std::vector<SaveSection>& sections = registry().sections;
    auto same = std::find_if(sections.begin(), sections.end(),
                             [&](const SaveSection& s) { return s.name == section.name; });
    if (same != sections.end())
        *same = std::move(section);
    else
        sections.push_back(std::move(section));
}

const std::vector<SaveSection>& SaveSections::all() {
    Registry& r = registry();
    // Every program that starts the game (the app, --resave, tests, benchmarks, fuzzers)
    // reaches the save through here, so none of them can forget a feature's section.
    if (!r.gameSectionsAdded) {
        r.gameSectionsAdded = true;
        registerSaveSections();
    }
    return r.sections;
}

void SaveSections::reset() {
    registry().sections.clear();
    registry().gameSectionsAdded = false;
}
