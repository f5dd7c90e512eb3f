// The simulated cross-promotion.
#include "sdk/publisher/SimulatedCrossPromotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/io/Storage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/core/DialogOverlayScript.h"
#include "sdk/core/HouseContent.h"
#include "sdk/core/OverlayCanvas.h"

#include <charconv>
#include <optional>
#include <string>

using engine::Log;
using engine::logLine;

namespace sdk {

// Shows the game's own promotions in two forms. The interstitial opens at once if its fill setting
// accepts the current launch number, which is kept in a file. The square needs two steps:
// requestSquare starts a timed fetch, and only after the timer has set mFetched does showSquare
// draw anything. Showing a square clears mFetched, so another needs a new request. mAlive tells
// the timer callback whether this object still exists.
SimulatedCrossPromotion::SimulatedCrossPromotion(const ServiceSettings::CrossPromo& settings)
    : mSettings(settings), mAlive(std::make_shared<bool>(true)) {}

SimulatedCrossPromotion::~SimulatedCrossPromotion() {
    *mAlive = false;
    // Cancelling drops a fetch still under way; should its callback run anyway, it finds the flag
    // expired and leaves the members alone.
    if (mFetchTimer)
        ServiceClock::cancel(mFetchTimer);
    if (engine::GameObject* square = mSquare.get())
        engine::GameObject::destroy(square);
}

// Returns the number of this launch, starting at 1, and has already written it back when it
// returns. A missing file counts as zero launches without a warning; unreadable text also counts
// as zero but is logged.
int SimulatedCrossPromotion::countLaunch() {
    // The count lives beside the save, so "every third launch" holds across launches; a
    // damaged or missing file starts it again, which costs one promotion at most.
    int launches = 0;
    if (std::optional<std::string> text = engine::Storage::read(LAUNCHES_FILE)) {
        const std::string& t = *text;
        const size_t at = t.find("launches=\"");
        int value = 0;
        bool read = false;
        if (at != std::string::npos) {
            // Skips the 10 characters of launches=" to reach the first digit.
            const char* first = t.data() + at + 10;
            const char* last = t.data() + t.size();
            const auto [end, error] = std::from_chars(first, last, value);
            // The number must be followed by its closing quote, so launches="12" reads as 12,
            // while "12x" or text cut off after the digits is rejected. A number too large for int
            // fails through the error code.
            read = error == std::errc() && end != first && value >= 0 && end < last && *end == '"';
        }
        if (read)
            launches = value;
        else
            Log::warning("cross-promo: launch count unreadable; counting from the start");
    }
    // Restarting at 1 keeps the number positive and far from int overflow.
    launches = launches >= 1000000 ? 1 : launches + 1;
    engine::Storage::writeAtomic(LAUNCHES_FILE,
                                 logLine("<cross_promo launches=\"", launches, "\" />\n"));
    return launches;
}

void SimulatedCrossPromotion::showInterstitial() {
    if (!mSettings.interstitial) {
        Log::info("cross-promo: no interstitial");
        return;
    }
    if (DialogOverlayScript::find(INTERSTITIAL_NAME))
        return;
    // Counted only after the two checks above, so a call with the promotion switched off, or while
    // one is already open, does not use up a launch number.
    const int launch = countLaunch();
    if (!mSettings.interstitialFill.filled(launch)) {
        Log::info(logLine("cross-promo: no interstitial this launch (", launch, ", fill ",
                          mSettings.interstitialFill.text(), ")"));
        return;
    }
    const HouseContent::Texts& texts = HouseContent::texts();
    DialogOverlayScript::Desc desc;
    desc.name = INTERSTITIAL_NAME;
    desc.buttons = {texts.visit, texts.close};
    desc.fullScreen = true;
    desc.house = true;
    if (const HousePromotion* promotion = HouseContent::next())
        desc.promotion = *promotion;
    DialogOverlayScript::open(desc, [](int) { Log::info("cross-promo: interstitial closed"); });
    Log::info("cross-promo: interstitial shown");
}

void SimulatedCrossPromotion::requestSquare() {
    if (mFetched || mFetching)
        return;
    // Refused requests count too, so repeated asking moves on through the fill pattern; calls made
    // while a square is fetched or on its way do not.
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
            // Zero marks that no timer is pending, so the destructor does not cancel one that has
            // already fired.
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
    // Written as a negated test so that a NaN size is refused as well as a zero or negative one.
    // The fetched square is kept for a later call.
    if (!(screenRect.width > 0.0f && screenRect.height > 0.0f)) {
        Log::warning(logLine("cross-promo: square rectangle ", screenRect.width, "x",
                             screenRect.height, " is empty; nothing shown"));
        return;
    }
    // Takes down an earlier square first, so at most one is up and mSquare does not lose track of
    // it.
    hideSquare();
    mFetched = false;
    const engine::Rect r = OverlayCanvas::screenToCanvas(screenRect);
    engine::GameObject* square = OverlayCanvas::rect(OverlayCanvas::root(), SQUARE_NAME, {0, 0},
                                                     r.center(), {r.width, r.height});
    // It takes its own touches, so nothing under it is pressed by mistake.
    square->addComponent<engine::Image>().setColor(engine::Color(0, 0, 0, 0));
    HouseContent::drawCard(square, HouseContent::next(), {r.width, r.height}, true);
    mSquare = engine::Ref<engine::GameObject>(square);
    Log::info("cross-promo: square shown");
}

// Leaves mFetched alone, so hiding does not discard a square that was fetched but not yet shown.
void SimulatedCrossPromotion::hideSquare() {
    if (engine::GameObject* square = mSquare.get()) {
        engine::GameObject::destroy(square);
        Log::info("cross-promo: square hidden");
    }
    mSquare.reset();
}

} // namespace sdk
