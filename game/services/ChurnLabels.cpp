// The churn buckets and their labels.
#include "game/services/ChurnLabels.h"

// Turns move counts into churn labels for a level. While playing, labelForMove looks for a
// threshold equal to the count; at the end, labelsAtCompletion collects those above it. Both fill
// the level number in through format, and the order of this table is the order of the reports.
const ChurnLabels::Table& ChurnLabels::table() {
    static const Table t = {
        {1, "Churn:Level_{0}:1-4"},    {5, "Churn:Level_{0}:5-9"},    {10, "Churn:Level_{0}:10-14"},
        {15, "Churn:Level_{0}:15-19"}, {20, "Churn:Level_{0}:20-29"}, {30, "Churn:Level_{0}:30-39"},
        {40, "Churn:Level_{0}:40-59"}, {60, "Churn:Level_{0}:60-79"}, {80, "Churn:Level_{0}:80-99"},
        {100, "Churn:Level_{0}:100+"},
    };
    return t;
}

std::string ChurnLabels::format(const std::string& pattern, int levelNumber) {
    const std::string number = std::to_string(levelNumber);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        // Near the end of the pattern compare sees fewer than three characters, which cannot
        // match, so nothing is read past the end.
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += number;
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

// Only an exact hit gives a label: on level 7, move 10 gives "Churn:Level_7:10-14" and move 11
// nothing. A count that is jumped over loses its label.
std::optional<std::string> ChurnLabels::labelForMove(int moveCount, int levelNumber) {
    for (const auto& [threshold, pattern] : table())
        if (threshold == moveCount)
            return format(pattern, levelNumber);
    return std::nullopt;
}

// With 45 final moves the labels for 60, 80 and 100 come out; with 100 or more the list is empty.
std::vector<std::string> ChurnLabels::labelsAtCompletion(int finalMoves, int levelNumber) {
    std::vector<std::string> out;
    for (const auto& [threshold, pattern] : table())
        if (threshold > finalMoves)
            out.push_back(format(pattern, levelNumber));
    return out;
}
