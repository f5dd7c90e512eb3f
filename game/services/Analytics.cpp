// The analytics facade: log lines and fan-out to the backends.
#include "game/services/Analytics.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/core/Game.h"
#include "game/services/BravikAnalyticsImpl.h"
#include "game/services/ProductAnalyticsImpl.h"

#include <algorithm>
#include <cctype>

using engine::Log;
using engine::logLine;
using std::string;

namespace {

// Owns the one facade. It is empty until initWith() stores one and again after resetForTests(), so
// code that reads it has to handle null.
std::unique_ptr<Analytics>& facade() {
    static std::unique_ptr<Analytics> f;
    return f;
}

// Calls every backend in the order of the list. Without a facade it does nothing, which is why an
// event sent before initAnalytics() is logged but goes nowhere and is not queued. The calls run
// before this returns, so the event methods can let their lambdas capture arguments by reference.
template <class Call> void each(Call call) {
    if (Analytics* a = facade().get())
        for (auto& backend : a->backends())
            call(*backend);
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// Backends ignore what their service does not want.
void Analytics::AnalyticsInterface::easyEvent(const string&, const string&, const string&) {}
void Analytics::AnalyticsInterface::customEvent(const string&, const sdk::Properties&) {}
void Analytics::AnalyticsInterface::adStarted(const string&, const string&, const string&,
                                              const string&, bool) {}
void Analytics::AnalyticsInterface::adComplete(const string&, const string&, const string&,
                                               const string&, bool) {}
void Analytics::AnalyticsInterface::adFailed(const string&, const string&, const string&,
                                             const string&, bool, const string&) {}
void Analytics::AnalyticsInterface::adClicked(const string&, const string&, const string&,
                                              const string&) {}
void Analytics::AnalyticsInterface::bannerShown(const string&, const string&, const string&) {}
void Analytics::AnalyticsInterface::bannerFailed(const string&, const string&, const string&,
                                                 const string&) {}
void Analytics::AnalyticsInterface::levelOpened(const string&, const string&, const string&, bool) {
}
void Analytics::AnalyticsInterface::levelStarted(const string&, const string&, const string&) {}
void Analytics::AnalyticsInterface::levelComplete(const string&, const string&, const string&, int,
                                                  bool) {}
void Analytics::AnalyticsInterface::levelFinished(const string&, const string&, const string&,
                                                  int) {}
void Analytics::AnalyticsInterface::levelChurn(const string&) {}
void Analytics::AnalyticsInterface::pictureBought(const string&, const string&, const string&,
                                                  const string&, const string&) {}
void Analytics::AnalyticsInterface::frameBought(const string&, const string&, const string&,
                                                const string&, const string&, const string&) {}
void Analytics::AnalyticsInterface::collectionUnlocked(const string&, int, int, int) {}

// The guard sits here and not in initWith(), so repeated calls keep the running backends. The
// order of the list is the order in which each event reaches them.
void Analytics::initAnalytics() {
    if (facade())
        return;
    std::vector<std::unique_ptr<AnalyticsInterface>> backends;
    backends.push_back(std::make_unique<ProductAnalyticsImpl>());
    backends.push_back(std::make_unique<BravikAnalyticsImpl>());
    initWith(std::move(backends));
}

// Replaces any existing facade, destroying the old one and its backends, and then initializes the
// new backends in list order.
void Analytics::initWith(std::vector<std::unique_ptr<AnalyticsInterface>> backends) {
    auto a = std::make_unique<Analytics>();
    // The device values are read once and stay fixed for the life of this facade.
    a->mCustomData = {{"deviceid", engine::Device::uniqueIdentifier()},
                      {"os", engine::Device::operatingSystemFamilyName()}};
    a->mBackends = std::move(backends);
    // Stored before the backends start, so a backend that calls Instance() or CustomData() from
    // its init() finds this facade with its data filled in. An event sent from there would also
    // reach backends further down the list that are not initialized yet.
    facade() = std::move(a);
    for (auto& backend : facade()->mBackends)
        backend->init();
}

// After this, events only reach the log, CustomData() is empty and initAnalytics() can build a new
// facade.
void Analytics::resetForTests() {
    facade().reset();
}

Analytics* Analytics::Instance() {
    return facade().get();
}

// Without a facade this returns a shared empty set, so callers need no null check. Otherwise the
// reference points into the facade and must not be kept across initWith() or resetForTests().
const sdk::Properties& Analytics::CustomData() {
    static const sdk::Properties none;
    return facade() ? facade()->mCustomData : none;
}

// For a current index of 4 this gives "5", while adLevelId() gives "4" for the same level. Mixing
// the two up would shift a report by one level.
std::string Analytics::levelId() {
    return std::to_string(Game::CurrentLevelIndex() + 1);
}
std::string Analytics::adLevelId() {
    return std::to_string(Game::CurrentLevelIndex());
}
std::string Analytics::museumId() {
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    return museum ? museum->MuseumId() : std::string();
}
std::string Analytics::collectionId() {
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    return collection ? collection->CollectionId() : std::string();
}

// Resumes at the end of the frame after the one it started in. Nothing here limits the report to
// one per session, so whoever starts the sequence has to do that.
engine::Task Analytics::sessionStartSequence() {
    co_await engine::endOfFrame();
    co_await engine::nextFrame();
    co_await engine::endOfFrame();
    // Reported before the launch mark is set, so a backend that reads Game::GameLaunched while
    // handling this still sees false on the first launch.
    sessionStarted();
    // The mark guards only the save, not the report: once it is set, later runs skip the write.
    if (!Game::GameLaunched) {
        Game::GameLaunched = true;
        Game::save();
    }
}

// The log line shows the event id alone; the parameter's key and value go only to the backends.
void Analytics::easyEvent(const string& eventId, const string& paramKey, const string& paramValue) {
    Log::info(logLine("Analytics event: ", eventId));
    each([&](AnalyticsInterface& b) { b.easyEvent(eventId, paramKey, paramValue); });
}

void Analytics::customEvent(const string& eventId, const sdk::Properties& data) {
    Log::info(logLine("Analytics custom_event: ", eventId));
    each([&](AnalyticsInterface& b) { b.customEvent(eventId, data); });
}

// Compares each backend's id with the product one and skips a match. It writes no log line itself.
void Analytics::customEventWithoutProduct(const string& eventId, const sdk::Properties& data) {
    // Both sides are lowercased, so ids that differ only in case, such as "Abc" and "abc", count
    // as the same backend.
    const std::string product = lower(ProductAnalyticsImpl::ID);
    each([&](AnalyticsInterface& b) {
        if (lower(b.getId()) != product)
            b.customEvent(eventId, data);
    });
}

void Analytics::sessionStarted() {
    Log::info("Analytics session_started");
    each([](AnalyticsInterface& b) { b.sessionStarted(); });
}

// The log shows only the level, so a rewarded video and an interstitial look alike there; the
// backends get the place and the rewarded flag.
void Analytics::adStarted(const string& place, const string& museumId, const string& collectionId,
                          const string& levelId, bool rewarded) {
    Log::info(logLine("Analytics ad_started: ", levelId));
    each([&](AnalyticsInterface& b) {
        b.adStarted(place, museumId, collectionId, levelId, rewarded);
    });
}

void Analytics::adComplete(const string& place, const string& museumId, const string& collectionId,
                           const string& levelId, bool rewarded) {
    Log::info(logLine("Analytics ad_complete: ", levelId));
    each([&](AnalyticsInterface& b) {
        b.adComplete(place, museumId, collectionId, levelId, rewarded);
    });
}

// Logs the reason in place of the level, unlike the other ad events.
void Analytics::adFailed(const string& place, const string& museumId, const string& collectionId,
                         const string& levelId, bool rewarded, const string& reason) {
    Log::info(logLine("Analytics ad_failed: ", reason));
    each([&](AnalyticsInterface& b) {
        b.adFailed(place, museumId, collectionId, levelId, rewarded, reason);
    });
}

void Analytics::adClicked(const string& place, const string& museumId, const string& collectionId,
                          const string& levelId) {
    Log::info(logLine("Analytics ad_clicked: ", levelId));
    each([&](AnalyticsInterface& b) { b.adClicked(place, museumId, collectionId, levelId); });
}

void Analytics::bannerShown(const string& museumId, const string& collectionId,
                            const string& levelId) {
    Log::info(logLine("Analytics banner_shown: ", levelId));
    each([&](AnalyticsInterface& b) { b.bannerShown(museumId, collectionId, levelId); });
}

void Analytics::bannerFailed(const string& museumId, const string& collectionId,
                             const string& levelId, const string& reason) {
    Log::info(logLine("Analytics banner_failed: ", reason));
    each([&](AnalyticsInterface& b) { b.bannerFailed(museumId, collectionId, levelId, reason); });
}

// A replay logs the same line as a first opening; only the backends can tell them apart by the
// flag.
void Analytics::levelOpened(const string& museumId, const string& collectionId,
                            const string& levelId, bool replay) {
    Log::info(logLine("Analytics level_opened: ", levelId));
    each([&](AnalyticsInterface& b) { b.levelOpened(museumId, collectionId, levelId, replay); });
}

void Analytics::levelStarted(const string& museumId, const string& collectionId,
                             const string& levelId) {
    Log::info(logLine("Analytics level_started: ", levelId));
    each([&](AnalyticsInterface& b) { b.levelStarted(museumId, collectionId, levelId); });
}

// Score and skip go only to the backends, so a skipped level looks like a played one in the log.
// This does not send levelFinished(); the caller reports each event separately.
void Analytics::levelComplete(const string& museumId, const string& collectionId,
                              const string& levelId, int score, bool skip) {
    Log::info(logLine("Analytics level_complete: ", levelId));
    each([&](AnalyticsInterface& b) {
        b.levelComplete(museumId, collectionId, levelId, score, skip);
    });
}

void Analytics::levelFinished(const string& museumId, const string& collectionId,
                              const string& levelId, int score) {
    Log::info(logLine("Analytics level_finished: ", levelId));
    each([&](AnalyticsInterface& b) { b.levelFinished(museumId, collectionId, levelId, score); });
}

void Analytics::levelChurn(const string& label) {
    Log::info(logLine("Analytics churn: ", label));
    each([&](AnalyticsInterface& b) { b.levelChurn(label); });
}

// The cost is text and is passed on as given, without parsing or a check.
void Analytics::pictureBought(const string& museumId, const string& collectionId,
                              const string& levelId, const string& pictureId,
                              const string& costValue) {
    Log::info(logLine("Analytics picture_bought: ", pictureId));
    each([&](AnalyticsInterface& b) {
        b.pictureBought(museumId, collectionId, levelId, pictureId, costValue);
    });
}

// The frame comes before the picture here. All the arguments are strings, so swapping two of them
// still compiles and would only show up as wrong data in the reports.
void Analytics::frameBought(const string& museumId, const string& collectionId,
                            const string& levelId, const string& frameId, const string& pictureId,
                            const string& costValue) {
    Log::info(logLine("Analytics frame_bought: ", frameId));
    each([&](AnalyticsInterface& b) {
        b.frameBought(museumId, collectionId, levelId, frameId, pictureId, costValue);
    });
}

void Analytics::collectionUnlocked(const string& museumId, int collectionIndex,
                                   int interstitialCount, int rewardedCount) {
    Log::info(logLine("Analytics collection_unlocked: ", collectionIndex));
    each([&](AnalyticsInterface& b) {
        b.collectionUnlocked(museumId, collectionIndex, interstitialCount, rewardedCount);
    });
}

// The number is sent as given, so 7 becomes {"level", "7"}; there is no shift by one as in
// levelId(), and the caller chooses how to count.
void Analytics::tappedToContinue(int levelId) {
    customEventWithoutProduct(EVENT_TAPPED_TO_CONTINUE, {{"level", std::to_string(levelId)}});
}

// Showing the popup is kept from the product backend, whereas the player's answer, sent by the two
// methods below, goes to every backend.
void Analytics::gdprShown() {
    customEventWithoutProduct(EVENT_ADS_POPUP_SHOWN, {});
}

// Goes through each() directly and not customEvent(), so no log line is written for the answer.
void Analytics::gdprAgree() {
    each([](AnalyticsInterface& b) { b.customEvent(EVENT_ADS_POPUP_AGREE, {}); });
}

void Analytics::gdprDisagree() {
    each([](AnalyticsInterface& b) { b.customEvent(EVENT_ADS_POPUP_DISAGREE, {}); });
}

namespace {
// Hooks the facade into the engine's static-state reset, so that backends and custom data do not
// carry over past it.
const engine::StaticState::Registration registration{
    "Analytics", engine::StaticState::Stage::Owners, [] { Analytics::resetForTests(); }};
} // namespace
