// The game's one door to advertising: a facade holding one backend behind AdInterface. It
// decides nothing about when ads appear (see AdPacing); every caller names its placement.
// Completion callbacks may be bound to an owner (the window or scene component asking): once
// the owner is gone its callback is dropped.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <memory>
#include <string>

class Advertisement {
  public:
    enum class InitState { None = 0, JustInitialized = 1, PostInitialized = 2 };

    // For a rewarded video, success means the reward is earned.
    using InterstitialFinished = std::function<void(bool success)>;
    using RewardedFinished = std::function<void(bool success)>;
    using Owner = engine::Ref<engine::Object>;

    class AdInterface {
      public:
        virtual ~AdInterface() = default;
        virtual void init() = 0;
        virtual void postInit() = 0;
        virtual InitState isInitialized() = 0;
        virtual void showMediationDebugger() = 0;
        virtual bool hasRewarded() = 0;
        virtual void checkCache() = 0;
        virtual void showInterstitial(const std::string& place, InterstitialFinished onFinished,
                                      Owner owner = {}) = 0;
        virtual void showRewarded(const std::string& place, RewardedFinished onFinished,
                                  Owner owner = {}) = 0;
        virtual void showBanner() = 0;
        virtual void hideBanner() = 0;
    };

    static constexpr bool DEFERRED_INIT = false;

    // Creates the facade with its backend once; later calls do nothing.
    static void init();
    // The facade, or nullptr before init().
    static Advertisement* Impl();
    AdInterface& Ad() { return *mAd; }

    // The banner start of the gallery and level scenes: waits for the mediation to report in,
    // post-initializes once, preloads the rewarded video and shows the banner unless
    // advertising is disabled. Start it as a sequence of the scene's component.
    static engine::Task bannerSequence();

    // Tests: install a facade around another backend, or none.
    static void initWith(std::unique_ptr<AdInterface> backend);
    static void resetForTests();

    explicit Advertisement(std::unique_ptr<AdInterface> backend) : mAd(std::move(backend)) {}

  private:
    std::unique_ptr<AdInterface> mAd;
};
