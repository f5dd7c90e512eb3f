// A two-state on/off button: two child buttons, "on" and "off", in the same place, one shown
// at a time. A tap on either runs the same listener, which decides what the new state is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

class SoundButtonScript : public engine::Component {
  public:
    const char* typeName() const override { return "SoundButtonScript"; }
    void onCreate() override;
    void onDestroy() override;

    void setOn();
    void setOff();
    void addListener(std::function<void()> call);

    engine::Button* On() const { return mOn.get(); }
    engine::Button* Off() const { return mOff.get(); }

  private:
    engine::Ref<engine::Button> mOn;
    engine::Ref<engine::Button> mOff;
    std::vector<engine::Connection> mConnections;
};
