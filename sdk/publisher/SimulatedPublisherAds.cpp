// The simulated publisher advertising.
#include "sdk/publisher/SimulatedPublisherAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "sdk/core/AdOverlayScript.h"
#include "sdk/core/DialogOverlayScript.h"
#include "sdk/core/HouseContent.h"
#include "sdk/core/OverlayCanvas.h"

using engine::Log;
using engine::logLine;

namespace sdk {

namespace {
// Plays the publisher's ads as overlays. Both full-screen kinds go through show, which refuses
// with false or takes an ad from that kind's inventory, opens the overlay and answers when it
// reports back. mShowing is shared by the two kinds, so while one is up neither is available. The
// banner runs apart from this: it has its own inventory and object and no callback. All delays
// come from the settings in milliseconds and are converted here, so 1500 becomes 1.5 seconds.
float seconds(int ms) {
    return static_cast<float>(ms) / 1000.0f;
}
} // namespace

SimulatedPublisherAds::SimulatedPublisherAds(const ServiceSettings::PublisherAds& settings)
    : mSettings(settings),
      mInterstitial("interstitial", settings.interstitialFill, seconds(settings.reloadMs)),
      mRewarded("rewarded video", settings.rewardedFill, seconds(settings.reloadMs)),
      mBannerInventory("banner", settings.bannerFill, seconds(settings.reloadMs)),
      mAlive(std::make_shared<bool>(true)) {}

// The flag is lowered before anything else because an open ad's callback may still run later and
// must then leave mShowing untouched.
SimulatedPublisherAds::~SimulatedPublisherAds() {
    *mAlive = false;
    if (engine::GameObject* banner = mBanner.get())
        engine::GameObject::destroy(banner);
}

bool SimulatedPublisherAds::isInterstitialAvailable() {
    return !mShowing && mInterstitial.available();
}

bool SimulatedPublisherAds::isRewardedVideoAvailable() {
    return !mShowing && mRewarded.available();
}

void SimulatedPublisherAds::showInterstitial(const std::string& place, Done onDone) {
    show(false, place, std::move(onDone));
}

void SimulatedPublisherAds::showRewardedVideo(const std::string& place, Done onDone) {
    show(true, place, std::move(onDone));
}

// A refused request is answered before this method returns, so callers must be ready for onDone to
// run inside their own call.
void SimulatedPublisherAds::show(bool rewarded, const std::string& place, Done onDone) {
    AdInventory& inventory = rewarded ? mRewarded : mInterstitial;
    const char* kind = rewarded ? "rewarded video" : "interstitial";
    if (mShowing || !inventory.available()) {
        Log::info(logLine("publisher ads: no ", kind, " for ", place,
                          mShowing ? " (another ad is up)" : " (none loaded)"));
        if (onDone)
            onDone(false);
        return;
    }
    // The ad is used up when it opens, whatever result the overlay reports later.
    inventory.consume();
    mShowing = true;
    std::weak_ptr<bool> alive = mAlive;
    const float length = seconds(rewarded ? mSettings.rewardedMs : mSettings.interstitialMs);
    AdOverlayScript::open(
        rewarded ? AdOverlayScript::Kind::Rewarded : AdOverlayScript::Kind::Interstitial, place,
        length, mSettings.autoClose, [this, alive, onDone = std::move(onDone)](bool success) {
            // mShowing is cleared before onDone runs, so a callback that asks for another ad is
            // not turned away because of the one just finished. If this object is gone, only the
            // flag is skipped; the caller still gets its answer.
            if (auto a = alive.lock(); a && *a)
                mShowing = false;
            if (onDone)
                onDone(success);
        });
}

bool SimulatedPublisherAds::bannerShown() const {
    return mBanner.get() != nullptr;
}

// Calling this again while the banner is up changes nothing. With no banner loaded it only logs,
// so the caller has to ask again later.
void SimulatedPublisherAds::showBanner() {
    if (bannerShown())
        return;
    if (!mBannerInventory.available()) {
        Log::info("publisher ads: no banner loaded");
        return;
    }
    // The centre sits half the height above the bottom edge: at 40 with a height of 80, the strip
    // spans 0 to 80.
    engine::GameObject* banner =
        OverlayCanvas::rect(OverlayCanvas::root(), BANNER_NAME, {0.5f, 0.0f},
                            {0, BANNER_HEIGHT * 0.5f}, {0, BANNER_HEIGHT});
    // One of the game's own promotions: a strip of a collection's banner with its headline.
    banner->addComponent<engine::Image>().setColor(HouseContent::wineDeep());
    const HousePromotion* promotion = HouseContent::next();
    engine::GameObject* strip =
        OverlayCanvas::rect(banner, "picture", {0.0f, 0.5f}, {75, 0}, {142, BANNER_HEIGHT - 8});
    engine::RawImage& image = strip->addComponent<engine::RawImage>();
    image.setRaycastTarget(false);
    // Shows the middle of the picture, 60% of its width and half its height. Without a promotion,
    // or when the texture does not load, a plain colour fills the same place.
    if (promotion && image.loadTexture(promotion->banner))
        image.setUvRect({0.2f, 0.25f, 0.6f, 0.5f});
    else
        image.setColor(HouseContent::wine());
    engine::Text* text = OverlayCanvas::label(
        banner, "text", promotion ? promotion->headline : HouseContent::texts().fallbackHeadline,
        20.0f, {0.5f, 0.5f}, {80, 0}, {340, BANNER_HEIGHT - 10});
    text->setColor(HouseContent::paper());
    // The headline stays on one line and is fitted between sizes 12 and 20 instead of wrapping.
    text->setWrap(false);
    text->setBestFit(true, 12.0f, 20.0f);
    engine::Text* tag = OverlayCanvas::label(banner, "ad_tag", HouseContent::texts().ad, 14.0f,
                                             {1.0f, 1.0f}, {-22, -12}, {40, 20});
    tag->setColor(HouseContent::gold());
    // Under every other overlay: a full-screen promotion or form covers it.
    banner->transform().setAsFirstSibling();
    mBanner = engine::Ref<engine::GameObject>(banner);
    Log::info("publisher ads: banner shown");
}

// Clears the reference even when no banner is up, so it can be called at any time.
void SimulatedPublisherAds::hideBanner() {
    if (engine::GameObject* banner = mBanner.get()) {
        engine::GameObject::destroy(banner);
        Log::info("publisher ads: banner hidden");
    }
    mBanner.reset();
}

void SimulatedPublisherAds::showTestSuite() {
    if (DialogOverlayScript::find("ads_test_suite"))
        return;
    auto yes = [](bool b) { return b ? "ready" : "not ready"; };
    DialogOverlayScript::Desc desc;
    desc.name = "ads_test_suite";
    desc.title = "Ads test suite";
    // The text is a snapshot taken on opening and does not follow later reloads. Both ad kinds
    // read "not ready" while a full-screen ad is up, even if one is loaded.
    desc.body = logLine(
        "Interstitial: ", yes(isInterstitialAvailable()), " (fill ",
        mSettings.interstitialFill.text(), ")\nRewarded video: ", yes(isRewardedVideoAvailable()),
        " (fill ", mSettings.rewardedFill.text(), ")\nBanner: ", bannerShown() ? "shown" : "hidden",
        "\nReload: ", mSettings.reloadMs, " ms");
    desc.buttons = {"Close"};
    desc.fullScreen = true;
    DialogOverlayScript::open(desc, nullptr);
}

} // namespace sdk
