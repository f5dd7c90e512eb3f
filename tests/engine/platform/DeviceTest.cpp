// The device identifier: made once, kept in the data folder, replaced when damaged.
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/io/Storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// Each test works in its own temporary data folder, so the identifier of the machine running the
// tests is neither read nor replaced.
class DeviceId : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/fresco-device-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        mOldDir = Storage::dataDir();
        Storage::setDataDir(mDir);
        // The identifier is remembered in memory and the seed outlasts a test, so both are
        // cleared; otherwise an earlier test's value would hide what the folder holds.
        Device::forgetIdentifier();
        Device::setIdentifierSeed(std::nullopt);
    }
    void TearDown() override {
        Device::forgetIdentifier();
        Device::setIdentifierSeed(std::nullopt);
        Storage::setDataDir(mOldDir);
        std::filesystem::remove_all(mDir);
    }
    std::string mDir, mOldDir;
};

// Exactly 32 characters, digits or lowercase a to f; capitals are refused.
bool isHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

TEST_F(DeviceId, IsKeptAcrossRuns) {
    const std::string first = Device::uniqueIdentifier();
    EXPECT_TRUE(isHex32(first)) << first;
    EXPECT_EQ(Storage::read("device_id").value_or(""), first);

    Device::forgetIdentifier(); // a new process
    // With the memory cleared, the same value can only come from the file.
    EXPECT_EQ(Device::uniqueIdentifier(), first);

    // Another installation gets another identifier.
    Storage::remove("device_id");
    // Both copies have to go: the file was removed above, and the remembered value would still
    // answer.
    Device::forgetIdentifier();
    EXPECT_NE(Device::uniqueIdentifier(), first);
}

TEST_F(DeviceId, ADamagedFileIsReplaced) {
    ASSERT_TRUE(Storage::write("device_id", "not an id\x01"));
    // The capture must exist before the call that logs the damage.
    LogCapture log;
    const std::string id = Device::uniqueIdentifier();
    EXPECT_TRUE(isHex32(id));
    EXPECT_TRUE(log.contains("damaged"));
    // The new identifier also takes the place of the damaged file, so the next run reads a good
    // one.
    EXPECT_EQ(Storage::read("device_id").value_or(""), id);
}

TEST_F(DeviceId, ASeededRunMakesTheSameIdentifier) {
    Device::setIdentifierSeed(42);
    const std::string a = Device::uniqueIdentifier();
    // File and memory are both emptied while the seed stays at 42, so the equal result comes from
    // making the identifier again.
    Storage::remove("device_id");
    Device::forgetIdentifier();
    EXPECT_EQ(Device::uniqueIdentifier(), a);
}

TEST(Device, FactsHaveDesktopDefaults) {
    EXPECT_FALSE(Device::isHandheld());
    EXPECT_EQ(Device::operatingSystemFamilyName(), "Linux");
    Device::setType(Device::Type::Handheld);
    EXPECT_TRUE(Device::isHandheld());
    // The type is shared by the process and no fixture resets it here, so it is put back by hand.
    Device::setType(Device::Type::Desktop);
}
