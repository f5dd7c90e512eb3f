// The canvas's safe-area fit and the shared screen watch.
#include "game/ui/SafeAreaScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Canvas.h"
#include "game/core/PlatformHelper.h"

#include <algorithm>

namespace {

// Turns the usable part of the screen into anchor fractions for the canvas's "safe_area" child and
// reports screen changes through two shared events. Each instance joins a static list in
// onCreate() and leaves it in onDestroy(), and the front one runs watch() for them all. The last
// seen orientation, resolution and safe area are static as well, so a change is handled once
// however many canvases there are.
constexpr float SAFE_AREA_EPSILON = 1e-10f;

engine::Vec2 size(const engine::Rect& r) {
    return {r.width, r.height};
}

} // namespace

int SafeAreaScript::ScreenWidth() {
    return engine::Screen::width() - (PlatformHelper::FakeIPhoneXFrame ? FAKE_FRAME_WIDTH : 0);
}

int SafeAreaScript::ScreenHeight() {
    return engine::Screen::height() - (PlatformHelper::FakeIPhoneXFrame ? FAKE_FRAME_HEIGHT : 0);
}

engine::Rect SafeAreaScript::ScreenSafeArea() {
    // With the simulated frame a 400 x 800 screen yields a 350 x 700 area whose corner is at (25,
    // 25).
    if (PlatformHelper::FakeIPhoneXFrame)
        return {FAKE_FRAME_ORIGIN, FAKE_FRAME_ORIGIN, static_cast<float>(ScreenWidth()),
                static_cast<float>(ScreenHeight())};
    return engine::Screen::safeArea();
}

engine::Event<>& SafeAreaScript::onOrientationChange() {
    // Built on the first call, so a subscriber finds it ready whatever the order of static
    // initialisation.
    static engine::Event<> event;
    return event;
}

engine::Event<>& SafeAreaScript::onResolutionChange() {
    static engine::Event<> event;
    return event;
}

void SafeAreaScript::onCreate() {
    // A second entry for the same instance would refit it twice on each safe area change.
    if (std::find(sHelpers.begin(), sHelpers.end(), this) == sHelpers.end())
        sHelpers.push_back(this);
    mCanvas = getComponent<engine::Canvas>();
    mRectTransform = gameObject().rectTransform();
    engine::GameObject* safeArea = gameObject().find("safe_area");
    mSafeAreaTransform = safeArea ? safeArea->rectTransform() : nullptr;
    // Only the first instance records the starting screen. Without this the first desktop watch()
    // would compare against a zero resolution and raise a change. The flag outlives the instances,
    // so later canvases go on from the last screen seen.
    if (!sScreenChangeVarsInitialized) {
        sLastOrientation = engine::Screen::orientation();
        sLastResolution = {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
        sLastSafeArea = size(ScreenSafeArea());
        sScreenChangeVarsInitialized = true;
    }
}

void SafeAreaScript::onDestroy() {
    // The list holds raw pointers, so an instance has to leave it before it is gone; if it was the
    // front one, the next takes over the watch.
    sHelpers.erase(std::remove(sHelpers.begin(), sHelpers.end(), this), sHelpers.end());
}

void SafeAreaScript::start() {
    ApplySafeArea();
}

void SafeAreaScript::update(float) {
    if (!sHelpers.empty() && sHelpers.front() == this)
        watch();
}

void SafeAreaScript::ApplySafeArea() {
    engine::RectTransform* safeArea = mSafeAreaTransform.get();
    if (!safeArea)
        return;
    const engine::Rect s = ScreenSafeArea();
    engine::Rect p;
    if (engine::Canvas* canvas = mCanvas.get())
        p = canvas->pixelRect();
    else
        p = {0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
             static_cast<float>(engine::Screen::height())};
    // A minimized window has no size to take fractions of; the last fit stays.
    if (!(p.width > 0.0f) || !(p.height > 0.0f))
        return;
    // Anchors are fractions of the canvas: an area starting at y 100 and 1800 high on a canvas
    // 2000 high runs from 0.05 to 0.95.
    safeArea->setAnchorMin({s.x / p.width, s.y / p.height});
    safeArea->setAnchorMax({(s.x + s.width) / p.width, (s.y + s.height) / p.height});
}

engine::Vec2 SafeAreaScript::GetCanvasSize() {
    if (sHelpers.empty())
        return {};
    const engine::RectTransform* rt = sHelpers.front()->mRectTransform.get();
    return rt ? size(rt->rect()) : engine::Vec2{};
}

engine::Vec2 SafeAreaScript::GetSafeAreaSize() {
    for (SafeAreaScript* helper : sHelpers)
        if (const engine::RectTransform* rt = helper->mSafeAreaTransform.get())
            return size(rt->rect());
    return GetCanvasSize();
}

void SafeAreaScript::watch() {
    if (mobile()) {
        // The two checks are independent: when a rotation also resizes the safe area, the event
        // goes out first and the refit follows in the same frame.
        if (engine::Screen::orientation() != sLastOrientation)
            handleOrientationChange();
        // The limit is on the squared length, so 1e-10 means a difference of 0.00001 pixels: it
        // filters rounding noise only.
        if ((size(engine::Screen::safeArea()) - sLastSafeArea).sqrLength() >= SAFE_AREA_EPSILON)
            handleSafeAreaChange();
    } else {
        if (static_cast<float>(ScreenWidth()) != sLastResolution.x ||
            static_cast<float>(ScreenHeight()) != sLastResolution.y)
            handleResolutionChange();
    }
}

void SafeAreaScript::handleOrientationChange() {
    // The shared values are stored before the event, so a subscriber asking isLandscape() gets the
    // new answer and the next watch() sees no change.
    sLastOrientation = engine::Screen::orientation();
    sLastResolution = {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
    sIsLandscape = sLastOrientation == engine::Screen::Orientation::Landscape;
    onOrientationChange().raise();
}

void SafeAreaScript::handleSafeAreaChange() {
    const engine::Vec2 current = size(engine::Screen::safeArea());
    if ((current - sLastSafeArea).sqrLength() < SAFE_AREA_EPSILON)
        return;
    sLastSafeArea = current;
    // A copy, in case a refit ends up adding or removing an instance.
    const std::vector<SafeAreaScript*> helpers = sHelpers;
    for (SafeAreaScript* helper : helpers)
        helper->ApplySafeArea();
}

void SafeAreaScript::handleResolutionChange() {
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    if (screen == sLastResolution)
        return;
    sLastResolution = {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
    // Here landscape follows from the size, not the reported orientation; a square screen counts
    // as portrait.
    sIsLandscape = ScreenHeight() < ScreenWidth();
    onResolutionChange().raise();
}

bool SafeAreaScript::mobile() {
    return sMobileCheck ? sMobileCheck() : PlatformHelper::isMobile();
}

void SafeAreaScript::setMobileCheck(std::function<bool()> check) {
    sMobileCheck = std::move(check);
}

void SafeAreaScript::resetForTests() {
    sHelpers.clear();
    sIsLandscape = false;
    sScreenChangeVarsInitialized = false;
    sLastOrientation = engine::Screen::Orientation::Portrait;
    sLastResolution = {};
    sLastSafeArea = {};
    sMobileCheck = nullptr;
    onOrientationChange().clear();
    onResolutionChange().clear();
}

namespace {
// Constructed at program start, this hands resetForTests() to the engine's static state registry.
const engine::StaticState::Registration registration{
    "SafeAreaScript", engine::StaticState::Stage::Values, [] { SafeAreaScript::resetForTests(); }};
} // namespace
