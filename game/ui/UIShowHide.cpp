// Slide-in and slide-out of HUD elements, and their idle motion.
#include "game/ui/UIShowHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

// Moves an element between a resting place and a hidden one, then optionally keeps it bobbing or
// pulsing. The two positions are worked out once, by start or by an earlier show, and the element
// is put at the hidden one. show stops whatever motion is running and starts a slide; a finished
// slide-in starts the idle motion. Both sequences write the same transform, so they must not run
// together.
void UIShowHide::start() {
    if (!mInitialized)
        initPositions();
}

void UIShowHide::initPositions() {
    mInitialized = true;
    const engine::Vec3 world = transform().position();
    InitPosition = {world.x, world.y};
    // An axis with no offset keeps this value; the branches below replace only an axis that has
    // one.
    HidePosition = InitPosition + HideOffset;
    if (RecalcHidePosition) {
        engine::Rect rect;
        if (const engine::RectTransform* rt = gameObject().rectTransform())
            rect = rt->rect();
        const float screenWidth = static_cast<float>(engine::Screen::width());
        const float screenHeight = static_cast<float>(engine::Screen::height());
        // Only the sign of the offset counts here: with a height of 100 and a screen of 1080, an
        // offset of 50 gives 1280 and one of -50 gives -200.
        if (HideOffset.y > OFFSET_EPSILON)
            HidePosition.y = 2.0f * rect.height + screenHeight;
        else if (HideOffset.y < -OFFSET_EPSILON)
            HidePosition.y = -2.0f * rect.height;
        if (HideOffset.x > OFFSET_EPSILON)
            HidePosition.x = 2.0f * rect.width + screenWidth;
        else if (HideOffset.x < -OFFSET_EPSILON)
            HidePosition.x = -2.0f * rect.width;
    }
    // The first slide-in ends at FlowPosition, so it needs a value before any idle motion has run.
    FlowPosition = InitPosition;
    place(HidePosition);
}

void UIShowHide::show(bool visible) {
    if (visible == Visible)
        return;
    stopSequence(mShowHandle);
    stopSequence(mFlowHandle);
    if (gameObject().activeInHierarchy()) {
        // Asked before its first frame: the positions it slides between come first.
        if (!mInitialized)
            initPositions();
        mShowHandle = startSequence(showSequence(visible));
    }
    Visible = visible;
}

void UIShowHide::place(engine::Vec2 position) {
    transform().setPosition({position.x, position.y, 0.0f});
}

engine::Task UIShowHide::showSequence(bool visible) {
    co_await engine::endOfFrame();
    // A slide starts from its full end position, even when it interrupts another one halfway.
    place(visible ? HidePosition : InitPosition);
    co_await engine::endOfFrame();
    const engine::Vec3 current = transform().position();
    const engine::Vec2 from{current.x, current.y};
    const engine::Vec2 to = visible ? FlowPosition : HidePosition;
    float progress = 0.0f;
    while (progress < 1.0f) {
        // Capped so that the last step lands exactly on the target: frames of 0.1 s give 0.4, 0.8
        // and 1.0.
        progress = std::min(progress + SLIDE_SPEED * engine::Time::deltaTime(), 1.0f);
        place(engine::Vec2::lerp(from, to, progress));
        co_await engine::nextFrame();
    }
    mShowHandle.reset();
    if (visible && FlowMode != ShowMode::Normal)
        mFlowHandle = startSequence(flowSequence());
}

engine::Task UIShowHide::flowSequence() {
    float phase = 0.0f;
    for (;;) {
        phase += FLOW_SPEED * engine::Time::deltaTime();
        // An infinite phase would keep the loop below running forever, since taking 1 from it
        // changes nothing.
        if (!std::isfinite(phase))
            phase = 0.0f;
        // A long frame can pass several cycles: 1.2 s adds 2.4, which wraps to 0.4.
        while (phase > 1.0f)
            phase -= 1.0f;
        if (FlowMode == ShowMode::ScaleFlow) {
            // Half a sine wave, so the scale goes from 1 to 1.15 at phase 0.5 and back, never
            // below 1.
            const float s = 1.0f + SCALE_FLOW * std::sin(engine::PI * phase);
            const engine::Vec3 scale = transform().localScale();
            transform().setLocalScale({s, s, scale.z});
        } else {
            // A full wave around InitPosition: 10 below its y value at phase 0.25, 10 above at
            // 0.75, and level again where the phase wraps.
            FlowPosition = {InitPosition.x,
                            InitPosition.y + VERTICAL_FLOW * std::sin(-2.0f * engine::PI * phase)};
            place(FlowPosition);
        }
        co_await engine::nextFrame();
    }
}
