// Opening web pages: the address reaches the opener as one argument, never through a shell,
// and addresses that could be read as options or other schemes are refused.
#include "engine/platform/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

// openUrlCommand only builds the argument list, so nothing is launched here. The second address
// carries a semicolon, a command substitution, backquotes and both kinds of quote, and must come
// back byte for byte as element 1, with no escaping added. The upper-case scheme and the mailto
// address show that both are accepted.
TEST(Platform, TheAddressIsOneArgumentWhateverItContains) {
    const char* urls[] = {
        "https://fresco.example/privacy",
        "https://fresco.example/a b?x=1;rm -rf ~&y=$(id)|`whoami`'\"",
        "HTTP://fresco.example/",
        "mailto:team@fresco.example",
    };
    for (const char* url : urls) {
        const auto command = Platform::openUrlCommand(url);
        // Must stop the test on failure, because a refused address gives an empty list and the
        // indexing below would read past its end.
        ASSERT_EQ(command.size(), 2u) << url;
        EXPECT_EQ(command[0], "xdg-open");
        EXPECT_EQ(command[1], url);
    }
}

TEST(Platform, OddAddressesAreRefused) {
    const char* urls[] = {
        "",         "--help",       "-https://x", "file:///etc/passwd", "javascript:alert(1)",
        "https://", "https://a\nb", "www.example"};
    // Stands in for the real opener, so an address that slips through fails the test instead of
    // starting a browser.
    Platform::setUrlHandler([](const std::string&) {
        ADD_FAILURE() << "handler called for a refused address";
        return true;
    });
    for (const char* url : urls) {
        EXPECT_TRUE(Platform::openUrlCommand(url).empty()) << url;
        LogCapture log;
        EXPECT_FALSE(Platform::openUrl(url)) << url;
        EXPECT_TRUE(log.contains("open url refused")) << url;
        // The refusal is one line however the address breaks.
        EXPECT_EQ(log.count("\n"), 1) << url;
    }
    Platform::setUrlHandler(nullptr);
}

TEST(Platform, OpenUrlGoesToTheHandler) {
    std::string opened;
    Platform::setUrlHandler([&](const std::string& url) {
        opened = url;
        return true;
    });
    LogCapture log;
    EXPECT_TRUE(Platform::openUrl("https://fresco.example/privacy"));
    EXPECT_EQ(opened, "https://fresco.example/privacy");
    EXPECT_TRUE(log.contains("open url: https://fresco.example/privacy"));
    // The handler holds a reference to the local string, so it has to go before the test returns.
    Platform::setUrlHandler(nullptr);
}

TEST(Platform, TheCursorSwitchReachesTheWindowMadeBeforeOrAfterIt) {
    StaticState::resetStage(StaticState::Stage::Platform);
    EXPECT_TRUE(Platform::cursorVisible());
    Platform::setCursorVisible(false); // no window yet (headless): only remembered
    std::vector<bool> applied;
    // Installing the handler passes on the remembered state at once, which is where the first
    // false in the list comes from. The repeated false adds nothing and the switch to true adds
    // the second entry.
    Platform::setCursorHandler([&](bool visible) { applied.push_back(visible); });
    Platform::setCursorVisible(false); // unchanged: the window is not asked again
    Platform::setCursorVisible(true);
    EXPECT_EQ(applied, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Platform::cursorVisible());
    Platform::setCursorHandler(nullptr);
    Platform::setCursorVisible(false);
    EXPECT_EQ(applied.size(), 2u);
    StaticState::resetStage(StaticState::Stage::Platform);
    EXPECT_TRUE(Platform::cursorVisible());
}

TEST(Platform, ADroppedFileReachesTheGameWholeAndAnUnreadableOneEmpty) {
    StaticState::resetStage(StaticState::Stage::Platform);
    const std::string path = ::testing::TempDir() + "fresco_dropped.jpg";
    {
        // The inner scope closes the stream, so the five bytes are on disk before the path is
        // delivered.
        std::ofstream out(path, std::ios::binary);
        out << "JPEG?";
    }
    std::vector<std::pair<std::string, size_t>> got;
    EXPECT_FALSE(Platform::deliverFilePath(path)); // nobody takes files yet
    Platform::setFileHandler([&](const std::string& name, std::vector<uint8_t> bytes) {
        got.emplace_back(name, bytes.size());
    });
    EXPECT_TRUE(Platform::deliverFilePath(path));
    // True means that a handler took the delivery, not that the file could be read: the missing
    // file still arrives, with its name and zero bytes.
    EXPECT_TRUE(Platform::deliverFilePath(path + ".missing"));
    ASSERT_EQ(got.size(), 2u);
    // The handler gets the bare file name, without the directory it was dropped from.
    EXPECT_EQ(got[0], std::make_pair(std::string("fresco_dropped.jpg"), size_t{5}));
    EXPECT_EQ(got[1], std::make_pair(std::string("fresco_dropped.jpg.missing"), size_t{0}));
    // The reset also drops the file handler, which refers to the local list, so the delivery after
    // it finds no taker.
    StaticState::resetStage(StaticState::Stage::Platform);
    EXPECT_FALSE(Platform::deliverFile("x", {}));
    std::remove(path.c_str());
}
