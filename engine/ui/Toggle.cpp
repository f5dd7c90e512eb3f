// On/off switches.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

// Keeps an on/off flag and its graphic in step through showGraphic; only setIsOn notifies
// listeners, after the graphic has changed and only for a real change.
void Toggle::setIsOn(bool on) {
    if (on == mIsOn)
        return;
    mIsOn = on;
    showGraphic();
    mOnValueChanged.raise(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    mIsOn = on;
    showGraphic();
}

void Toggle::setGraphic(Graphic* graphic) {
    mGraphic = Ref<Graphic>(graphic);
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = mGraphic.get())
        g->setEnabled(mIsOn);
}

void Toggle::start() {
    Selectable::start();
    // Shows the initial state, which no setter may have applied yet.
    showGraphic();
}

void Toggle::onPointerClick(PointerEventData& event) {
    (void)event;
    if (!isActiveAndEnabled() || !isInteractable())
        return;
    setIsOn(!mIsOn);
}

} // namespace engine
