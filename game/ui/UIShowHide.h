// Slides a HUD element (a button, a bar) in from off-screen and out again, with an optional
// idle motion while it is shown. Every element starts hidden; show(true) brings it in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class UIShowHide : public engine::Component {
  public:
    enum class ShowMode { Normal = 0, VerticalFlow = 1, ScaleFlow = 2 };

    const char* typeName() const override { return "UIShowHide"; }
    void start() override;

    // Nothing when `visible` is what was last asked. On an inactive element only the flag
    // changes and the element stays where it is.
    void show(bool visible);

    // Set in the template.
    bool Visible = false;
    engine::Vec2 HideOffset;
    ShowMode FlowMode = ShowMode::Normal;
    // Derived when the element starts.
    engine::Vec2 InitPosition;
    engine::Vec2 HidePosition;
    engine::Vec2 FlowPosition;
    // Put the hidden position beyond the screen's edge instead of at the plain offset.
    bool RecalcHidePosition = true;

    bool Sliding() const { return mShowHandle.running(); }
    bool Flowing() const { return mFlowHandle.running(); }

    static constexpr float SLIDE_SPEED = 4.0f; // a slide lasts 0.25 s
    static constexpr float FLOW_SPEED = 2.0f;  // an idle cycle lasts 0.5 s
    static constexpr float SCALE_FLOW = 0.15f;
    static constexpr float VERTICAL_FLOW = 10.0f;
    static constexpr float OFFSET_EPSILON = 0.01f;

  private:
    void initPositions();
    void place(engine::Vec2 position);
    engine::Task showSequence(bool visible);
    engine::Task flowSequence();

    bool mInitialized = false;
    engine::SequenceHandle mShowHandle;
    engine::SequenceHandle mFlowHandle;
};
