// The root of an interface: a screen-space overlay that sizes itself to the screen, scaled so
// a 540x960 layout fits any phone, and that draws its children in hierarchy order (later
// siblings on top). Canvases draw after the cameras, in sortingOrder; a canvas nested in
// another draws with its parent unless it overrides the sorting.
//
// The canvas's world space is screen pixels (origin bottom-left), so any element's
// localToWorldMatrix maps its rect straight onto the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class UiDrawList;
void registerUiComponents();

class Canvas : public Component {
  public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    struct Hit {
        Graphic* graphic = nullptr;
        int sortingOrder = 0;
        int depth = 0; // draw order within the canvas; higher is on top
    };

    const char* typeName() const override { return "Canvas"; }

    int sortingOrder() const { return mSortingOrder; }
    void setSortingOrder(int order);
    bool overrideSorting() const { return mOverrideSorting; }
    void setOverrideSorting(bool enabled);
    Vec2 referenceResolution() const { return mReferenceResolution; }
    void setReferenceResolution(Vec2 resolution);
    ScreenMatchMode screenMatchMode() const { return mScreenMatchMode; }
    void setScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return mMatch; }
    void setMatchWidthOrHeight(float match);

    // Screen pixels per canvas unit (1 for a nested canvas: it inherits the root's scale).
    float scaleFactor() const;
    // The canvas in screen pixels: the whole screen for a root canvas.
    Rect pixelRect() const;
    // True for a canvas with no canvas above it.
    bool isRootCanvas() const;
    // The canvas whose draw list holds this one's geometry (itself when it draws on its own).
    Canvas* drawingCanvas();

    // The screen-space scale for a screen and a reference layout; 1 when either has no size
    // (a minimized window), so nothing divides by zero.
    static float computeScale(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);

    // Fits the rect to the screen (root canvases) and runs pending layout.
    void refresh();
    // Every canvas that draws on its own (roots and sorting overrides), lowest sortingOrder
    // first, ties in creation order.
    static std::vector<Canvas*> drawingCanvases();
    // Lays out and fits every canvas now (code that reads positions right after a change).
    static void forceUpdateCanvases();

    // Geometry of this canvas and its children, not those of nested sorting canvases.
    void build(UiDrawList& list);
    // The graphics under a screen point, in draw order (topmost last), honouring activity,
    // raycastTarget, canvas groups that block raycasts and clipping masks.
    void raycast(Vec2 screenPoint, std::vector<Hit>& out);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update(float dt) override;
    void lateUpdate(float dt) override;

    static constexpr float REFERENCE_WIDTH = 540.0f;
    static constexpr float REFERENCE_HEIGHT = 960.0f;

  private:
    friend void registerUiComponents();
    struct Walk;
    void fitToScreen();
    void walk(GameObject& object, Walk& walk, float alpha, bool blocks, const Rect* clip);
    void registerSelf();
    void unregisterSelf();

    int mSortingOrder = 0;
    bool mOverrideSorting = false;
    Vec2 mReferenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    ScreenMatchMode mScreenMatchMode = ScreenMatchMode::Expand;
    float mMatch = 0.5f;
    long long mSerial = 0;
    Connection mScreenChanged;
};

} // namespace engine
