// A clean game for each core test: a small content configuration in memory, an in-memory data
// folder, a fixed local date (15 January 2024, noon), and every static reset afterwards.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Game.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline std::string coreTestFile(const std::string& name) {
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/tests/game/core/data/" + name,
                     std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CoreFixture : public ::testing::Test {
  protected:
    static constexpr const char* DATA_DIR = "/data";

    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Resources::setMemory("config", coreTestFile("config.xml"));
        engine::Resources::setMemory("rv_meter_default", coreTestFile("rv_meter_default.xml"));
        engine::Resources::setMemory("daily_mission_config", "<dailymission />");
        for (const char* lang : {"loc/en", "loc/ru", "loc/de", "loc/fr"})
            engine::Resources::setMemory(lang, "<loc />");
        installDisk(std::make_unique<FakeFileSystem>());
        mClock =
            std::make_unique<engine::ScopedClock>(engine::LocalDateTime{2024, 1, 15, 12, 0, 0});
    }

    void TearDown() override {
        mClock.reset();
        engine::StaticState::resetAll();
    }

    void installDisk(std::unique_ptr<FakeFileSystem> disk) {
        mDisk = std::move(disk);
        engine::Storage::setFileSystem(mDisk.get());
        engine::Storage::setDataDir(DATA_DIR);
    }

    static std::string at(const std::string& name) { return std::string(DATA_DIR) + "/" + name; }
    void putFile(const std::string& name, const std::string& text) { mDisk->put(at(name), text); }
    std::optional<std::string> file(const std::string& name) const {
        return mDisk->content(at(name));
    }

    // A new process on the same disk and clock: the game's state back to its start values,
    // then the start-up of every scene.
    void startGame() {
        Game::resetForTests();
        Game::checkInit();
    }

    std::unique_ptr<FakeFileSystem> mDisk;
    std::unique_ptr<engine::ScopedClock> mClock;
};
