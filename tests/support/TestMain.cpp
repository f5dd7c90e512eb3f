// Test entry: the console log is silenced so failures stand out; tests capture what they need.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::setConsole(false);
    return RUN_ALL_TESTS();
}
