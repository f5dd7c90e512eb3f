// Shared helpers: calendar days, easing values, shuffling, attributes and strict parsing.
#include "game/core/XUtils.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

TEST(XUtils, DayChangesAtLocalMidnight) {
    // The two moments are one second apart but on different days, so the day number must grow by
    // exactly 1.
    const int64_t lastSecond = engine::Clock::toLocalSeconds({2024, 3, 9, 23, 59, 59});
    const int64_t midnight = engine::Clock::toLocalSeconds({2024, 3, 10, 0, 0, 0});
    EXPECT_EQ(XUtils::getDay(midnight) - XUtils::getDay(lastSecond), 1);
    // A day number turns back into the start of its day: 00:00 on 9 March, 86400 seconds before
    // the next midnight.
    EXPECT_EQ(XUtils::getTimestampFromDay(XUtils::getDay(lastSecond)), midnight - 86400);

    engine::ScopedClock clock(engine::LocalDateTime{2024, 3, 10, 8, 30, 0});
    EXPECT_EQ(XUtils::getCurrentTimestamp(), midnight + 8 * 3600 + 30 * 60);
}

TEST(XUtils, EasingCurves) {
    EXPECT_NEAR(XUtils::cubeFunc(0.562f), 1.108f, 0.001f);
    // The curve goes above 1 on its way and ends at 0.9999; the tolerance is tight enough to
    // exclude an exact 1.
    EXPECT_NEAR(XUtils::cubeFunc(1.0f), 0.9999f, 0.00005f);
    // The bounded curve mirrors the overshoot below 1: 2 - 1.108 = 0.892.
    EXPECT_NEAR(XUtils::cubeBoundFunc(0.562f), 0.892f, 0.001f);
    EXPECT_FLOAT_EQ(XUtils::cosFunc(0.5f), 0.5f);
    // The value matches 3t² - 2t³ at t = 0.25: 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(XUtils::cos2Func(0.25f), 0.15625f);
    // A difference of 0.00009 still counts as equal and 0.0002 does not.
    EXPECT_TRUE(XUtils::equals(0.5f, 0.50009f));
    EXPECT_FALSE(XUtils::equals(0.5f, 0.5002f));
}

TEST(XUtils, ShuffleKeepsElementsAndOneElementDrawsNothing) {
    engine::Random::shared().setSeed(42);
    std::vector<int> one{7};
    XUtils::shuffleArray(one);
    EXPECT_EQ(one, std::vector<int>{7});
    // The shared generator still gives its first value for the seed, so the shuffle took none.
    EXPECT_EQ(engine::Random::shared().nextU64(), engine::Random(42).nextU64());

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = many;
    XUtils::shuffleArray(shuffled);
    // Sorting first means that only the elements are compared, not the order drawn.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

TEST(XUtils, AttributeWithEmptyValueIsNotTheDefault) {
    engine::XmlDocument doc;
    ASSERT_TRUE(doc.parse(R"(<a empty="" set="x" />)"));
    EXPECT_EQ(XUtils::xmlattr(doc.root(), "empty", "def"), "");
    EXPECT_EQ(XUtils::xmlattr(doc.root(), "set", "def"), "x");
    EXPECT_EQ(XUtils::xmlattr(doc.root(), "missing", "def"), "def");
}

TEST(XUtils, StrictNumbers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Spaces around a number are accepted; a value past INT_MAX, trailing characters or a double
    // sign give no value at all, not a partial one.
    const Case cases[] = {{"42", 42},         {" -7 ", -7}, {"+3", 3},  {"2147483647", INT_MAX},
                          {"2147483648", {}}, {"", {}},     {"1x", {}}, {"0x10", {}},
                          {"+-1", {}},        {"1.5", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(XUtils::parseInt(c.text), c.value) << c.text;
    EXPECT_EQ(XUtils::parseBool("TRUE"), true);
    EXPECT_EQ(XUtils::parseBool("False"), false);
    // Only the words are read as a bool, in upper or lower case.
    EXPECT_EQ(XUtils::parseBool("1"), std::nullopt);
}

TEST(XUtils, CountersSaturate) {
    EXPECT_EQ(XUtils::addSaturated(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(XUtils::addSaturated(INT_MIN + 1, -5), INT_MIN);
    EXPECT_EQ(XUtils::addSaturated(3, -5), -2);
}
