// The tutorial pointer: a hand over the board that shows the player where to press and drag.
// It has three looks, each a sprite child: "unpressed" (the hand hovering), "pressed" (the
// finger down) with "click" (a ring round the fingertip); the level's hint sequence switches
// between them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class SpriteRenderer;
}

class PointerScript : public engine::Component {
  public:
    enum class State : int32_t { Hidden = 0, Unpressed = 1, Pressed = 2 };

    const char* typeName() const override { return "PointerScript"; }
    void onCreate() override;

    State PointerState() const { return mPointerState; }
    void setPointerState(State state);
    // Shows the look of the current state and nothing else.
    void updateState();

    engine::SpriteRenderer* Unpressed() const { return mUnpressed.get(); }
    engine::SpriteRenderer* Pressed() const { return mPressed.get(); }
    engine::SpriteRenderer* Click() const { return mClick.get(); }

    static constexpr const char* TEMPLATE = "game/pointer_pref";

  private:
    State mPointerState = State::Hidden;
    engine::Ref<engine::SpriteRenderer> mUnpressed;
    engine::Ref<engine::SpriteRenderer> mPressed;
    engine::Ref<engine::SpriteRenderer> mClick;
};
