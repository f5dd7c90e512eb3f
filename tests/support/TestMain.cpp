// Test entry: the console log is silenced so failures stand out; tests capture what they need.
// Every test starts on fresh process-wide state, whatever ran before it and in what order.
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

namespace {
class FreshState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { engine::StaticState::resetAll(); }
    void OnTestEnd(const testing::TestInfo&) override { engine::StaticState::resetAll(); }
};
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::setConsole(false);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
