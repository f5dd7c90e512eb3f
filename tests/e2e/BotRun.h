// Runs of the real binary, headless, with its bot playing on a data folder of the test's own, and
// the save it leaves read back with the game's own loader, as the next start of the game would.
#pragma once

#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

namespace fs = std::filesystem;

struct BotRun {
    int exitCode = -1;
    std::string log;
};

// Runs fresco headless with the bot for `frames` frames of `dt` (1/30 s) on `dataDir`.
inline BotRun autoplay(const fs::path& dataDir, int frames, const char* dt = "0.0333",
                       int seed = 7) {
    const fs::path logFile = dataDir / "run.log";
    fs::remove(logFile);
    std::ostringstream command;
    command << '"' << FRESCO_BINARY << "\" --headless --autoplay --frames " << frames << " --dt "
            << dt << " --seed " << seed << " --data-dir \"" << dataDir.string() << "\" --log \""
            << logFile.string() << "\" > /dev/null 2>&1";
    BotRun run;
    const int status = std::system(command.str().c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

// The saved game as the game itself reads it at start-up.
inline void loadSave(const fs::path& dataDir) {
    Game::resetForTests();
    engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
    engine::Storage::setDataDir(dataDir.string());
    Game::checkInit();
}

// A fresh folder per test, removed with whatever the runs left in it.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fresco-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }
    fs::path mDir;
};

// The same, for tests that also read the save back in this process: that game goes too.
class BotRunTest : public DataDirTest {
  protected:
    void TearDown() override {
        Game::resetForTests();
        DataDirTest::TearDown();
    }
};

} // namespace e2e
