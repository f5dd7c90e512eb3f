// The advertising facade and the scenes' banner start.
#include "game/services/Advertisement.h"

#include "engine/core/StaticState.h"
#include "game/core/Game.h"
#include "game/services/BravikImpl.h"

namespace {
// The one owner of the facade. As a function-local static it is built on first use, so it does not
// depend on the order in which source files initialize their globals.
std::unique_ptr<Advertisement>& facade() {
    static std::unique_ptr<Advertisement> f;
    return f;
}
} // namespace

void Advertisement::init() {
    if (facade())
        return;
    facade() = std::make_unique<Advertisement>(std::make_unique<BravikImpl>());
    // The facade is stored before its backend starts, so Impl() already answers if the backend
    // looks it up during init().
    facade()->Ad().init();
}

Advertisement* Advertisement::Impl() {
    return facade().get();
}

void Advertisement::initWith(std::unique_ptr<AdInterface> backend) {
    // A null backend clears the facade, which lets a later init() create the regular one.
    facade() = backend ? std::make_unique<Advertisement>(std::move(backend)) : nullptr;
    if (facade())
        facade()->Ad().init();
}

void Advertisement::resetForTests() {
    facade().reset();
}

engine::Task Advertisement::bannerSequence() {
    // The facade may go (tests) while this waits, so it is looked up again after each wait.
    auto initialized =
        engine::waitWhile([] { return Impl() && Impl()->Ad().isInitialized() == InitState::None; });
    // Without a facade the condition is false, so the wait ends and the null check below stops the
    // sequence.
    co_await initialized;
    Advertisement* ads = Impl();
    if (!ads)
        co_return;
    if (ads->Ad().isInitialized() == InitState::JustInitialized)
        ads->Ad().postInit();
    ads->Ad().checkCache();
    if (!Game::NoAds)
        ads->Ad().showBanner();
}

namespace {
const engine::StaticState::Registration registration{
    "Advertisement", engine::StaticState::Stage::Owners, [] { Advertisement::resetForTests(); }};
} // namespace
