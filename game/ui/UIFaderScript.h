// The full-screen tinted overlay: darkens the scene behind a window, covers a scene while it
// starts, and can report a tap on it. Its alpha runs through a small state machine; the image
// shows that alpha times MaxAlpha.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Image;
}

class UIFaderScript : public engine::Component {
  public:
    enum class FaderState { Showing = 0, Hiding = 1, Shown = 2, Hidden = 3 };
    using FuncFaderClicked = std::function<void()>;

    const char* typeName() const override { return "UIFaderScript"; }
    void onCreate() override;
    void update(float dt) override;

    void startShowing(FuncFaderClicked onClick, float fromAlpha, float maxAlpha, float speed);
    void startShowing(FuncFaderClicked onClick) {
        startShowing(std::move(onClick), 0.0f, mMaxAlpha, DEFAULT_SPEED);
    }
    // Jumps to full alpha first, whatever was shown before. The click callback stays.
    void startHiding(float maxAlpha, float speed);
    void startHiding() { startHiding(mMaxAlpha, DEFAULT_SPEED); }
    // The image's colour, keeping its alpha.
    void setColor(float r, float g, float b);
    // A tap on the overlay: the click callback, when one is set.
    void handleFaderClick();

    float Speed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    float MaxAlpha() const { return mMaxAlpha; }
    // 0 once hidden.
    float Alpha() const { return mState == FaderState::Hidden ? 0.0f : mAlpha; }
    FaderState State() const { return mState; }
    engine::Image* image() const { return mImage.get(); }

    // Read when the fader is created (from its template).
    bool HideOnStart = true;
    float InitAlpha = 1.0f;

    static constexpr float DEFAULT_SPEED = 4.0f;
    static constexpr float DEFAULT_MAX_ALPHA = 0.5f;

  private:
    friend void registerUiFrameworkComponents();

    void initialize();
    void applyAlpha();

    float mSpeed = DEFAULT_SPEED;
    float mMaxAlpha = DEFAULT_MAX_ALPHA;
    engine::Ref<engine::Image> mImage;
    float mAlpha = 1.0f;
    FaderState mState = FaderState::Shown;
    FuncFaderClicked mFuncFaderClicked;
    bool mInitialized = false;
    engine::Connection mClick;
};
