// Which stand-in serves each outside service. The game reaches every service through here;
// the run installs the simulated ones (desktop and web) or the null ones (headless), tests
// install their doubles. Before anything is installed the null ones answer.
#pragma once

#include "sdk/core/ServiceSettings.h"

#include <memory>

namespace sdk {

class AdMediation;
class CrossPromotion;
class EventAnalytics;
class InAppReview;
class LevelAnalytics;
class PrivacyForm;
class PublisherAds;
class RemoteConfig;

class Services {
  public:
    static PublisherAds& publisherAds();
    static LevelAnalytics& levelAnalytics();
    static PrivacyForm& privacyForm();
    static CrossPromotion& crossPromotion();
    static AdMediation& adMediation();
    static EventAnalytics& eventAnalytics();
    static RemoteConfig& remoteConfig();
    static InAppReview& inAppReview();
    static const ServiceSettings& settings();

    static void setPublisherAds(std::shared_ptr<PublisherAds> service);
    static void setLevelAnalytics(std::shared_ptr<LevelAnalytics> service);
    static void setPrivacyForm(std::shared_ptr<PrivacyForm> service);
    static void setCrossPromotion(std::shared_ptr<CrossPromotion> service);
    static void setAdMediation(std::shared_ptr<AdMediation> service);
    static void setEventAnalytics(std::shared_ptr<EventAnalytics> service);
    static void setRemoteConfig(std::shared_ptr<RemoteConfig> service);
    static void setInAppReview(std::shared_ptr<InAppReview> service);
    static void setSettings(ServiceSettings settings);

    static void useNull();
    static void useSimulated(const ServiceSettings& settings);
    // The run's choice: reads "services.xml" from the data folder; its mode wins, otherwise
    // a headless run gets the null services and a windowed one the simulated ones.
    static void installForRun(bool headless);

    // Null services, default settings, no timers (tests).
    static void reset();
};

} // namespace sdk
