// The recording level analytics. Data entries are written "key=value" in their order.
#include "sdk/publisher/FakeLevelAnalytics.h"

#include "engine/core/Log.h"

namespace sdk {

void FakeLevelAnalytics::progressionStart(const std::string& levelId) {
    mCalls.add("ProgressionStart", {levelId});
}

void FakeLevelAnalytics::progressionComplete(const std::string& levelId, float score,
                                             const Properties& data) {
    std::vector<std::string> args{levelId, engine::logLine(score)};
    for (const auto& [k, v] : data)
        args.push_back(k + "=" + v);
    mCalls.add("ProgressionComplete", std::move(args));
}

void FakeLevelAnalytics::skip(const std::string& levelId) {
    mCalls.add("Skip", {levelId});
}

} // namespace sdk
