// A small started game for the meter and mission tests: a tiny configuration with a fogged
// secret collection, English texts for the reward and mission titles, an in-memory data
// folder, and a local clock the test moves by hand.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeter.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

inline constexpr const char* FEATURES_CONFIG = R"(<gamedata version="1">
  <museum id="main">
    <collection id="first" unlock_cost="0"><picture path="gfx/a_1" /><picture path="gfx/a_2" /></collection>
    <collection id="second"><picture path="gfx/b_1" /></collection>
    <collection id="third"><picture path="gfx/c_1" /></collection>
  </museum>
  <museum id="mainsecret">
    <collection id="hidden" unlock_cost="0" fogged="1">
      <picture path="gfx/s_1" /><picture path="gfx/s_2" /><picture path="gfx/s_3" />
    </collection>
  </museum>
</gamedata>)";

inline constexpr const char* FEATURES_TEXTS = R"(<loc name="en">
  <str name="rvmeter.freeskip1">Free skip</str>
  <str name="rvmeter.freeskips">{0} free skips</str>
  <str name="dailymission.makemoves">Make {0} moves</str>
</loc>)";

class FeaturesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Resources::setMemory("config", FEATURES_CONFIG);
        engine::Resources::setMemory("loc/en", FEATURES_TEXTS);
        for (const char* lang : {"loc/ru", "loc/de", "loc/fr"})
            engine::Resources::setMemory(lang, "<loc />");
        engine::Resources::setMemory("rv_meter_default", R"(<rvmeter gold_for_ads="150">
            <item score="3" class="FreeSkip" amount="1" /><item score="8" class="NoAds" /></rvmeter>)");
        engine::Resources::setMemory("daily_mission_config", "<dailymission />");
        mDisk = std::make_unique<FakeFileSystem>();
        engine::Storage::setFileSystem(mDisk.get());
        engine::Storage::setDataDir("/data");
        setTime(2024, 3, 10, 12, 0, 0);
        engine::Clock::setSource([this] { return mNow; });
        engine::Random::shared().setSeed(7);
        Game::checkInit();
    }

    void TearDown() override { engine::StaticState::resetAll(); }

    void setTime(int year, int month, int day, int hour, int minute, int second) {
        mNow = engine::Clock::toLocalSeconds({year, month, day, hour, minute, second});
    }

    // Saves through `save` into an element named `name`, as Game's save does, and parses it.
    static std::string saveSection(const char* name,
                                   const std::function<void(engine::XmlWriter&)>& save) {
        engine::XmlWriter writer;
        writer.startElement(name);
        save(writer);
        writer.endElement();
        return writer.finish();
    }

    int64_t mNow = 0;
    std::unique_ptr<FakeFileSystem> mDisk;
};

// Parsed text kept alive together with the node a loader reads.
struct ParsedSection {
    explicit ParsedSection(const std::string& text) { EXPECT_TRUE(doc.parse(text)) << text; }
    engine::XmlNode root() const { return doc.root(); }
    engine::XmlDocument doc;
};
