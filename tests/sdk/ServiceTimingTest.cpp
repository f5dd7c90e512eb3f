// The stand-ins' clock and the test doubles' answer timing.
#include "SdkFixture.h"

#include "sdk/core/Delivery.h"

using sdk::Delivery;
using sdk::ServiceClock;

// Callbacks given to ServiceClock and Delivery record when they run, while the tests advance time
// in frames of 0.1 seconds. Nothing scheduled runs until a frame is stepped, which works because
// the fixture attaches the clock to the engine during set-up. Delivery is checked in its three
// modes and then for answers that are dropped or lose their owner.
TEST_F(SdkTest, TimersRunInDueOrderAndNeverInTheFrameThatScheduledThem) {
    std::vector<std::string> ran;
    // At 0.1 seconds a frame, 0.25 is first reached in the third frame, at 0.3.
    ServiceClock::after(0.25f, [&] { ran.push_back("late"); });
    ServiceClock::after(0.0f, [&] {
        ran.push_back("next");
        // Scheduled while the clock runs: waits for the following frame.
        ServiceClock::nextFrame([&] { ran.push_back("chained"); });
    });
    // This would be due in the first frame, so its absence from the list proves the cancellation.
    // A second cancel finds nothing and returns false.
    auto cancelled = ServiceClock::after(0.1f, [&] { ran.push_back("cancelled"); });
    EXPECT_TRUE(ServiceClock::cancel(cancelled));
    EXPECT_FALSE(ServiceClock::cancel(cancelled));

    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "chained"}));
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "chained", "late"}));
    EXPECT_EQ(ServiceClock::pending(), 0u);
}

TEST_F(SdkTest, DeliveryAtOnceNextFrameOrOnRelease) {
    struct Case {
        Delivery::Mode mode;
        int afterCall, afterFrame, afterRelease;
    };
    for (Case c :
         {Case{Delivery::Mode::Immediate, 1, 1, 1}, Case{Delivery::Mode::NextFrame, 0, 1, 1},
          Case{Delivery::Mode::Manual, 0, 0, 1}}) {
        Delivery d;
        d.setMode(c.mode);
        int answers = 0;
        d.deliver("show", [&] { ++answers; });
        EXPECT_EQ(answers, c.afterCall) << static_cast<int>(c.mode);
        frames(1);
        EXPECT_EQ(answers, c.afterFrame) << static_cast<int>(c.mode);
        // Releasing after the answer was already given must not repeat it, so the first two cases
        // stay at 1.
        d.releaseAll();
        EXPECT_EQ(answers, c.afterRelease) << static_cast<int>(c.mode);
        EXPECT_EQ(d.pending(), 0u);
    }
}

TEST_F(SdkTest, HeldAnswersCanBeDroppedOrOutliveTheirDelivery) {
    int answers = 0;
    {
        Delivery d;
        d.setMode(Delivery::Mode::NextFrame);
        d.deliver("gone", [&] { ++answers; });
    } // the double goes before its frame came
    frames(2);
    Delivery manual;
    manual.setMode(Delivery::Mode::Manual);
    manual.deliver("a", [&] { ++answers; });
    manual.deliver("b", [&] { ++answers; });
    EXPECT_EQ(manual.pendingLabels(), (std::vector<std::string>{"a", "b"}));
    manual.dropAll();
    EXPECT_FALSE(manual.releaseNext());
    // One zero covers both the answer whose Delivery was destroyed and the two that were dropped.
    EXPECT_EQ(answers, 0);
}
