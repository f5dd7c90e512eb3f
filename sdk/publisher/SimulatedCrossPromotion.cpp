// The simulated cross-promotion.
#include "sdk/publisher/SimulatedCrossPromotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/core/DialogOverlayScript.h"
#include "sdk/core/OverlayCanvas.h"

using engine::Log;
using engine::logLine;

namespace sdk {

SimulatedCrossPromotion::SimulatedCrossPromotion(const ServiceSettings::CrossPromo& settings)
    : mSettings(settings), mAlive(std::make_shared<bool>(true)) {}

SimulatedCrossPromotion::~SimulatedCrossPromotion() {
    *mAlive = false;
    if (mFetchTimer)
        ServiceClock::cancel(mFetchTimer);
    if (engine::GameObject* square = mSquare.get())
        engine::GameObject::destroy(square);
}

void SimulatedCrossPromotion::showInterstitial() {
    if (!mSettings.interstitial) {
        Log::info("cross-promo: no interstitial");
        return;
    }
    if (DialogOverlayScript::find(INTERSTITIAL_NAME))
        return;
    DialogOverlayScript::Desc desc;
    desc.name = INTERSTITIAL_NAME;
    desc.title = "More games";
    desc.body = "Other puzzle games from the same studio would be shown here.";
    desc.buttons = {"Close"};
    desc.fullScreen = true;
    DialogOverlayScript::open(desc, [](int) { Log::info("cross-promo: interstitial closed"); });
    Log::info("cross-promo: interstitial shown");
}

void SimulatedCrossPromotion::requestSquare() {
    if (mFetched || mFetching)
        return;
    mRequests += 1;
    if (!mSettings.squareFill.filled(mRequests)) {
        Log::info(
            logLine("cross-promo: no square to fetch (fill ", mSettings.squareFill.text(), ")"));
        return;
    }
    mFetching = true;
    std::weak_ptr<bool> alive = mAlive;
    mFetchTimer =
        ServiceClock::after(static_cast<float>(mSettings.fetchMs) / 1000.0f, [this, alive] {
            if (alive.expired())
                return;
            mFetchTimer = 0;
            mFetching = false;
            mFetched = true;
            Log::info("cross-promo: square fetched");
        });
}

bool SimulatedCrossPromotion::squareShown() const {
    return mSquare.get() != nullptr;
}

void SimulatedCrossPromotion::showSquare(const engine::Rect& screenRect) {
    if (!mFetched) {
        Log::info("cross-promo: no square fetched; nothing shown");
        return;
    }
    if (!(screenRect.width > 0.0f && screenRect.height > 0.0f)) {
        Log::warning(logLine("cross-promo: square rectangle ", screenRect.width, "x",
                             screenRect.height, " is empty; nothing shown"));
        return;
    }
    hideSquare();
    mFetched = false;
    const engine::Rect r = OverlayCanvas::screenToCanvas(screenRect);
    engine::GameObject* square = OverlayCanvas::rect(OverlayCanvas::root(), SQUARE_NAME, {0, 0},
                                                     r.center(), {r.width, r.height});
    square->addComponent<engine::Image>().setColor(engine::Color(0.95f, 0.78f, 0.3f, 1.0f));
    engine::Text* text =
        OverlayCanvas::label(square, "text", "More games", 22.0f, {0.5f, 0.5f}, {0, 0}, {0, 0});
    text->setColor(engine::Color(0.2f, 0.12f, 0.05f, 1.0f));
    mSquare = engine::Ref<engine::GameObject>(square);
    Log::info("cross-promo: square shown");
}

void SimulatedCrossPromotion::hideSquare() {
    if (engine::GameObject* square = mSquare.get()) {
        engine::GameObject::destroy(square);
        Log::info("cross-promo: square hidden");
    }
    mSquare.reset();
}

} // namespace sdk
