// Keeps a canvas's "safe_area" child inside the part of the screen that notches and rounded
// corners leave free, and tells the interface when the orientation or resolution changes.
// The instances share their watch: the first one alive looks at the screen once a frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"

#include <functional>
#include <vector>

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

class SafeAreaScript : public engine::Component {
  public:
    const char* typeName() const override { return "SafeAreaScript"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    // Fits "safe_area" to ScreenSafeArea(); nothing without one or on a canvas without size.
    void ApplySafeArea();

    // The screen in pixels, less a simulated notch frame when the developer switch is on.
    static int ScreenWidth();
    static int ScreenHeight();
    static engine::Rect ScreenSafeArea();
    // The first instance's rect; the first instance with a "safe_area" child's, else that.
    static engine::Vec2 GetCanvasSize();
    static engine::Vec2 GetSafeAreaSize();

    static engine::Event<>& onOrientationChange();
    static engine::Event<>& onResolutionChange();
    static bool isLandscape() { return sIsLandscape; }
    static const std::vector<SafeAreaScript*>& helpers() { return sHelpers; }

    engine::RectTransform* safeAreaTransform() const { return mSafeAreaTransform.get(); }

    // Whether the watch takes the phone's path (orientation and safe area) or the desktop's
    // (resolution). PlatformHelper::isMobile() unless a test sets another answer.
    static void setMobileCheck(std::function<bool()> check);
    // Forgets the instances and the last seen screen (tests).
    static void resetForTests();

    static constexpr int FAKE_FRAME_WIDTH = 50;
    static constexpr int FAKE_FRAME_HEIGHT = 100;
    static constexpr float FAKE_FRAME_ORIGIN = 25.0f;

  private:
    void watch();
    static void handleOrientationChange();
    static void handleSafeAreaChange();
    static void handleResolutionChange();
    static bool mobile();

    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::RectTransform> mRectTransform;
    engine::Ref<engine::RectTransform> mSafeAreaTransform;

    static inline std::vector<SafeAreaScript*> sHelpers;
    static inline bool sIsLandscape = false;
    static inline bool sScreenChangeVarsInitialized = false;
    static inline engine::Screen::Orientation sLastOrientation =
        engine::Screen::Orientation::Portrait;
    static inline engine::Vec2 sLastResolution;
    static inline engine::Vec2 sLastSafeArea;
    static inline std::function<bool()> sMobileCheck;
};
