// The installed stand-ins.
#include "sdk/Services.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "sdk/analytics/NullEventAnalytics.h"
#include "sdk/analytics/SimulatedEventAnalytics.h"
#include "sdk/core/ServiceClock.h"
#include "sdk/mediation/NullAdMediation.h"
#include "sdk/mediation/SimulatedAdMediation.h"
#include "sdk/publisher/NullCrossPromotion.h"
#include "sdk/publisher/NullLevelAnalytics.h"
#include "sdk/publisher/NullPrivacyForm.h"
#include "sdk/publisher/NullPublisherAds.h"
#include "sdk/publisher/SimulatedCrossPromotion.h"
#include "sdk/publisher/SimulatedLevelAnalytics.h"
#include "sdk/publisher/SimulatedPrivacyForm.h"
#include "sdk/publisher/SimulatedPublisherAds.h"
#include "sdk/remoteconfig/NullRemoteConfig.h"
#include "sdk/remoteconfig/SimulatedRemoteConfig.h"
#include "sdk/review/NullInAppReview.h"
#include "sdk/review/SimulatedInAppReview.h"

namespace sdk {

namespace {

// Holds the eight services and their settings in one process-wide record and hands out each
// service by reference. The accessors go through slot(), which fills an empty slot on first use,
// so a caller always gets an object. The setters replace one slot, useNull and useSimulated
// replace the whole set, and installForRun chooses between those two from the loaded settings and
// the headless flag. A slot shares ownership of its service, so a reference from an accessor may
// dangle once that slot is replaced; fetch the service again instead of keeping the reference.
struct Installed {
    std::shared_ptr<PublisherAds> publisherAds;
    std::shared_ptr<LevelAnalytics> levelAnalytics;
    std::shared_ptr<PrivacyForm> privacyForm;
    std::shared_ptr<CrossPromotion> crossPromotion;
    std::shared_ptr<AdMediation> adMediation;
    std::shared_ptr<EventAnalytics> eventAnalytics;
    std::shared_ptr<RemoteConfig> remoteConfig;
    std::shared_ptr<InAppReview> inAppReview;
    ServiceSettings settings;
};

// Never destroyed: at exit the stand-ins would otherwise tear down after the engine's statics.
Installed& installed() {
    // Created on the first call, so the record exists even when another static initializer reaches
    // a service first.
    static Installed* s = new Installed();
    return *s;
}

// A slot answers its null service until something is installed, and again after a null
// pointer is installed.
template <class Interface, class Null> Interface& slot(std::shared_ptr<Interface>& service) {
    // The null service is stored in the slot, not made for each call, so state it keeps, such as
    // the initialized flag of NullEventAnalytics, lasts from one call to the next.
    if (!service)
        service = std::make_shared<Null>();
    return *service;
}

} // namespace

// Both template arguments are spelled out because the null type cannot be deduced from the slot.
PublisherAds& Services::publisherAds() {
    return slot<PublisherAds, NullPublisherAds>(installed().publisherAds);
}
LevelAnalytics& Services::levelAnalytics() {
    return slot<LevelAnalytics, NullLevelAnalytics>(installed().levelAnalytics);
}
PrivacyForm& Services::privacyForm() {
    return slot<PrivacyForm, NullPrivacyForm>(installed().privacyForm);
}
CrossPromotion& Services::crossPromotion() {
    return slot<CrossPromotion, NullCrossPromotion>(installed().crossPromotion);
}
AdMediation& Services::adMediation() {
    return slot<AdMediation, NullAdMediation>(installed().adMediation);
}
EventAnalytics& Services::eventAnalytics() {
    return slot<EventAnalytics, NullEventAnalytics>(installed().eventAnalytics);
}
RemoteConfig& Services::remoteConfig() {
    return slot<RemoteConfig, NullRemoteConfig>(installed().remoteConfig);
}
InAppReview& Services::inAppReview() {
    return slot<InAppReview, NullInAppReview>(installed().inAppReview);
}
// The reference is to the live record: a later setSettings or reset changes what it shows.
const ServiceSettings& Services::settings() {
    return installed().settings;
}

// Like the other service setters, this releases the previous service, which is destroyed here
// unless someone else, such as a test holding its double, still shares it.
void Services::setPublisherAds(std::shared_ptr<PublisherAds> s) {
    installed().publisherAds = std::move(s);
}
void Services::setLevelAnalytics(std::shared_ptr<LevelAnalytics> s) {
    installed().levelAnalytics = std::move(s);
}
void Services::setPrivacyForm(std::shared_ptr<PrivacyForm> s) {
    installed().privacyForm = std::move(s);
}
void Services::setCrossPromotion(std::shared_ptr<CrossPromotion> s) {
    installed().crossPromotion = std::move(s);
}
void Services::setAdMediation(std::shared_ptr<AdMediation> s) {
    installed().adMediation = std::move(s);
}
void Services::setEventAnalytics(std::shared_ptr<EventAnalytics> s) {
    installed().eventAnalytics = std::move(s);
}
void Services::setRemoteConfig(std::shared_ptr<RemoteConfig> s) {
    installed().remoteConfig = std::move(s);
}
void Services::setInAppReview(std::shared_ptr<InAppReview> s) {
    installed().inAppReview = std::move(s);
}
// Replaces only the stored settings. Services already installed are not rebuilt; the simulated
// ones are given theirs when useSimulated constructs them.
void Services::setSettings(ServiceSettings s) {
    installed().settings = std::move(s);
}

// Only empties the slots; slot() makes each null service when it is first asked for. The settings
// are left alone, so callers that want other ones must set them as well.
void Services::useNull() {
    Installed& i = installed();
    i.publisherAds.reset();
    i.levelAnalytics.reset();
    i.privacyForm.reset();
    i.crossPromotion.reset();
    i.adMediation.reset();
    i.eventAnalytics.reset();
    i.remoteConfig.reset();
    i.inAppReview.reset();
}

void Services::useSimulated(const ServiceSettings& settings) {
    useNull(); // the old ones go first: their timers and overlays end with them
    Installed& i = installed();
    // Stored before the services are built, so anything that reads Services::settings() during
    // their construction sees the new values.
    i.settings = settings;
    i.publisherAds = std::make_shared<SimulatedPublisherAds>(settings.publisherAds);
    i.levelAnalytics = std::make_shared<SimulatedLevelAnalytics>();
    i.privacyForm = std::make_shared<SimulatedPrivacyForm>(settings.privacy);
    i.crossPromotion = std::make_shared<SimulatedCrossPromotion>(settings.crossPromo);
    i.adMediation = std::make_shared<SimulatedAdMediation>(settings.mediation);
    i.eventAnalytics = std::make_shared<SimulatedEventAnalytics>();
    i.remoteConfig = std::make_shared<SimulatedRemoteConfig>(settings.remoteConfig);
    i.inAppReview = std::make_shared<SimulatedInAppReview>(settings.review);
}

// A mode given in the settings beats the headless flag. A headless run with no mode gets the null
// services, but a headless run whose settings say Simulated gets the simulated ones.
void Services::installForRun(bool headless) {
    ServiceSettings settings = ServiceSettings::load();
    const ServiceSettings::Mode mode = settings.mode.value_or(
        headless ? ServiceSettings::Mode::Null : ServiceSettings::Mode::Simulated);
    if (mode == ServiceSettings::Mode::Simulated) {
        useSimulated(settings);
        engine::Log::info("services: simulated stand-ins");
    } else {
        useNull();
        // useNull does not touch the settings, so the loaded ones are stored here and stay
        // readable through settings(). The simulated branch needs no such call because
        // useSimulated stores them itself.
        setSettings(settings);
        engine::Log::info("services: null stand-ins");
    }
}

// The services go before the clock because their destructors may still use it, as AdInventory does
// to cancel its pending timer.
void Services::reset() {
    useNull();
    installed().settings = ServiceSettings();
    ServiceClock::reset();
}

} // namespace sdk

namespace {
// Hooks the reset into the engine's static-state handling, so installed services do not carry over
// from one reset to the next.
const engine::StaticState::Registration registration{
    "sdk::Services", engine::StaticState::Stage::Platform, [] { sdk::Services::reset(); }};
} // namespace
