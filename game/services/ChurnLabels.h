// The move-count buckets a level reports to analytics. While playing, the bucket whose
// threshold the move count has just reached; at completion, every bucket above the final
// count, so each bucket is reported exactly once per completed level.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ChurnLabels {
  public:
    // Threshold and label pattern, in report order; "{0}" stands for the level number.
    using Table = std::vector<std::pair<int, std::string>>;

    static const Table& table();
    // The label after a move that brought the count to `moveCount`, if that is a threshold.
    static std::optional<std::string> labelForMove(int moveCount, int levelNumber);
    // The labels at completion with `finalMoves` moves, in table order.
    static std::vector<std::string> labelsAtCompletion(int finalMoves, int levelNumber);
    static std::string format(const std::string& pattern, int levelNumber);
};
