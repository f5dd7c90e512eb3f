// The rating request goes to whichever review object registered itself.
#include "game/core/PlatformHelper.h"

#include "engine/core/StaticState.h"

// Keeps two developer switches and one rating callback, and registers a reset that returns all
// three to their defaults.
bool PlatformHelper::FakeMobile = false;
bool PlatformHelper::FakeIPhoneXFrame = false;

namespace {
// The function-local static is built on first use, so a handler can be set even during another
// file's static initialisation.
std::function<void()>& rateRequestHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void PlatformHelper::showSystemRateRequest() {
    if (rateRequestHandler())
        rateRequestHandler()();
}

// A new handler replaces the previous one; an empty one makes showSystemRateRequest do nothing.
void PlatformHelper::setRateRequestHandler(std::function<void()> handler) {
    rateRequestHandler() = std::move(handler);
}

namespace {
const engine::StaticState::Registration registration{"PlatformHelper",
                                                     engine::StaticState::Stage::Values, [] {
                                                         PlatformHelper::FakeMobile = false;
                                                         PlatformHelper::FakeIPhoneXFrame = false;
                                                         rateRequestHandler() = nullptr;
                                                     }};
} // namespace
