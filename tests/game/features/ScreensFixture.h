// The meter's and the missions' screens on the headless engine with the shipped templates: a
// started game over an in-memory data folder, a local clock the test moves by hand, a window
// host on the canvas, and an advertising backend whose videos wait until the test answers
// them (as often and as late as it likes).
#pragma once

#include "../HeldAds.h"
#include "../ui/UiFrameworkFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/WindowHost.h"
#include "support/FakeFileSystem.h"

#include <memory>
#include <string>
#include <vector>

class ScreensTest : public UiFrameworkTest {
  protected:
    enum class State { None, Window, Other };

    void SetUp() override {
        UiFrameworkTest::SetUp();
        mDisk = std::make_unique<FakeFileSystem>();
        engine::Storage::setFileSystem(mDisk.get());
        engine::Storage::setDataDir("/data");
        engine::Device::setSystemLanguage("en");
        setTime(2024, 3, 10, 12, 0, 0);
        engine::Clock::setSource([this] { return mNow; });
        engine::Random::shared().setSeed(5);
        RvMeterScript::UNIFORMSCALE = true;
        Game::checkInit();
        auto backend = std::make_unique<HeldAds>();
        ads = backend.get();
        Advertisement::initWith(std::move(backend));
        closes.clear();
        mHost =
            std::make_unique<WindowHost<State>>([this](State, bool ok) { closes.push_back(ok); });
        mHost->createFader(mCanvas);
    }

    void TearDown() override {
        mHost.reset();
        Advertisement::resetForTests();
        RvMeterScript::UNIFORMSCALE = true;
        RvMeter::Inst().reset();
        UiFrameworkTest::TearDown();
        engine::Clock::setSource(nullptr);
        engine::Storage::setFileSystem(nullptr);
    }

    void setTime(int year, int month, int day, int hour, int minute, int second) {
        mNow = engine::Clock::toLocalSeconds({year, month, day, hour, minute, second});
    }

    // Loads the meter from an "rvmeter" element's text.
    static void loadMeter(const std::string& text) {
        engine::XmlDocument doc;
        ASSERT_TRUE(doc.parse(text)) << text;
        RvMeter::Inst().load(doc.root());
        ASSERT_TRUE(RvMeter::Inst().Initialized());
    }

    static engine::Text* textAt(engine::GameObject* root, const char* path) {
        engine::GameObject* object = root ? root->find(path) : nullptr;
        return object ? object->getComponent<engine::Text>() : nullptr;
    }
    static std::string textOf(engine::GameObject* root, const char* path) {
        engine::Text* text = textAt(root, path);
        return text ? text->text() : std::string("<no text at ") + path + ">";
    }
    static engine::Button* buttonAt(engine::GameObject* root, const char* path) {
        engine::GameObject* object = root ? root->find(path) : nullptr;
        return object ? object->getComponent<engine::Button>() : nullptr;
    }
    static bool activeAt(engine::GameObject* root, const char* path) {
        engine::GameObject* object = root ? root->find(path) : nullptr;
        return object && object->activeInHierarchy();
    }
    // The save file as written last (empty before the first save).
    std::string savedFile() const { return mDisk->content("/data/savedata").value_or(""); }

    HeldAds* ads = nullptr;
    std::unique_ptr<WindowHost<State>> mHost;
    std::vector<bool> closes;
    int64_t mNow = 0;
    std::unique_ptr<FakeFileSystem> mDisk;
};
