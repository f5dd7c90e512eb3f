// The recording cross-promotion.
#include "sdk/publisher/FakeCrossPromotion.h"

#include "engine/core/Log.h"

namespace sdk {

// Turns each cross-promotion call into an entry of one call log and displays nothing.
void FakeCrossPromotion::showInterstitial() {
    mCalls.add("ShowInterstitial");
}
void FakeCrossPromotion::requestSquare() {
    mCalls.add("RequestSquare");
}
void FakeCrossPromotion::showSquare(const engine::Rect& r) {
    using engine::logLine;
    // The rectangle is stored as four separate texts, in the order x, y, width, height.
    mCalls.add("ShowSquare", {logLine(r.x), logLine(r.y), logLine(r.width), logLine(r.height)});
}
void FakeCrossPromotion::hideSquare() {
    mCalls.add("HideSquare");
}

} // namespace sdk
