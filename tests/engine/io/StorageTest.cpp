// Atomic saves: the previous save is kept as a backup, and a failure at any step leaves the old
// file as it was.
#include "engine/io/Storage.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {
// An in-memory disk that can be told to fail one kind of step.
class FakeDisk : public FileSystem {
  public:
    // Content by full path. Tests look here directly to find files that Storage should have
    // cleared away.
    std::map<std::string, std::string> files;
    // While empty, no step is made to fail.
    std::string failOn; // "write", "sync", "rename", "syncdir"

    bool exists(const std::string& p) override { return files.count(p) > 0; }
    std::optional<std::string> read(const std::string& p) override {
        auto it = files.find(p);
        if (it == files.end())
            return std::nullopt;
        return it->second;
    }
    bool writeFile(const std::string& p, const std::string& data) override {
        // The refusal comes before the map is touched, so a failed write leaves no partial file.
        if (failOn == "write")
            return false;
        files[p] = data;
        return true;
    }
    // A failed sync leaves the file just written in the map, which makes Storage responsible for
    // removing it.
    bool syncFile(const std::string&) override { return failOn != "sync"; }
    bool rename(const std::string& from, const std::string& to) override {
        // A missing source fails too, as on a real disk.
        if (failOn == "rename" || !files.count(from))
            return false;
        // An existing target is replaced, as POSIX rename does, and saving over an older file
        // depends on this.
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    bool syncDir(const std::string&) override { return failOn != "syncdir"; }
    bool remove(const std::string& p) override { return files.erase(p) > 0; }
    bool makeDirs(const std::string&) override { return true; }
};

// Storage works on the fake disk during each test. TearDown takes the disk out while the fixture's
// members still exist, so Storage is not left pointing at a destroyed object.
class StorageTest : public testing::Test {
  protected:
    void SetUp() override {
        oldDir = Storage::dataDir();
        Storage::setFileSystem(&disk);
        Storage::setDataDir("/data");
    }
    void TearDown() override {
        Storage::setFileSystem(nullptr);
        Storage::setDataDir(oldDir);
    }
    FakeDisk disk;
    std::string oldDir;
};
} // namespace

TEST_F(StorageTest, AtomicWriteKeepsThePreviousContentAsBackup) {
    ASSERT_TRUE(Storage::writeAtomic("savedata", "one", "savedata.bak"));
    EXPECT_EQ(Storage::read("savedata"), "one");
    EXPECT_FALSE(Storage::exists("savedata.bak")); // nothing to keep the first time
    // The second save moves "one" to the backup before "two" takes its name.
    ASSERT_TRUE(Storage::writeAtomic("savedata", "two", "savedata.bak"));
    EXPECT_EQ(Storage::read("savedata"), "two");
    EXPECT_EQ(Storage::read("savedata.bak"), "one");
    for (auto& [path, content] : disk.files)
        EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
}

TEST_F(StorageTest, AFailedStepLeavesTheOldFile) {
    ASSERT_TRUE(Storage::writeAtomic("savedata", "good", "savedata.bak"));
    // Each refused step has to make writeAtomic return false, keep "good" readable and leave no
    // temporary file behind. After a failed sync or rename that file already exists, so it has to
    // be deleted.
    for (const char* step : {"write", "sync", "rename"}) {
        SCOPED_TRACE(step);
        disk.failOn = step;
        EXPECT_FALSE(Storage::writeAtomic("savedata", "half", "savedata.bak"));
        disk.failOn.clear();
        EXPECT_EQ(Storage::read("savedata"), "good");
        for (auto& [path, content] : disk.files)
            EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
    }
    bool hooked = false;
    Storage::setAfterWrite([&] { hooked = true; });
    disk.failOn = "write";
    // Without a third argument no backup is asked for.
    Storage::writeAtomic("savedata", "x");
    EXPECT_FALSE(hooked); // the web sync runs only after a write that happened
    disk.failOn.clear();
    EXPECT_TRUE(Storage::writeAtomic("savedata", "x"));
    EXPECT_TRUE(hooked);
    // The hook refers to a local variable, so it must be removed before the test returns.
    Storage::setAfterWrite(nullptr);
}
