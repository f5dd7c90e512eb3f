// Platform facts, the level scene's name, the fader background colour and the system rating
// request.
#pragma once

#include "engine/core/Math.h"

#include <functional>

class PlatformHelper {
  public:
    static const char* MainScene() { return "main3d"; }
    static constexpr bool Android() { return true; }
    static constexpr bool Ios() { return false; }

    // Developer switches: a desktop that acts like a phone, and a simulated notched screen.
    // Defined with their reset in PlatformHelper.cpp, so whoever uses them links the reset.
    static bool FakeMobile;
    static bool FakeIPhoneXFrame;

    static bool isMobile() { return Ios() || FakeMobile || Android(); }
    static engine::Color BackColor() { return engine::Color(0.25f, 0.8f, 1.0f, 1.0f); }

    // Starts the in-app review request when a review object is present in the scene; the
    // review object registers itself here while it lives. Otherwise nothing happens.
    static void showSystemRateRequest();
    static void setRateRequestHandler(std::function<void()> handler);
};
