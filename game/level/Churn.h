// The level's move-count buckets for analytics: a bucket is reported when the move count
// reaches its threshold, and every bucket above the final count when the picture is complete,
// so each is reported exactly once per completed level.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Churn {
  public:
    // Threshold -> event name pattern, "{0}" standing for the level id.
    using Table = std::map<int32_t, std::string>;

    Churn();

    const Table& Entries() const { return mEntries; }
    // The event after the move that brought the count to `moves`, if a bucket starts there.
    std::optional<std::string> eventForMove(int32_t moves, int levelId) const;
    // The events of every bucket above `moves`, lowest first.
    std::vector<std::string> eventsAbove(int32_t moves, int levelId) const;

  private:
    Table mEntries;
};
