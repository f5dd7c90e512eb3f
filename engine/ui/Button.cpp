// Taps on buttons.
#include "engine/ui/Button.h"

namespace engine {

void Button::press() {
    // Checked here so that taps and direct callers of press() obey the same rule.
    if (!isActiveAndEnabled() || !isInteractable())
        return;
    mOnClick.raise();
}

void Button::onPointerClick(PointerEventData& event) {
    (void)event;
    press();
}

} // namespace engine
