// Every move-count bucket is reported once per completed level.
#include "game/services/ChurnLabels.h"

#include <gtest/gtest.h>

// Replays a level move by move, collects the labels given during play and then those given at
// completion, and checks that together they match the table in order, with no bucket missing or
// repeated.
TEST(ChurnLabels, SevenMovesReportTwoBucketsInPlayAndTheRestAtCompletion) {
    std::vector<std::string> sent;
    for (int move = 1; move <= 7; ++move)
        if (auto label = ChurnLabels::labelForMove(move, 12))
            sent.push_back(*label);
    // Seven lies inside 5-9, so a bucket's label is due before its last move is reached.
    EXPECT_EQ(sent, (std::vector<std::string>{"Churn:Level_12:1-4", "Churn:Level_12:5-9"}));
    for (const std::string& label : ChurnLabels::labelsAtCompletion(7, 12))
        sent.push_back(label);
    ASSERT_EQ(sent.size(), ChurnLabels::table().size());
    EXPECT_EQ(sent[2], "Churn:Level_12:10-14");
    EXPECT_EQ(sent.back(), "Churn:Level_12:100+");
}

TEST(ChurnLabels, EveryFinalCountCoversEachBucketExactlyOnce) {
    // With 0 the move loop never runs and completion alone must supply the whole table; 4 and 5,
    // like 99 and 100, straddle a bucket edge.
    for (int finalMoves : {0, 1, 4, 5, 99, 100, 250}) {
        std::vector<std::string> sent;
        for (int move = 1; move <= finalMoves; ++move)
            if (auto label = ChurnLabels::labelForMove(move, 3))
                sent.push_back(*label);
        for (const std::string& label : ChurnLabels::labelsAtCompletion(finalMoves, 3))
            sent.push_back(label);
        ASSERT_EQ(sent.size(), ChurnLabels::table().size()) << finalMoves;
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i], ChurnLabels::format(ChurnLabels::table()[i].second, 3))
                << finalMoves;
    }
    EXPECT_EQ(ChurnLabels::format("{0}-{0}", 1000001), "1000001-1000001");
}
