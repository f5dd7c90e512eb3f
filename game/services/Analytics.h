// The game's one door to analytics. Every call writes its "Analytics ..." log line and goes to
// each backend, which passes on what its service wants and ignores the rest. Nothing in the
// game waits on analytics or depends on it; before initAnalytics() the calls still log.
#pragma once

#include "engine/core/Sequence.h"

#include "sdk/core/Properties.h"

#include <memory>
#include <string>
#include <vector>

class Analytics {
  public:
    // One backend per outside service. Operations a backend does not override do nothing.
    class AnalyticsInterface {
      public:
        virtual ~AnalyticsInterface() = default;
        virtual std::string getId() = 0;
        virtual void init() {}
        virtual void easyEvent(const std::string& eventId, const std::string& paramKey,
                               const std::string& paramValue);
        virtual void customEvent(const std::string& eventId, const sdk::Properties& data);
        virtual void sessionStarted() {}
        virtual void adStarted(const std::string& place, const std::string& museumId,
                               const std::string& collectionId, const std::string& levelId,
                               bool rewarded);
        virtual void adComplete(const std::string& place, const std::string& museumId,
                                const std::string& collectionId, const std::string& levelId,
                                bool rewarded);
        virtual void adFailed(const std::string& place, const std::string& museumId,
                              const std::string& collectionId, const std::string& levelId,
                              bool rewarded, const std::string& reason);
        virtual void adClicked(const std::string& place, const std::string& museumId,
                               const std::string& collectionId, const std::string& levelId);
        virtual void bannerShown(const std::string& museumId, const std::string& collectionId,
                                 const std::string& levelId);
        virtual void bannerFailed(const std::string& museumId, const std::string& collectionId,
                                  const std::string& levelId, const std::string& reason);
        virtual void levelOpened(const std::string& museumId, const std::string& collectionId,
                                 const std::string& levelId, bool replay);
        virtual void levelStarted(const std::string& museumId, const std::string& collectionId,
                                  const std::string& levelId);
        virtual void levelComplete(const std::string& museumId, const std::string& collectionId,
                                   const std::string& levelId, int score, bool skip);
        virtual void levelFinished(const std::string& museumId, const std::string& collectionId,
                                   const std::string& levelId, int score);
        virtual void levelChurn(const std::string& churn);
        virtual void pictureBought(const std::string& museumId, const std::string& collectionId,
                                   const std::string& levelId, const std::string& pictureId,
                                   const std::string& costValue);
        virtual void frameBought(const std::string& museumId, const std::string& collectionId,
                                 const std::string& levelId, const std::string& frameId,
                                 const std::string& pictureId, const std::string& costValue);
        virtual void collectionUnlocked(const std::string& museumId, int collectionIndex,
                                        int interstitialCount, int rewardedCount);
    };

    // Creates the facade once (custom data, then the backends in order) and initializes each
    // backend; later calls do nothing.
    static void initAnalytics();
    static Analytics* Instance();
    // Sent with every event of the event-analytics service: "deviceid" and "os".
    static const sdk::Properties& CustomData();

    static void easyEvent(const std::string& eventId, const std::string& paramKey,
                          const std::string& paramValue);
    static void customEvent(const std::string& eventId, const sdk::Properties& data);
    static void sessionStarted();
    static void adStarted(const std::string& place, const std::string& museumId,
                          const std::string& collectionId, const std::string& levelId,
                          bool rewarded);
    static void adComplete(const std::string& place, const std::string& museumId,
                           const std::string& collectionId, const std::string& levelId,
                           bool rewarded);
    static void adFailed(const std::string& place, const std::string& museumId,
                         const std::string& collectionId, const std::string& levelId, bool rewarded,
                         const std::string& reason);
    static void adClicked(const std::string& place, const std::string& museumId,
                          const std::string& collectionId, const std::string& levelId);
    static void bannerShown(const std::string& museumId, const std::string& collectionId,
                            const std::string& levelId);
    static void bannerFailed(const std::string& museumId, const std::string& collectionId,
                             const std::string& levelId, const std::string& reason);
    static void levelOpened(const std::string& museumId, const std::string& collectionId,
                            const std::string& levelId, bool replay);
    static void levelStarted(const std::string& museumId, const std::string& collectionId,
                             const std::string& levelId);
    static void levelComplete(const std::string& museumId, const std::string& collectionId,
                              const std::string& levelId, int score, bool skip);
    static void levelFinished(const std::string& museumId, const std::string& collectionId,
                              const std::string& levelId, int score);
    static void levelChurn(const std::string& label);
    static void pictureBought(const std::string& museumId, const std::string& collectionId,
                              const std::string& levelId, const std::string& pictureId,
                              const std::string& costValue);
    static void frameBought(const std::string& museumId, const std::string& collectionId,
                            const std::string& levelId, const std::string& frameId,
                            const std::string& pictureId, const std::string& costValue);
    static void collectionUnlocked(const std::string& museumId, int collectionIndex,
                                   int interstitialCount, int rewardedCount);
    static void tappedToContinue(int levelId);
    static void gdprShown();
    static void gdprAgree();
    static void gdprDisagree();

    // The level identifiers of the events: level events count from 1, ad events from 0.
    static std::string levelId();
    static std::string adLevelId();
    // The current museum's and collection's identifiers; empty when there is none.
    static std::string museumId();
    static std::string collectionId();

    // The first gallery or level scene of a session reports it and saves the one-time launch
    // mark. Started by that scene's controller, so it ends with the scene; it waits a frame
    // for the scene's own start-up to settle first.
    static engine::Task sessionStartSequence();

    const std::vector<std::unique_ptr<AnalyticsInterface>>& backends() const { return mBackends; }

    // Tests: a facade around other backends, or none.
    static void initWith(std::vector<std::unique_ptr<AnalyticsInterface>> backends);
    static void resetForTests();

    static constexpr const char* EVENT_ADS_POPUP_AGREE = "ads_popup_agree";
    static constexpr const char* EVENT_ADS_POPUP_DISAGREE = "ads_popup_disagree";
    static constexpr const char* EVENT_ADS_POPUP_SHOWN = "ads_popup_shown";
    static constexpr const char* EVENT_TAPPED_TO_CONTINUE = "tapped_to_continue";

  private:
    // Custom events for every backend but the event-analytics one.
    static void customEventWithoutProduct(const std::string& eventId, const sdk::Properties& data);

    sdk::Properties mCustomData;
    std::vector<std::unique_ptr<AnalyticsInterface>> mBackends;
};
