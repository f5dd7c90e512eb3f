// A control that reports a tap: onClick is raised when a pointer goes down and up on it
// without dragging away, while it is interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  public:
    const char* typeName() const override { return "Button"; }

    Event<>& onClick() { return mOnClick; }
    // Acts as a tap would (the autoplay bot and keyboard shortcuts); nothing when the button
    // cannot be used now.
    void press();

    void onPointerClick(PointerEventData& event) override;

  private:
    Event<> mOnClick;
};

} // namespace engine
