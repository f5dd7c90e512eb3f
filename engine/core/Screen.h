// The screen the game draws on: its size in pixels, density, orientation and the safe area
// not covered by notches and rounded corners. The platform keeps it current; a developer
// switch simulates a notched phone on a desktop.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Screen {
  public:
    enum class Orientation { Portrait, Landscape };

    // Never zero, so code may divide by them.
    static int width();
    static int height();
    static float dpi();
    static Orientation orientation();
    // In pixels, origin bottom-left; the whole screen unless the platform reports insets or
    // the fake notch is on.
    static Rect safeArea();

    // The platform's reports. A zero or negative size (a minimized window) keeps the last one.
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    // Insets the device reports, in pixels from each edge.
    static void setInsets(float left, float top, float right, float bottom);
    // A phone with a notch: insets of 44/812 of the height at the top, 34/812 at the bottom.
    static void setFakeNotch(bool enabled);
    static bool fakeNotch();

    // Raised after the size, insets or notch changed.
    static Event<>& onChanged();

    static void reset();

    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr float DEFAULT_DPI = 160.0f;
    static constexpr float NOTCH_TOP = 44.0f / 812.0f;
    static constexpr float NOTCH_BOTTOM = 34.0f / 812.0f;
};

} // namespace engine
