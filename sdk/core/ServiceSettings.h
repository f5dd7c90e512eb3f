// Settings of every stand-in, read from "services.xml" in the data folder. Without the file
// (or for any value that does not read) the defaults below apply: ads available, everything
// ready at once). Keys and ad unit identifiers are settings of the file only: without it they
// stay empty and the services run unkeyed. docs/services.md describes the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class ServiceSettings {
  public:
    enum class Mode { Simulated, Null };

    // Whether a load attempt of an ad finds one: always, never, or every n-th attempt.
    struct Fill {
        enum class Kind { Always, Never, Every };
        Kind kind = Kind::Always;
        int every = 1;

        bool filled(int attempt) const; // attempt counts from 1
        std::string text() const;
        // "always", "never", "every N" or "N" (N >= 1); none for anything else.
        static std::optional<Fill> parse(std::string_view text);
        static Fill always() { return {}; }
        static Fill never() { return Fill{Kind::Never, 1}; }
        static Fill everyNth(int n) { return Fill{Kind::Every, n < 1 ? 1 : n}; }
    };

    struct PublisherAds {
        Fill interstitialFill;
        Fill rewardedFill;
        Fill bannerFill;
        int reloadMs = 3000;       // after each show the ad reloads this long
        int interstitialMs = 3000; // countdown before the close button
        int rewardedMs = 5000;     // length of the video
        bool autoClose = false;    // close by itself when the countdown ends (headless runs)
    };
    struct CrossPromo {
        bool interstitial = true;
        // Which launches open on the start-up promotion (counted across launches).
        Fill interstitialFill = Fill::everyNth(3);
        Fill squareFill;
        int fetchMs = 0;
    };
    struct Privacy {
        bool countryHasPolicy = true;
        std::string policyText;
    };
    struct Mediation {
        std::string rewardedAdUnit;
        int initializedAfterMs = 0;
        int rewardedReadyAfterMs = 0;
    };
    struct EventAnalytics {
        std::string apiKey;
    };
    struct RemoteConfig {
        int readyAfterMs = 0;
    };
    struct Review {
        int requestMs = 0;
    };

    ServiceSettings();

    // The mode the file asks for, if it names one.
    std::optional<Mode> mode;
    PublisherAds publisherAds;
    CrossPromo crossPromo;
    Privacy privacy;
    Mediation mediation;
    EventAnalytics eventAnalytics;
    RemoteConfig remoteConfig;
    Review review;

    // Reads FILE_NAME from the data folder; defaults when it is absent. Never throws; every
    // value that does not read is logged and keeps its default.
    static ServiceSettings load();
    static ServiceSettings parse(std::string_view text, std::string_view source);

    static constexpr const char* FILE_NAME = "services.xml";
    // Longest delay a setting may ask for; longer values are clamped.
    static constexpr int MAX_DELAY_MS = 10 * 60 * 1000;
};

} // namespace sdk
