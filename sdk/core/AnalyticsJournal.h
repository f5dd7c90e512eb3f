// Where the simulated analytics services put what they receive: one JSON object per line in
// "analytics.jsonl" in the data folder, each line echoed to the log. The file is capped; the
// oldest lines go first. Losing it costs nothing, so it is written plainly, not atomically.
#pragma once

#include <cstddef>
#include <string>

namespace sdk {

class JsonLine;

class AnalyticsJournal {
  public:
    // Stamps the record with the local time and the service's name and appends it.
    static void append(const std::string& service, JsonLine record);

    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr size_t MAX_BYTES = 1u << 20;
    static constexpr const char* LOG_PREFIX = "analytics.jsonl: ";
};

} // namespace sdk
