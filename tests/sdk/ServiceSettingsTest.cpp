// services.xml: every setting read, bad values logged and defaulted, secrets never logged.
#include "SdkFixture.h"

using sdk::ServiceSettings;

TEST(ServiceSettingsFill, ParsesAndCounts) {
    struct Case {
        const char* text;
        bool valid;
        std::vector<bool> attempts; // attempts 1..n filled?
    };
    // Case and surrounding spaces do not matter, and a bare number n means the same as "every n".
    // For "every 3", attempts 1 and 2 find nothing, 3 is filled, and the pattern repeats so that 6
    // is filled too. Zero, a missing number and an unknown word are rejected.
    for (const Case& c : {
             Case{"always", true, {true, true, true}},
             Case{" Never ", true, {false, false, false}},
             Case{"every 3", true, {false, false, true, false, false, true}},
             Case{"2", true, {false, true, false, true}},
             Case{"1", true, {true, true}},
             Case{"0", false, {}},
             Case{"every", false, {}},
             Case{"sometimes", false, {}},
         }) {
        auto fill = ServiceSettings::Fill::parse(c.text);
        ASSERT_EQ(fill.has_value(), c.valid) << c.text;
        // Attempts are numbered from 1, so index 0 of the list checks filled(1). The test on fill
        // keeps rejected texts from being dereferenced.
        for (size_t i = 0; fill && i < c.attempts.size(); ++i)
            EXPECT_EQ(fill->filled(static_cast<int>(i) + 1), c.attempts[i])
                << c.text << " #" << i + 1;
    }
}

TEST_F(SdkTest, SettingsFileIsReadWhole) {
    putFile("services.xml", R"(<services mode="null">
  <publisher_ads interstitial_fill="never" rewarded_fill="every 2" banner_fill="always"
                 reload_ms="1500" interstitial_ms="100" rewarded_ms="200" auto_close="yes" />
  <cross_promo interstitial="false" interstitial_fill="always" square_fill="never" fetch_ms="40" />
  <privacy country_has_policy="false" policy_text="Short policy." />
  <mediation rewarded_ad_unit="ABCDEF0123456789" initialized_after_ms="250" rewarded_ready_after_ms="300" />
  <event_analytics api_key="ffffffffffffffffffffffffffffffff" />
  <remote_config ready_after_ms="900" />
  <review request_ms="20" />
</services>)");
    ServiceSettings s = ServiceSettings::load();
    // The mode is optional, and this assertion stops the test before an empty one is dereferenced.
    ASSERT_TRUE(s.mode.has_value());
    EXPECT_EQ(*s.mode, ServiceSettings::Mode::Null);
    EXPECT_EQ(s.publisherAds.interstitialFill.text(), "never");
    EXPECT_EQ(s.publisherAds.rewardedFill.text(), "every 2");
    EXPECT_EQ(s.publisherAds.reloadMs, 1500);
    EXPECT_EQ(s.publisherAds.interstitialMs, 100);
    EXPECT_EQ(s.publisherAds.rewardedMs, 200);
    // Flags accept more than one spelling: "yes" is read as true here, and "false" as false for
    // the cross promotion.
    EXPECT_TRUE(s.publisherAds.autoClose);
    EXPECT_FALSE(s.crossPromo.interstitial);
    EXPECT_EQ(s.crossPromo.interstitialFill.text(), "always");
    EXPECT_EQ(s.crossPromo.fetchMs, 40);
    EXPECT_FALSE(s.privacy.countryHasPolicy);
    EXPECT_EQ(s.privacy.policyText, "Short policy.");
    EXPECT_EQ(s.mediation.rewardedAdUnit, "ABCDEF0123456789");
    EXPECT_EQ(s.mediation.initializedAfterMs, 250);
    EXPECT_EQ(s.mediation.rewardedReadyAfterMs, 300);
    EXPECT_EQ(s.eventAnalytics.apiKey, "ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(s.remoteConfig.readyAfterMs, 900);
    EXPECT_EQ(s.review.requestMs, 20);
}

TEST_F(SdkTest, BadSettingsKeepTheirDefaultsAndNoSecretIsLogged) {
    // Expected values come from a fresh object rather than from literals, so the test still holds
    // when a default number changes.
    const ServiceSettings defaults;
    // No key or ad unit is built in: they come from the file or stay empty.
    EXPECT_TRUE(defaults.mediation.rewardedAdUnit.empty());
    EXPECT_TRUE(defaults.eventAnalytics.apiKey.empty());
    putFile("services.xml", R"(<services mode="turbo">
  <publisher_ads reload_ms="-5" interstitial_ms="soon" auto_close="maybe" rewarded_fill="often" />
  <mediation rewarded_ad_unit="not-hex-at-all!!" initialized_after_ms="99999999999" />
  <event_analytics api_key="my-very-secret-key" />
</services>)");
    // The capture has to be in place before load(), because the complaints are written while the
    // file is being read.
    engine::LogCapture log;
    ServiceSettings s = ServiceSettings::load();
    // An unknown mode leaves the optional empty instead of picking a mode, so the caller can still
    // tell that the file made no usable choice.
    EXPECT_FALSE(s.mode.has_value());
    EXPECT_EQ(s.publisherAds.reloadMs, defaults.publisherAds.reloadMs);
    EXPECT_EQ(s.publisherAds.interstitialMs, defaults.publisherAds.interstitialMs);
    EXPECT_FALSE(s.publisherAds.autoClose);
    EXPECT_EQ(s.publisherAds.rewardedFill.text(), "always");
    EXPECT_EQ(s.mediation.rewardedAdUnit, defaults.mediation.rewardedAdUnit);
    EXPECT_EQ(s.mediation.initializedAfterMs,
              defaults.mediation.initializedAfterMs); // too big to read
    EXPECT_EQ(s.eventAnalytics.apiKey, defaults.eventAnalytics.apiKey);
    // Each rejected setting must be named in the log, even where its value has to be withheld.
    for (const char* name : {"mode", "reload_ms", "interstitial_ms", "auto_close", "rewarded_fill",
                             "rewarded_ad_unit", "initialized_after_ms", "api_key"})
        EXPECT_TRUE(log.contains(name)) << name;
    EXPECT_FALSE(log.contains("my-very-secret-key"));
    // The text searched for leaves out the trailing exclamation marks, so a log line with a
    // shortened value would fail as well.
    EXPECT_FALSE(log.contains("not-hex-at-all"));
}

TEST_F(SdkTest, DamagedOrMissingSettingsFileGivesDefaults) {
    const ServiceSettings defaults;
    // The three texts are XML cut short, sound XML with the wrong root element, and an empty file.
    // The capture is made inside the loop, so each text has to produce its own message.
    for (const char* text : {"<services", "<other />", ""}) {
        putFile("services.xml", text);
        engine::LogCapture log;
        ServiceSettings s = ServiceSettings::load();
        EXPECT_EQ(s.publisherAds.reloadMs, defaults.publisherAds.reloadMs) << text;
        EXPECT_TRUE(log.contains("defaults apply")) << text;
    }
    // With no file at all, load() must still return usable settings; no message is required in
    // this case.
    mDisk.remove("/data/services.xml");
    EXPECT_EQ(ServiceSettings::load().publisherAds.interstitialFill.text(), "always");
}

TEST_F(SdkTest, RunInstallsWhatTheFileOrThePlatformAsks) {
    sdk::Services::installForRun(true);
    // There is no services.xml yet, so the mode stays empty and the argument alone decides what is
    // installed.
    EXPECT_EQ(sdk::Services::settings().mode, std::nullopt);
    engine::LogCapture log;
    sdk::Services::installForRun(false);
    EXPECT_TRUE(log.contains("services: simulated stand-ins"));
    putFile("services.xml", R"(<services mode="null" />)");
    // The argument is the same as in the call before, yet the result changes: the file is read
    // again at each install and its mode takes precedence.
    sdk::Services::installForRun(false);
    EXPECT_TRUE(log.contains("services: null stand-ins"));
}
