// The level's loading look while its painting has not arrived: the placeholder picture in a
// gilt frame, a turning icon and "Loading…"; when the fetch failed, why and a button to try
// again. Built from "ui/picture_loading_pref" by PictureArrival, which decides what it says.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

class PictureLoadingScript : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "ui/picture_loading_pref";
    // Degrees a second the icon turns.
    static constexpr float SPIN_SPEED = 200.0f;

    const char* typeName() const override { return "PictureLoadingScript"; }
    void onCreate() override;
    void update(float dt) override;

    void showLoading();
    void showFailed();
    bool Failed() const { return mFailed; }
    // True once after the player pressed "Try again".
    bool takeRetry();

  private:
    void setText(const char* key);
    void setIcon(const char* name, engine::Color color);

    bool mFailed = false;
    bool mRetry = false;
    float mAngle = 0.0f;
    engine::Connection mRetryClick;
};
