// A value between min and max picked by dragging along a track: the fill rect grows to the
// value and the handle sits at it. With wholeNumbers the value snaps to integers.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    const char* typeName() const override { return "Slider"; }

    float minValue() const { return mMinValue; }
    float maxValue() const { return mMaxValue; }
    // Swapped when given the wrong way round; the value is clamped into the new range.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return mWholeNumbers; }
    void setWholeNumbers(bool whole);
    Direction direction() const { return mDirection; }
    void setDirection(Direction direction);

    float value() const { return mValue; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    RectTransform* fillRect() const { return mFillRect.get(); }
    void setFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return mHandleRect.get(); }
    void setHandleRect(RectTransform* rect);

    Event<float>& onValueChanged() { return mOnValueChanged; }

    void onCreate() override;
    void start() override;
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onInitializePotentialDrag(PointerEventData& event) override;

  private:
    friend void registerUiComponents();

    float clampValue(float value) const;
    bool set(float value, bool notify);
    void updateVisuals();
    void updateFromPointer(Vec2 screenPoint);
    bool horizontal() const {
        return mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft;
    }
    bool reversed() const {
        return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom;
    }

    float mMinValue = 0.0f;
    float mMaxValue = 1.0f;
    float mValue = 0.0f;
    bool mWholeNumbers = false;
    Direction mDirection = Direction::LeftToRight;
    Ref<RectTransform> mFillRect;
    Ref<RectTransform> mHandleRect;
    Event<float> mOnValueChanged;
};

} // namespace engine
