// The level's churn buckets, taken from the analytics labels so the two never drift apart.
#include "game/level/Churn.h"

#include "game/services/ChurnLabels.h"

Churn::Churn() {
    for (const auto& [threshold, pattern] : ChurnLabels::table())
        mEntries.emplace(threshold, pattern);
}

std::optional<std::string> Churn::eventForMove(int32_t moves, int levelId) const {
    auto it = mEntries.find(moves);
    if (it == mEntries.end())
        return std::nullopt;
    return ChurnLabels::format(it->second, levelId);
}

std::vector<std::string> Churn::eventsAbove(int32_t moves, int levelId) const {
    std::vector<std::string> out;
    for (auto it = mEntries.upper_bound(moves); it != mEntries.end(); ++it)
        out.push_back(ChurnLabels::format(it->second, levelId));
    return out;
}
