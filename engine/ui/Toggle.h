// An on/off switch (sound, music, vibration): a tap flips isOn, shows or hides its graphic
// (the check mark or the "on" track) and raises onValueChanged.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public PointerClickHandler {
  public:
    const char* typeName() const override { return "Toggle"; }

    bool isOn() const { return mIsOn; }
    void setIsOn(bool on);
    // Changes the state and its graphic without raising onValueChanged (loading settings).
    void setIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return mGraphic.get(); }
    void setGraphic(Graphic* graphic);

    Event<bool>& onValueChanged() { return mOnValueChanged; }

    void start() override;
    void onPointerClick(PointerEventData& event) override;

  private:
    friend void registerUiComponents();
    void showGraphic();

    bool mIsOn = true;
    Ref<Graphic> mGraphic;
    Event<bool> mOnValueChanged;
};

} // namespace engine
