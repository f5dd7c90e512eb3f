// Journal records of the publisher's level analytics.
#include "sdk/publisher/SimulatedLevelAnalytics.h"

#include "sdk/core/AnalyticsJournal.h"
#include "sdk/core/JsonLine.h"

namespace sdk {

// Turns each level event into one JSON record and appends it to the analytics journal under the
// SERVICE name. No state is kept between calls, so a completion or skip is written even if no
// start came before it.
void SimulatedLevelAnalytics::progressionStart(const std::string& levelId) {
    AnalyticsJournal::append(SERVICE,
                             JsonLine().text("event", "progression_start").text("level", levelId));
}

void SimulatedLevelAnalytics::progressionComplete(const std::string& levelId, float score,
                                                  const Properties& data) {
    // The caller's properties are nested under "data", so their keys cannot clash with event,
    // level or score.
    AnalyticsJournal::append(SERVICE, JsonLine()
                                          .text("event", "progression_complete")
                                          .text("level", levelId)
                                          .number("score", score)
                                          .object("data", data));
}

void SimulatedLevelAnalytics::skip(const std::string& levelId) {
    AnalyticsJournal::append(SERVICE, JsonLine().text("event", "skip").text("level", levelId));
}

} // namespace sdk
