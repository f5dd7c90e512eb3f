// Drawing, expiring, saving and reading the day's missions.
#include "game/features/missions/DailyMission.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/SaveSections.h"
#include "game/core/XUtils.h"
#include "game/features/missions/BuilderChangeFrames.h"
#include "game/features/missions/BuilderCompleteLevels.h"
#include "game/features/missions/BuilderEarnGold.h"
#include "game/features/missions/BuilderMakeMoves.h"
#include "game/features/missions/BuilderUnlockCollections.h"
#include "game/features/missions/BuilderUnlockFrames.h"
#include "game/features/missions/MissionChangeFrames.h"
#include "game/features/missions/MissionCompleteLevels.h"
#include "game/features/missions/MissionEarnGold.h"
#include "game/features/missions/MissionInterface.h"
#include "game/features/missions/MissionMakeMoves.h"
#include "game/features/missions/MissionUnlockCollections.h"
#include "game/features/missions/MissionUnlockFrames.h"

#include <algorithm>

namespace {
// Keeps one set of missions per calendar day behind a single lazily made instance. The
// configuration fills a list of kinds with parameters, and drawSet turns a shuffled copy of it
// into missions through the builders, while load restores saved missions through the same table of
// kinds. Both hand their result to setMissions, which connects the missions, and dropSet
// disconnects them again. checkDay is the gate in front of the queries and of saving: it replaces
// a set from another day and draws one when there is none.
template <class T> std::unique_ptr<MissionInterface> makeMission() {
    return std::make_unique<T>();
}
template <class T> std::unique_ptr<BuilderInterface> makeBuilder() {
    return std::make_unique<T>();
}

struct Kind {
    std::string_view name;
    std::unique_ptr<MissionInterface> (*mission)();
    std::unique_ptr<BuilderInterface> (*builder)();
};

// The names are matched against the configuration's builder ids and the save's mission classes, so
// renaming one makes existing saves lose that mission and configurations lose that kind.
const Kind KINDS[] = {
    {"ChangeFrames", makeMission<MissionChangeFrames>, makeBuilder<BuilderChangeFrames>},
    {"CompleteLevels", makeMission<MissionCompleteLevels>, makeBuilder<BuilderCompleteLevels>},
    {"EarnGold", makeMission<MissionEarnGold>, makeBuilder<BuilderEarnGold>},
    {"MakeMoves", makeMission<MissionMakeMoves>, makeBuilder<BuilderMakeMoves>},
    {"UnlockCollections", makeMission<MissionUnlockCollections>,
     makeBuilder<BuilderUnlockCollections>},
    {"UnlockFrames", makeMission<MissionUnlockFrames>, makeBuilder<BuilderUnlockFrames>},
};

const Kind* findKind(std::string_view name) {
    for (const Kind& kind : KINDS) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}
} // namespace

namespace {
// Handing out the owning pointer itself lets Inst fill it and resetForTests empty it again.
std::unique_ptr<DailyMission>& instance() {
    static std::unique_ptr<DailyMission> created;
    return created;
}
} // namespace

DailyMission& DailyMission::Inst() {
    std::unique_ptr<DailyMission>& created = instance();
    if (!created) {
        created = std::make_unique<DailyMission>();
        created->loadConfig();
    }
    return *created;
}

void DailyMission::resetForTests() {
    instance().reset();
}

// The callbacks look the instance up when they run instead of capturing it, so they stay valid
// after resetForTests. Asking whether to save already runs the day check and may draw a set.
void DailyMission::registerSaveSection() {
    SaveSection section;
    section.name = "dailymission";
    section.load = [](const engine::XmlNode& node) { Inst().load(node); };
    section.shouldSave = [] { return Inst().Initialized(); };
    section.save = [](engine::XmlWriter& writer) { Inst().save(writer); };
    SaveSections::add(std::move(section));
}

DailyMission::DailyMission() = default;

// A row may still share ownership of a mission, so destroying the list alone would not end its
// subscriptions.
DailyMission::~DailyMission() {
    dropSet();
}

std::unique_ptr<MissionInterface> DailyMission::createMission(std::string_view kind) {
    const Kind* found = findKind(kind);
    return found ? found->mission() : nullptr;
}

std::unique_ptr<BuilderInterface> DailyMission::createBuilder(std::string_view kind) {
    const Kind* found = findKind(kind);
    return found ? found->builder() : nullptr;
}

void DailyMission::loadConfig() {
    auto text = engine::Resources::text(CONFIG_RESOURCE);
    if (!text) {
        engine::Log::error(engine::logLine("dailymission: no ", CONFIG_RESOURCE, " resource"));
        // With no builders nothing can be drawn, so Initialized stays false and the section is not
        // saved.
        mBuilderParameters.clear();
        return;
    }
    loadConfigText(*text);
}

void DailyMission::loadConfigText(std::string_view text) {
    // Cleared before parsing, so unreadable text leaves no builders rather than the earlier ones.
    mBuilderParameters.clear();
    engine::XmlDocument doc;
    if (!doc.parse(text)) {
        engine::Log::error(
            engine::logLine("dailymission: configuration unreadable: ", doc.error()));
        return;
    }
    engine::XmlNode root = doc.child("dailymission");
    if (!root) {
        engine::Log::error("dailymission: configuration has no dailymission element");
        return;
    }
    for (const engine::XmlNode& builder : root.children("builder")) {
        auto id = builder.attribute("id");
        if (!id)
            continue;
        Parameters parameters;
        for (auto& [name, value] : builder.attributes()) {
            if (name != "id")
                parameters[name] = value;
        }
        // A repeated id replaces the earlier parameters but keeps the earlier position, so each
        // kind is listed once and can be drawn only once per set.
        auto same = std::find_if(mBuilderParameters.begin(), mBuilderParameters.end(),
                                 [&](const auto& entry) { return entry.first == *id; });
        if (same != mBuilderParameters.end())
            same->second = std::move(parameters);
        else
            mBuilderParameters.emplace_back(*id, std::move(parameters));
    }
}

bool DailyMission::Initialized() {
    checkDay();
    return mHasSet;
}

bool DailyMission::HasCompleted() {
    checkDay();
    for (const auto& mission : mMissions) {
        // Only missions waiting to be claimed count; Finished ones, which the row shows as
        // claimed, do not.
        if (mission->State() == MissionInterface::MissionState::Complete)
            return true;
    }
    return false;
}

int DailyMission::getSecondsRemaining() {
    checkDay();
    if (!mHasSet)
        return 0;
    return static_cast<int>(mFinishTimestamp - XUtils::getCurrentTimestamp());
}

void DailyMission::startDay(int64_t now) {
    mDay = XUtils::getDay(now);
    mInitTimestamp = now;
    // The set ends where the next day begins, however late in the day it was drawn.
    mFinishTimestamp = XUtils::getTimestampFromDay(mDay + 1);
}

void DailyMission::checkDay() {
    const int64_t now = XUtils::getCurrentTimestamp();
    bool expired = false;
    // Any different day expires the set, so a clock moved back replaces it as well as one moved
    // forward.
    if (mHasSet && XUtils::getDay(now) != mDay) {
        startDay(now);
        dropSet();
        expired = true;
    }
    // If the draw yields nothing, mHasSet stays false and the next check tries again.
    if (!mHasSet) {
        startDay(now);
        drawSet();
    }
    // Raised last, so a listener that asks for the missions meets the new set and not the expired
    // one.
    if (expired)
        Game::EventDailyMissionExpired.raise();
}

void DailyMission::dropSet() {
    // Disconnecting must come before the clear: a mission still held by a row would otherwise go
    // on counting events.
    for (const auto& mission : mMissions)
        mission->disconnect();
    mMissions.clear();
    mHasSet = false;
}

// The old set is disconnected before the new one is connected, so the two never listen together.
// An empty list leaves no current set.
void DailyMission::setMissions(MissionList missions) {
    dropSet();
    mMissions = std::move(missions);
    mHasSet = !mMissions.empty();
    for (const auto& mission : mMissions)
        mission->connect();
}

void DailyMission::drawSet() {
    dropSet();
    std::vector<std::string> kinds;
    for (const auto& entry : mBuilderParameters)
        kinds.push_back(entry.first);
    XUtils::shuffleArray(kinds);

    MissionList missions;
    for (const std::string& kind : kinds) {
        // Kinds that are unknown or declined do not use up a place; the loop goes on to the next,
        // and the set may end up smaller than the limit.
        if (static_cast<int>(missions.size()) >= MAX_MISSIONS)
            break;
        std::unique_ptr<BuilderInterface> builder = createBuilder(kind);
        if (!builder)
            continue;
        // The search cannot fail, since the kinds were copied from this same list.
        const auto& parameters =
            std::find_if(mBuilderParameters.begin(), mBuilderParameters.end(),
                         [&](const auto& entry) { return entry.first == kind; })
                ->second;
        // Drawn anew for each mission, so one may be small and another large within a set.
        const float t = engine::Random::shared().value01();
        if (auto mission = builder->build(parameters, t))
            missions.push_back(std::move(mission));
    }
    setMissions(std::move(missions));
}

void DailyMission::load(const engine::XmlNode& node) {
    int64_t initTime = 0;
    if (auto text = node.attribute("init_time")) {
        auto parsed = XUtils::parseInt64(*text);
        if (!parsed) {
            engine::Log::warning(engine::logLine("dailymission: bad init_time \"", *text,
                                                 "\", saved missions ignored"));
            return;
        }
        initTime = *parsed;
    }
    // A missing init_time leaves 0, which lies in the epoch's day and so fails this test.
    // Returning here leaves the current state alone, and the next day check draws a set if there
    // is none.
    if (XUtils::getDay(initTime) != XUtils::getDay(XUtils::getCurrentTimestamp()))
        return;

    MissionList missions;
    for (const engine::XmlNode& element : node.children("mission")) {
        const std::string kind(XUtils::trim(element.attribute("class", "")));
        if (kind.empty())
            continue;
        std::unique_ptr<MissionInterface> mission = createMission(kind);
        if (!mission) {
            engine::Log::warning(
                engine::logLine("dailymission: unknown mission \"", kind, "\" skipped"));
            continue;
        }
        // A mission that fails to load is dropped alone; the others in the set are still restored.
        if (!mission->load(element)) {
            engine::Log::warning(
                engine::logLine("dailymission: mission \"", kind, "\" with a bad number skipped"));
            continue;
        }
        missions.push_back(std::move(mission));
    }
    // Today's set is kept whatever its size: drawing a new one would pay claimed rewards again.
    if (missions.empty())
        return;
    setMissions(std::move(missions));
    // The saved time is kept instead of the current one, so the next save writes the same
    // init_time and the set still expires with the day it was drawn on.
    mInitTimestamp = initTime;
    mDay = XUtils::getDay(initTime);
    mFinishTimestamp = XUtils::getTimestampFromDay(mDay + 1);
}

void DailyMission::save(engine::XmlWriter& writer) {
    // A set that expired since the last check is replaced here, before its time and missions are
    // written.
    checkDay();
    writer.attribute("init_time", mInitTimestamp);
    for (const auto& mission : mMissions) {
        writer.startElement("mission");
        mission->save(writer);
        writer.endElement();
    }
}

namespace {
// Nothing refers to this object by name; constructing it at static initialization is what
// registers the reset.
const engine::StaticState::Registration registration{
    "DailyMission", engine::StaticState::Stage::Owners, [] { DailyMission::resetForTests(); }};
} // namespace
