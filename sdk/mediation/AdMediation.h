// The ad-mediation service: it initializes itself and tells subscribers when it is done,
// loads the rewarded ad unit on request and reports whether it is ready, and has a debugger
// screen for developers.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace sdk {

class AdMediation {
  public:
    using Initialized = std::function<void(const std::string& configuration)>;

    virtual ~AdMediation() = default;

    virtual void setVerboseLogging(bool enabled) = 0;
    // The handler runs once initialization is reported; a subscriber that comes later is told
    // on the next frame. The subscription ends with the connection.
    [[nodiscard]] virtual engine::Connection subscribeInitialized(Initialized handler) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isRewardedAdReady(const std::string& adUnit) = 0;
    virtual void loadRewardedAd(const std::string& adUnit) = 0;
    virtual void showMediationDebugger() = 0;
};

} // namespace sdk
