// Appends analytics records to the journal file and the log.
#include "sdk/core/AnalyticsJournal.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Storage.h"
#include "sdk/core/JsonLine.h"

namespace sdk {

void AnalyticsJournal::append(const std::string& service, JsonLine record) {
    JsonLine line;
    line.integer("time", static_cast<long long>(engine::Clock::localNow()))
        .text("service", service);
    std::string body = record.str();
    // Splice the record's fields after the stamp: {"time":..,"service":..,<record fields>}.
    std::string text = line.str();
    if (body.size() > 2 && !text.empty()) {
        text.pop_back();
        text.append(",").append(body, 1, body.size() - 2).push_back('}');
    }
    engine::Log::info(engine::logLine(LOG_PREFIX, text));

    std::string content = engine::Storage::read(FILE_NAME).value_or(std::string());
    if (!content.empty() && content.back() != '\n')
        content += '\n'; // a torn last line stays on its own line
    content += text;
    content += '\n';
    if (content.size() > MAX_BYTES) {
        // Whole lines go from the front until half the cap is left; the newest line stays.
        size_t cut = 0;
        while (content.size() - cut > MAX_BYTES / 2) {
            const size_t end = content.find('\n', cut);
            if (end == std::string::npos || end + 1 >= content.size())
                break;
            cut = end + 1;
        }
        content.erase(0, cut);
    }
    if (!engine::Storage::write(FILE_NAME, content))
        engine::Log::warning(engine::logLine("analytics journal: cannot write ", FILE_NAME));
}

} // namespace sdk
