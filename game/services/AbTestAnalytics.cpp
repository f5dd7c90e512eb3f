// A/B group assignment and the switches it sets.
#include "game/services/AbTestAnalytics.h"

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/core/Game.h"
#include "sdk/Services.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <cctype>

using engine::Log;
using engine::logLine;

namespace {

// Puts the player into an A/B test group once per process and sets the game switch that the test
// controls. Init() starts a coroutine that waits for the remote config, then assignFromRemote()
// picks the group from a forced value, the stored assignment, the service or a local draw, and
// applyGroup() publishes it. The living instance and the started flag are function-local statics,
// so they outlast a single component.
engine::Ref<AbTestAnalytics>& instance() {
    static engine::Ref<AbTestAnalytics> r;
    return r;
}

bool& assignmentStarted() {
    static bool started = false;
    return started;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

AbTestAnalytics* AbTestAnalytics::Instance() {
    return instance().get();
}

void AbTestAnalytics::resetForTests() {
    instance().reset();
    assignmentStarted() = false;
}

void AbTestAnalytics::setGroupNames(std::string group0, std::string group1, std::string group2) {
    mAbTestGroup0Name = std::move(group0);
    mAbTestGroup1Name = std::move(group1);
    mAbTestGroup2Name = std::move(group2);
}

void AbTestAnalytics::onCreate() {
    AbTestAnalytics* living = instance().get();
    // The duplicate leaves before it can claim the instance reference.
    if (living && living != this) {
        // The bootstrap scene was loaded again: the first instance already does the work.
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance() = engine::Ref<AbTestAnalytics>(this);
    // Keeps the object through scene changes, so a waiting assignment is not cut off by one.
    engine::GameObject::dontDestroyOnLoad(&gameObject());
}

void AbTestAnalytics::onDestroy() {
    // A duplicate destroyed in onCreate() also comes through here and must not clear the first
    // instance's reference.
    if (instance().get() == this)
        instance().reset();
}

void AbTestAnalytics::Init() {
    if (!mEnableAbTest)
        return;
    if (assignmentStarted()) {
        Log::info("abtest: the assignment already ran in this process");
        return;
    }
    // Set before the sequence starts and not cleared on a timeout, so a failed wait is not retried
    // in this process.
    assignmentStarted() = true;
    mWaited = 0.0f;
    mSequence = startSequence(assignment());
}

engine::Task AbTestAnalytics::assignment() {
    // The service is looked up on every frame: it may be replaced while this waits.
    auto ready = [] { return sdk::Services::remoteConfig().isReady(); };
    while (!ready()) {
        co_await engine::nextFrame();
        // Checked again right after the frame, so a service that became ready in it wins over the
        // timeout.
        if (ready())
            break;
        // Unscaled time, so a paused or slowed game still reaches the timeout.
        mWaited += engine::Time::unscaledDeltaTime();
        if (mWaited > mRemoteConfigTimeout) {
            Log::info(logLine("abtest: remote config not ready after ", mRemoteConfigTimeout,
                              " s; no group this run"));
            co_return;
        }
    }
    assignFromRemote();
}

bool AbTestAnalytics::assignFromRemote() {
    const sdk::RemoteConfig& remote = sdk::Services::remoteConfig();
    Log::info("abtest: remote config ready");
    const std::string value = remote.getString(KEY_ABTEST, "false");
    Log::info(logLine("abtest value = ", value));
    // Trimmed and lowercased first, so " True " switches the test on; a missing key falls back to
    // "false".
    if (lower(std::string(engine::trimSpace(value))) != "true")
        return false;
    const std::string forced =
        std::string(engine::trimSpace(remote.getString(KEY_FORCED_GROUP, "")));
    // No assignment is stored yet, so the test named in the scene is used and a group is drawn for
    // it.
    if (Game::AbTestGroup == "Default" || Game::AbTest.empty()) {
        if (mAbTestName.empty()) {
            Log::warning("abtest: no test is named in the scene; no group this run");
            return false;
        }
        groupFromService(forced);
        return true;
    }
    // A stored assignment keeps its own test name, even if the scene now names another; only a
    // forced group overrides the stored one.
    mAbTestName = Game::AbTest;
    applyGroup(!forced.empty() ? forced : Game::AbTestGroup);
    return true;
}

void AbTestAnalytics::groupFromService(const std::string& forced) {
    const sdk::RemoteConfig& remote = sdk::Services::remoteConfig();
    Log::info("REMOTE CONFIGS UPDATE");
    // The test's name is itself the remote config key that holds the group.
    const std::string group = !forced.empty() ? forced : remote.getString(mAbTestName, "");
    Log::info(logLine(group, ": value ::: REMOTE CONFIGS :_", remote.configText(),
                      "_::: REMOTE CONFIGS", remote.abTestId(), ":: ID ::", remote.variantId(),
                      ":: VariantID"));
    // An empty answer means the service has no group for this test, so the device draws its own.
    if (group.empty())
        applyGroup(drawLocally(engine::Device::uniqueIdentifier()));
    else
        applyGroup(group);
}

std::string AbTestAnalytics::drawLocally(const std::string& deviceId) const {
    Log::info("GenAbGroupLocal");
    if (deviceId.empty()) {
        // Nothing to draw from: every such device lands in the first group.
        Log::warning("abtest: the device identifier is empty; the first group is used");
        return mAbTestGroup0Name;
    }
    // Through unsigned char, so the value is not negative and the remainder is 0, 1 or 2.
    const int c = static_cast<unsigned char>(deviceId.front());
    Log::info(logLine(c, " : ", deviceId, " : dev uniq id ", c % 2));
    // The same identifier gives the same group each time: "a" is 97, remainder 1, the second
    // group; "0" is 48, remainder 0, the first.
    switch (c % 3) {
    case 2:
        return mAbTestGroup2Name;
    case 1:
        return mAbTestGroup1Name;
    default:
        return mAbTestGroup0Name;
    }
}

void AbTestAnalytics::applyGroup(const std::string& group) {
    Log::info(logLine(group, " : SetAbGroupValues"));
    sdk::Services::remoteConfig().setCustomDimension1(mAbTestName + "=" + group);
    Game::AbTest = mAbTestName;
    Game::AbTestGroup = group;
    sdk::Services::eventAnalytics().setUserPropertyOnce(mAbTestName, group);
    // Runs last, so the group and the switch are both set before the save.
    if (applySwitch(mAbTestName, group))
        Game::save();
}

// Returns whether the test name is known. The first three switches turn on only for "on", while
// "paywindow" is off only for "0".
bool AbTestAnalytics::applySwitch(const std::string& testName, const std::string& group) {
    if (testName == "noboss")
        Game::NoBoss = group == "on";
    else if (testName == "agressiveads")
        Game::AgressiveAds = group == "on";
    else if (testName == "shopfocus")
        Game::FocusShop = group == "on";
    else if (testName == "paywindow")
        Game::RichWindow = group == "0" ? Game::RichWindowMode::Off : Game::RichWindowMode::On;
    else
        return false;
    return true;
}

namespace {
// Registers the reset, since the two statics would otherwise keep their values until the process
// ends.
const engine::StaticState::Registration registration{"AbTestAnalytics",
                                                     engine::StaticState::Stage::Owners,
                                                     [] { AbTestAnalytics::resetForTests(); }};
} // namespace
