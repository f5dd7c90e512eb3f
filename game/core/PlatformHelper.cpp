// The rating request goes to whichever review object registered itself.
#include "game/core/PlatformHelper.h"

namespace {
std::function<void()>& rateRequestHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void PlatformHelper::showSystemRateRequest() {
    if (rateRequestHandler())
        rateRequestHandler()();
}

void PlatformHelper::setRateRequestHandler(std::function<void()> handler) {
    rateRequestHandler() = std::move(handler);
}
