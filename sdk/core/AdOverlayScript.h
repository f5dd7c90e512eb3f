// A simulated full-screen ad: one of the game's own promotions (HouseContent) with a small
// "Ad" tag. An interstitial counts down, then offers a close cross. A rewarded video counts
// down ("Reward in 5") with a skip button; skipping ends it unearned, and only once the
// countdown has run out does its close cross report the reward. The placement is the game's
// internal name and is only logged, never shown.
// While it is up the game has lost the focus. It answers exactly once, also when something
// destroys it before the player closes it (then as a failure).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace sdk {

class AdOverlayScript : public engine::Component {
  public:
    enum class Kind { Interstitial, Rewarded };
    enum class State { Playing, Closable, Closed };
    using Finished = std::function<void(bool)>;

    // Opens the overlay on the services' canvas and raises the focus loss.
    static AdOverlayScript* open(Kind kind, const std::string& place, float seconds, bool autoClose,
                                 Finished onFinished);

    const char* typeName() const override { return "AdOverlayScript"; }

    Kind kind() const { return mKind; }
    State state() const { return mState; }
    float remaining() const { return mRemaining; }
    const std::string& place() const { return mPlace; }

    // Counts down in unscaled time (update calls it with the frame's time).
    void advance(float seconds);
    // The skip button of a rewarded video: ends it unearned.
    void skip();
    // The close button, once the countdown is over.
    void close();

    engine::Button* closeButton() const { return mClose.get(); }
    engine::Button* skipButton() const { return mSkip.get(); }

    void update(float dt) override;
    void onDestroy() override;

    static constexpr const char* OBJECT_NAME = "ad_overlay";

  private:
    void build();
    void refresh();
    void finish(bool success);

    Kind mKind = Kind::Interstitial;
    State mState = State::Playing;
    std::string mPlace;
    float mRemaining = 0.0f;
    bool mAutoClose = false;
    bool mDestroying = false;
    Finished mOnFinished;
    engine::Ref<engine::Text> mCountdown;
    engine::Ref<engine::Button> mClose;
    engine::Ref<engine::Button> mSkip;
    engine::Connection mCloseClick;
    engine::Connection mSkipClick;
};

} // namespace sdk
