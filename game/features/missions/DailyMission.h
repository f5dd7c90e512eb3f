// The day's missions: draws up to three from the mission configuration, keeps them listening
// to the gameplay events while they are current, replaces them after local midnight, and
// reads and writes them in the save file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class XmlNode;
class XmlWriter;
} // namespace engine

class MissionInterface;
class BuilderInterface;

class DailyMission {
  public:
    using Parameters = std::map<std::string, std::string, std::less<>>;
    // Shared, so a window row showing a mission keeps it alive while the day's set is replaced
    // under it (expiry, or a save run from inside a claim).
    using MissionList = std::vector<std::shared_ptr<MissionInterface>>;

    static constexpr const char* CONFIG_RESOURCE = "daily_mission_config";
    static constexpr int MAX_MISSIONS = 3;

    // Created on first use, which reads the mission configuration.
    static DailyMission& Inst();
    // The "dailymission" element of the save file.
    static void registerSaveSection();
    // Drops the instance with its subscriptions; the next use makes a new one (tests).
    static void resetForTests();

    DailyMission();
    ~DailyMission();
    DailyMission(const DailyMission&) = delete;
    DailyMission& operator=(const DailyMission&) = delete;

    // Reads the configuration resource, or the same from text; replaces the builder list.
    void loadConfig();
    void loadConfigText(std::string_view text);
    // The configured kinds with their parameters, in the order they were first listed.
    const std::vector<std::pair<std::string, Parameters>>& BuilderParameters() const {
        return mBuilderParameters;
    }

    // Each of these runs the day check first, so a set from yesterday is replaced.
    bool Initialized();
    bool HasCompleted();
    int getSecondsRemaining();

    // The current set in drawing order, or none. Does not run the day check.
    const MissionList* Missions() const { return mHasSet ? &mMissions : nullptr; }

    // Reads the save file's "dailymission" element.
    void load(const engine::XmlNode& node);
    // Writes into the "dailymission" element that Game's save has already opened (and closes).
    void save(engine::XmlWriter& writer);

    int Day() const { return mDay; }
    int64_t InitTimestamp() const { return mInitTimestamp; }
    int64_t FinishTimestamp() const { return mFinishTimestamp; }

    static std::unique_ptr<MissionInterface> createMission(std::string_view kind);
    static std::unique_ptr<BuilderInterface> createBuilder(std::string_view kind);

  private:
    void checkDay();
    void startDay(int64_t now);
    void drawSet();
    void setMissions(MissionList missions);
    void dropSet();

    std::vector<std::pair<std::string, Parameters>> mBuilderParameters;
    MissionList mMissions;
    bool mHasSet = false;
    int mDay = 0;
    int64_t mInitTimestamp = 0;
    int64_t mFinishTimestamp = 0;
};
