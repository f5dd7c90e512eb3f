// A scroll view: content larger than its viewport is dragged, keeps gliding after release
// (inertia, slowed by the deceleration rate per second), and either springs back inside the
// viewport (elastic), stops at its edges (clamped) or roams freely (unrestricted). Buttons
// inside stay tappable: a press becomes a scroll only once it moves past the drag threshold.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;
void registerUiComponents();

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    const char* typeName() const override { return "ScrollRect"; }

    RectTransform* content() const { return mContent.get(); }
    void setContent(RectTransform* content);
    // The visible area; the scroll view's own rect when not set.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);
    bool horizontal() const { return mHorizontal; }
    bool vertical() const { return mVertical; }
    void setAxes(bool horizontal, bool vertical);
    MovementType movementType() const { return mMovementType; }
    void setMovementType(MovementType type) { mMovementType = type; }
    float elasticity() const { return mElasticity; }
    void setElasticity(float seconds);
    bool inertia() const { return mInertia; }
    void setInertia(bool inertia) { mInertia = inertia; }
    float decelerationRate() const { return mDecelerationRate; }
    void setDecelerationRate(float rate);
    float scrollSensitivity() const { return mScrollSensitivity; }
    void setScrollSensitivity(float sensitivity) { mScrollSensitivity = sensitivity; }

    // Canvas units per second.
    Vec2 velocity() const { return mVelocity; }
    void setVelocity(Vec2 velocity) { mVelocity = velocity; }
    void stopMovement() { mVelocity = {}; }
    bool dragging() const { return mDragging; }

    // 0 at the left/bottom end, 1 at the right/top end.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float value) { setNormalizedOnAxis(value, 0); }
    void setVerticalNormalizedPosition(float value) { setNormalizedOnAxis(value, 1); }

    // Raised with normalizedPosition whenever the content moved.
    Event<Vec2>& onValueChanged() { return mOnValueChanged; }

    void lateUpdate(float dt) override;
    void onDisable() override;

    void onInitializePotentialDrag(PointerEventData& event) override;
    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;
    void onScroll(PointerEventData& event) override;

    // How far content dragged past the edge actually moves: less and less the further it goes.
    static float rubberDelta(float overStretching, float viewSize);
    // Critically damped approach of `target`, as springs back use.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

  private:
    friend void registerUiComponents();

    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    void updateBounds();
    // How much the content, moved by `delta`, would have to move back to sit inside the view.
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentPosition(Vec2 position);
    bool localPoint(Vec2 screen, Vec2& out) const;
    void setNormalizedOnAxis(float value, int axis);

    Ref<RectTransform> mContent;
    Ref<RectTransform> mViewport;
    bool mHorizontal = true;
    bool mVertical = true;
    MovementType mMovementType = MovementType::Elastic;
    float mElasticity = 0.1f;
    bool mInertia = true;
    float mDecelerationRate = 0.135f;
    float mScrollSensitivity = 1.0f;

    Vec2 mVelocity;
    bool mDragging = false;
    bool mScrolling = false;
    Vec2 mPointerStart;
    Vec2 mContentStart;
    Vec2 mPrevPosition;
    Bounds mViewBounds, mContentBounds;
    Bounds mPrevViewBounds, mPrevContentBounds;
    bool mHavePrev = false;
    Event<Vec2> mOnValueChanged;
};

} // namespace engine
