// Puts this installation into one group of one A/B test and turns the group into a switch of
// the game. It lives on a bootstrap scene object that survives scene loads; only the first
// instance lives. The assignment waits for the remote configuration one frame at a time, up to
// a timeout, takes the group from the service (or a forced one, or draws it locally from the
// device identifier), remembers test and group in the save file and applies the switch. Once a
// test is remembered it stays; only "forced_group" can change the group later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

#include <string>

class AbTestAnalytics : public engine::Component {
  public:
    const char* typeName() const override { return "AbTestAnalytics"; }

    // The living instance, or nullptr.
    static AbTestAnalytics* Instance();

    // Starts the assignment sequence when A/B tests are enabled (once per process).
    void Init();
    bool assignmentRunning() const { return mSequence.running(); }

    bool enableAbTest() const { return mEnableAbTest; }
    void setEnableAbTest(bool enabled) { mEnableAbTest = enabled; }
    const std::string& abTestName() const { return mAbTestName; }
    void setAbTestName(std::string name) { mAbTestName = std::move(name); }
    void setGroupNames(std::string group0, std::string group1, std::string group2);
    float remoteConfigTimeout() const { return mRemoteConfigTimeout; }
    void setRemoteConfigTimeout(float seconds) { mRemoteConfigTimeout = seconds; }

    // The steps once the remote configuration is ready; false when the assignment stopped
    // without a group.
    bool assignFromRemote();
    // The fallback group from the device identifier's first character.
    std::string drawLocally(const std::string& deviceId) const;
    void applyGroup(const std::string& group);
    // Sets the switch of a known test from its group; false for any other test.
    static bool applySwitch(const std::string& testName, const std::string& group);

    void onCreate() override;
    void onDestroy() override;

    // Forgets the instance and that the assignment ran (tests).
    static void resetForTests();

    static constexpr const char* KEY_ABTEST = "abtest";
    static constexpr const char* KEY_FORCED_GROUP = "forced_group";

  private:
    // The bootstrap scene sets the test's name, groups and timeout.
    friend void registerServicesComponents();

    engine::Task assignment();
    void groupFromService(const std::string& forced);

    bool mEnableAbTest = true;
    std::string mAbTestName;
    std::string mAbTestGroup0Name = "0";
    std::string mAbTestGroup1Name = "1";
    std::string mAbTestGroup2Name = "2";
    float mRemoteConfigTimeout = 0.7f;
    float mWaited = 0.0f;
    engine::SequenceHandle mSequence;
};
