// A game with every outside service replaced by its test double: the small content
// configuration and in-memory data folder of the core tests, a fresh engine, the facades gone,
// and the game initialized.
#pragma once

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/core/CoreFixture.h"
#include "game/services/AbTestAnalytics.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"
#include "sdk/Services.h"
#include "sdk/analytics/FakeEventAnalytics.h"
#include "sdk/core/ServiceClock.h"
#include "sdk/mediation/FakeAdMediation.h"
#include "sdk/publisher/FakeCrossPromotion.h"
#include "sdk/publisher/FakeLevelAnalytics.h"
#include "sdk/publisher/FakePublisherAds.h"
#include "sdk/remoteconfig/FakeRemoteConfig.h"

#include <memory>

class ServicesTest : public CoreFixture {
  protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::Engine::initialize();
        sdk::ServiceClock::attach();
        sdk::Services::setPublisherAds(ads);
        sdk::Services::setLevelAnalytics(levels);
        sdk::Services::setCrossPromotion(promo);
        sdk::Services::setAdMediation(mediation);
        sdk::Services::setEventAnalytics(events);
        sdk::Services::setRemoteConfig(remote);
        Game::checkInit();
    }
    void TearDown() override { CoreFixture::TearDown(); }
    // The services of a new process; the disk and the clock stay.
    static void resetServices() {
        engine::StaticState::resetStage(engine::StaticState::Stage::Owners);
        sdk::Services::reset();
        sdk::ServiceClock::attach();
    }
    static void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine::Engine::step(dt);
    }

    std::shared_ptr<sdk::FakePublisherAds> ads = std::make_shared<sdk::FakePublisherAds>();
    std::shared_ptr<sdk::FakeLevelAnalytics> levels = std::make_shared<sdk::FakeLevelAnalytics>();
    std::shared_ptr<sdk::FakeCrossPromotion> promo = std::make_shared<sdk::FakeCrossPromotion>();
    std::shared_ptr<sdk::FakeAdMediation> mediation = std::make_shared<sdk::FakeAdMediation>();
    std::shared_ptr<sdk::FakeEventAnalytics> events = std::make_shared<sdk::FakeEventAnalytics>();
    std::shared_ptr<sdk::FakeRemoteConfig> remote = std::make_shared<sdk::FakeRemoteConfig>();
};
