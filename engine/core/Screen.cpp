// Screen facts, kept by the platform.
#include "engine/core/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Holds the last accepted platform reports in one process-wide record that the getters read and
// the setters change. Setters filter bad input, store the rest and then raise onChanged(), so a
// listener already reads the new values; setDpi() and reset() store without raising it. safeArea()
// is worked out from the record on each call.
struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
    float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    bool fakeNotch = false;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

// NaN, infinite and negative insets become 0, so safeArea() only computes with finite numbers.
float sane(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

} // namespace

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}

// A square screen counts as portrait.
Screen::Orientation Screen::orientation() {
    return state().width > state().height ? Orientation::Landscape : Orientation::Portrait;
}

Rect Screen::safeArea() {
    const ScreenState& s = state();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    float left = s.insetLeft, right = s.insetRight, top = s.insetTop, bottom = s.insetBottom;
    // The larger of the reported and the simulated inset wins. At 540x960 without reported insets,
    // top is round(52.02) = 52 and bottom is round(40.2) = 40, which leaves Rect(0, 40, 540, 868).
    if (s.fakeNotch) {
        top = std::max(top, std::round(h * NOTCH_TOP));
        bottom = std::max(bottom, std::round(h * NOTCH_BOTTOM));
    }
    // Insets larger than the screen would give a negative area; keep at least a pixel.
    left = std::min(left, w - 1.0f);
    // Left is settled first and right gets what remains: width 540 with insets 600 and 10 gives
    // left 539, right 0 and a width of 1. Bottom goes before top in the same way.
    right = std::min(right, w - 1.0f - left);
    bottom = std::min(bottom, h - 1.0f);
    top = std::min(top, h - 1.0f - bottom);
    return Rect(left, bottom, w - left - right, h - top - bottom);
}

void Screen::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::info(logLine("screen size ", width, "x", height, " ignored, keeping ", state().width,
                          "x", state().height));
        return;
    }
    if (width == state().width && height == state().height)
        return;
    state().width = width;
    state().height = height;
    onChanged().raise();
}

void Screen::setDpi(float dpi) {
    if (std::isfinite(dpi) && dpi > 1.0f)
        state().dpi = dpi;
}

void Screen::setInsets(float left, float top, float right, float bottom) {
    ScreenState& s = state();
    s.insetLeft = sane(left);
    s.insetTop = sane(top);
    s.insetRight = sane(right);
    s.insetBottom = sane(bottom);
    onChanged().raise();
}

void Screen::setFakeNotch(bool enabled) {
    if (state().fakeNotch == enabled)
        return;
    state().fakeNotch = enabled;
    onChanged().raise();
}

bool Screen::fakeNotch() {
    return state().fakeNotch;
}

Event<>& Screen::onChanged() {
    static Event<> e;
    return e;
}

// Subscribers are kept outside the record, so they stay subscribed.
void Screen::reset() {
    state() = ScreenState{};
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{
    "engine::Screen", engine::StaticState::Stage::Platform, [] { engine::Screen::reset(); }};
} // namespace
