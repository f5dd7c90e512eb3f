// What the daily missions manager and window need from a mission of any kind.
#pragma once

#include <string>

namespace engine {
class XmlNode;
class XmlWriter;
} // namespace engine

class MissionInterface {
  public:
    // A mission only moves forward: target reached, then reward claimed.
    enum class MissionState { Active = 0, Complete = 1, Finished = 2 };

    virtual ~MissionInterface() = default;

    // Writes the attributes into the "mission" element the manager has opened.
    virtual void save(engine::XmlWriter& writer) const = 0;
    // Reads a "mission" element; false when a number in it does not parse.
    virtual bool load(const engine::XmlNode& element) = 0;
    // Starts or stops counting the gameplay event of this kind.
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    // Marks a complete mission's reward as claimed; any other state stays as it is.
    virtual void finish() = 0;
    virtual MissionState State() const = 0;
    virtual int Gold() const = 0;
    virtual int Amount() const = 0;
    virtual int Progress() const = 0;
    virtual std::string Title() const = 0;
    // The kind's identifier ("EarnGold"), also the save file's "class".
    virtual std::string Kind() const = 0;
};
