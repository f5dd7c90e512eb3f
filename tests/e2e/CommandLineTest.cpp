// The binary's exit and message when what it was asked to do did not happen, and the one game
// per data folder.
#include "BotRun.h"
#include "engine/io/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the real binary through the shell and judges it by exit code, printed text and the files it
// leaves. fresco() blocks until the game ends, so a test can look at the data folder straight
// afterwards. Runs within one test share that folder, and what an earlier run wrote is there for
// the next.
struct Outcome {
    int exitCode = -1;
    std::string output; // stdout and stderr
};

Outcome fresco(const fs::path& dir, const std::string& arguments) {
    // The output goes beside the test's folder, not into it, so it adds no file there. TearDown
    // does not reach it, hence the remove below.
    const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
    const std::string command =
        "\"" FRESCO_BINARY "\" " + arguments + " > \"" + out.string() + "\" 2>&1";
    Outcome run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 3 arrives as 768
    // and is unpacked to 3 here.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    fs::remove(out);
    return run;
}

class CommandLineTest : public e2e::DataDirTest {
  protected:
    std::string dataDir() const { return "--data-dir \"" + (mDir / "data").string() + "\""; }
};

} // namespace

TEST_F(CommandLineTest, WorkThatDidNotHappenFailsTheRunWithAMessage) {
    std::ofstream(mDir / "file") << "not a folder\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        // The data folder cannot be made under a file: nothing can be saved.
        {"--resave --data-dir \"" + (mDir / "file" / "data").string() + "\"",
         "--resave: nothing was saved"},
        {"--headless --frames 2 --screenshot /dev/full " + dataDir(),
         "screenshot /dev/full: cannot be written"},
        {"--headless --frames 2 --input \"" + mDir.string() + "\" " + dataDir(),
         "cannot read the input script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = fresco(mDir, c.arguments);
        EXPECT_NE(run.exitCode, 0) << run.output;
        // A crash or a binary that cannot start also gives a nonzero code, so the message has to
        // show that the run failed for the expected reason.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("screenshot written"), std::string::npos) << run.output;
    }
    // The same flag on a usable folder succeeds, which ties the first case's failure to its path.
    const Outcome resave = fresco(mDir, "--resave " + dataDir());
    EXPECT_EQ(resave.exitCode, 0) << resave.output;
    EXPECT_TRUE(fs::exists(mDir / "data" / "savedata"));
}

TEST_F(CommandLineTest, ASecondGameOnTheSameDataFolderLeavesItAlone) {
    const fs::path data = mDir / "data";
    fs::create_directories(data);
    // The test process itself plays the first game and must keep this lock until the second run
    // has ended.
    engine::InstanceLock first = engine::InstanceLock::take(data.string());
    ASSERT_EQ(first.status(), engine::InstanceLock::Status::Held) << first.error();
    EXPECT_EQ(engine::InstanceLock::take(data.string()).status(),
              engine::InstanceLock::Status::Busy);

    const Outcome second = fresco(mDir, "--headless --frames 30 " + dataDir());
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("the game is already running"), std::string::npos)
        << second.output;
    // One entry means the refused game wrote neither a save nor a device_id before it gave up.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1)
        << "only the lock file";

    // Released with its holder: the next game starts and writes its files.
    first.release();
    const Outcome next = fresco(mDir, "--headless --frames 30 " + dataDir());
    EXPECT_EQ(next.exitCode, 0) << next.output;
    // The count above ruled this file out earlier, so it comes from this run.
    EXPECT_TRUE(fs::exists(data / "device_id"));
}

TEST_F(CommandLineTest, TheDeveloperFlagLeavesThePlayersSaveAsItIs) {
    // Makes the save that the developer run could change.
    ASSERT_EQ(fresco(mDir, "--resave " + dataDir()).exitCode, 0);
    auto read = [&] {
        std::ifstream in(mDir / "data" / "savedata");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string before = read();
    // A missing file also reads as an empty string, and two empty reads would compare equal below.
    ASSERT_FALSE(before.empty());
    const Outcome run = fresco(mDir, "--headless --cheats --frames 3 --scene gallery " + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Shows that the flag took effect; without it an unchanged save would prove nothing.
    EXPECT_NE(run.output.find("developer panel"), std::string::npos) << run.output;
    EXPECT_EQ(read(), before);
}
