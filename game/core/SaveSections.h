// The save file's sections that belong to features above the core (the daily missions, the
// rewarded-video meter, the special levels). Each feature registers how its element is read
// and written, so Game's load and save name no feature; sections are written after `user`, in
// the order they were registered.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class XmlNode;
class XmlWriter;
} // namespace engine

struct SaveSection {
    // The child element of `data` this section reads and writes; also the section's identity.
    std::string name;
    // Before every load, whether or not there is a save file to read.
    std::function<void()> beforeLoad;
    // The section's element, when the file has one.
    std::function<void(const engine::XmlNode&)> load;
    // After every load; `fileRead` tells whether a save file was read.
    std::function<void(bool fileRead)> afterLoad;
    // The element is written only when this answers true (always when it is not set).
    std::function<bool()> shouldSave;
    // Fills the element the save has opened; a section without it writes nothing.
    std::function<void(engine::XmlWriter&)> save;
};

class SaveSections {
  public:
    // A section with the name of one already registered replaces it in its place.
    static void add(SaveSection section);
    // The registered sections; the game's own are registered on first use.
    static const std::vector<SaveSection>& all();
    // Forgets every section; the game's own come back on next use (tests).
    static void reset();
};

// Registers the sections of every feature of the game. Defined by the game's composition root
// (game/GameSaveSections.cpp), next to the component registration.
void registerSaveSections();
