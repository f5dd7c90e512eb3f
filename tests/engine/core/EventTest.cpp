// Events raised while their handlers come and go.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Connection;
using engine::Event;

TEST(EventTest, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    Connection second;
    Connection late;
    Connection first = event.subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        second.disconnect(); // removed before its turn: not called in this raise
        if (!late.connected())
            late = event.subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = event.subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    Connection self;
    self = event.subscribe([&](int v) {
        calls.push_back("self" + std::to_string(v));
        self.disconnect(); // a handler removing itself mid-call
    });

    event.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "self1"})); // late joins next time
    calls.clear();
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
    EXPECT_EQ(event.subscriberCount(), 2u);
}

TEST(EventTest, ConnectionsEndSubscriptionsAndMayOutliveTheEvent) {
    int calls = 0;
    Connection kept;
    {
        auto event = std::make_unique<Event<>>();
        {
            Connection scoped = event->subscribe([&] { ++calls; });
            event->raise();
        }
        event->raise(); // the scoped connection is gone
        kept = event->subscribe([&] { ++calls; });
        Connection moved = std::move(kept);
        kept = std::move(moved);
        event->raise();
        EXPECT_TRUE(kept.connected());
        event->clear();
        EXPECT_FALSE(kept.connected());
        event->raise();
        kept = event->subscribe([&] { ++calls; });
    }
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(kept.connected());
    kept.disconnect(); // after the event died: harmless
}
