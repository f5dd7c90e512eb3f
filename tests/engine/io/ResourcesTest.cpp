// Files that arrive while the game runs (the browser game's later packages): a withheld file
// answers as missing until it arrives, arrivals are counted for the caches that remembered a
// miss, and the read log names each file as it was found on disk.
#include "engine/io/Resources.h"
#include "engine/io/Packages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Each test gets its own folder on disk holding two small files, and Resources is pointed at it.
// The former root is put back before the folder is deleted, so later tests do not read from a path
// that is gone.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fresco-resources-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own buffer, and the name is copied to mRoot afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        fs::create_directories(mRoot / "ui");
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before a test reads it.
        std::ofstream(mRoot / "ui/window.xml") << "<object/>";
        std::ofstream(mRoot / "gfx.png") << "png";
        mOldRoot = engine::Resources::root();
        engine::Resources::setRoot(mRoot.string());
    }
    void TearDown() override {
        engine::Resources::setRoot(mOldRoot);
        fs::remove_all(mRoot);
    }
    fs::path mRoot;
    std::string mOldRoot;
};

TEST_F(ResourcesTest, AWithheldFileIsMissingUntilItArrives) {
    engine::Resources::withhold("ui/window.xml");
    // The name without its extension leads to the same file, so withholding has to cover it as
    // well.
    EXPECT_FALSE(engine::Resources::exists("ui/window")) << "withheld under its file name";
    EXPECT_FALSE(engine::Resources::text("ui/window.xml"));
    // The counter belongs to the process and may not start at zero, so the test compares it with
    // its earlier value.
    const unsigned before = engine::Resources::arrivals();
    engine::Resources::arrived({"ui/window.xml"});
    EXPECT_EQ(engine::Resources::arrivals(), before + 1);
    EXPECT_EQ(engine::Resources::text("ui/window").value_or(""), "<object/>");
}

TEST_F(ResourcesTest, TheReadLogNamesTheFilesAsFound) {
    std::vector<std::string> read;
    engine::Resources::setReadObserver([&read](const std::string& path) { read.push_back(path); });
    // Asked for without an extension, the file is logged as "ui/window.xml". The missing name and
    // the text held in memory add no entry, as neither is read from disk.
    engine::Resources::text("ui/window");
    engine::Resources::bytes("gfx.png");
    engine::Resources::text("missing");
    engine::Resources::setMemory("memo", "in memory");
    engine::Resources::text("memo");
    EXPECT_EQ(read, (std::vector<std::string>{"ui/window.xml", "gfx.png"}));
}

TEST_F(ResourcesTest, APackageIsFetchedOnceAndAFailedOneIsTriedAgain) {
    engine::Packages::request("paintings-a"); // no fetcher (the desktop): nothing happens
    EXPECT_EQ(engine::Packages::state("paintings-a"), engine::Packages::State::Unknown);
    std::vector<std::string> asked;
    engine::Packages::setFetcher([&asked](const std::string& name) { asked.push_back(name); });
    engine::Packages::request("paintings-a");
    // This request finds the package already on its way and does not call the fetcher again.
    engine::Packages::request("paintings-a");
    EXPECT_EQ(engine::Packages::state("paintings-a"), engine::Packages::State::Fetching);
    engine::Packages::failed("paintings-a", "offline");
    // The failure opened the way for a new attempt, so the fetcher has now been called twice: for
    // the first request and for this one.
    engine::Packages::request("paintings-a");
    EXPECT_EQ(asked, (std::vector<std::string>{"paintings-a", "paintings-a"}));

    engine::Resources::withhold("gfx.png");
    // Arrival also lifts the withholding of the files it lists, so a caller needs no separate call
    // to Resources.
    engine::Packages::arrived("paintings-a", {"gfx.png"});
    EXPECT_EQ(engine::Packages::state("paintings-a"), engine::Packages::State::Arrived);
    EXPECT_TRUE(engine::Resources::exists("gfx.png")) << "its files are given back";
    engine::Packages::request("paintings-a");
    EXPECT_EQ(asked.size(), 2u) << "an arrived package is not fetched again";
}
