// The local clock's civil-date arithmetic and the seeded random source.
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace engine;

TEST(ClockTest, CivilDatesRoundTripAcrossLeapYearsAndCenturies) {
    // Walk a day at a time over 1899-2101 (leap years, 1900 not leap, 2000 leap) and check
    // that seconds -> date -> seconds is exact and dates are consecutive and valid.
    int64_t start = Clock::toLocalSeconds({1899, 12, 31, 0, 0, 0});
    LocalDateTime previous = Clock::fromLocalSeconds(start);
    // Counting 366 days for each of the 202 years overshoots a little, so the walk runs past the
    // end of 2101.
    for (int64_t day = 1; day < 202 * 366; ++day) {
        // Days before 1970 give negative seconds, so the conversion has to round down to the start
        // of the day, or the 01:02:03 would come back wrong.
        int64_t s = start + day * 86400 + 3723; // 01:02:03
        LocalDateTime t = Clock::fromLocalSeconds(s);
        ASSERT_EQ(Clock::toLocalSeconds(t), s);
        ASSERT_TRUE(Clock::isValidDate(t.year, t.month, t.day));
        ASSERT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 3723);
        // A day follows the last one either within the same month or as the first of the next,
        // with December leading into January of the following year.
        bool nextDay = t.day == previous.day + 1 && t.month == previous.month;
        bool nextMonth =
            t.day == 1 && (t.month == previous.month + 1 ||
                           (t.month == 1 && previous.month == 12 && t.year == previous.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << t.year << "-" << t.month << "-" << t.day;
        previous = t;
    }
    EXPECT_EQ(Clock::toLocalSeconds({1970, 1, 1, 0, 0, 0}), 0);
    // One second before the epoch is still 1969; rounding toward zero would land in 1970.
    EXPECT_EQ(Clock::fromLocalSeconds(-1).year, 1969);
    EXPECT_FALSE(Clock::isValidDate(1900, 2, 29));
    EXPECT_TRUE(Clock::isValidDate(2000, 2, 29));
    EXPECT_FALSE(Clock::isValidDate(2023, 13, 1));
}

TEST(ClockTest, AFixedSourceReplacesTheSystemClockUntilTheScopeEnds) {
    {
        // The fixed time holds while this object lives, and the closing brace brings the system
        // clock back.
        ScopedClock fixed(LocalDateTime{2024, 12, 31, 23, 59, 59});
        LocalDateTime t = Clock::localDateTime();
        EXPECT_EQ(t.year, 2024);
        EXPECT_EQ(t.second, 59);
    }
    EXPECT_GT(Clock::localDateTime().year, 2020);
}

TEST(RandomTest, ASeedGivesTheSameSequenceAndDrawsStayInRange) {
    Random a(1234), b(1234), c(99);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.nextU64();
        ASSERT_EQ(x, b.nextU64());
        // One differing draw is enough, since two seeds may agree on a single value by chance.
        differs |= x != c.nextU64();
    }
    EXPECT_TRUE(differs);

    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer range includes both ends, while the float range below leaves out its upper
        // one.
        int v = r.range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
        float f = r.range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 5.0f);
        float u = r.value01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        int wide = r.range(INT_MIN, INT_MAX); // a span that does not fit an int
        (void)wide;
    }
    EXPECT_EQ(seen.size(), 7u); // every value turns up
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range answers its first bound, and below() answers 0 for a count of zero or less.
    EXPECT_EQ(r.range(5, 1), 5);
    EXPECT_EQ(r.below(0), 0);
    EXPECT_EQ(r.below(-4), 0);

    r.setSeed(42);
    uint64_t first = r.nextU64();
    // Setting the seed again restarts the sequence, whatever was drawn before.
    r.setSeed(42);
    EXPECT_EQ(r.nextU64(), first);
}
