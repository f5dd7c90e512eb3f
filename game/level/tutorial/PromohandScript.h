// The promo hand: a large hand that stands in for the system cursor while the developer
// records the screen. It follows the finger over the board and presses with it; four looks
// ("hand1" to "hand4") let a recording pick the hand that suits it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class PromohandScript : public engine::Component {
  public:
    static constexpr int HAND_COUNT = 4;

    const char* typeName() const override { return "PromohandScript"; }
    void onCreate() override;

    int32_t HandId() const { return mHandId; }
    // Shows exactly "hand" + id; an id outside 1..4 shows none.
    void setHandId(int32_t handId);
    void down();
    void up();

    engine::Animator* Hand() const { return mHand.get(); }
    engine::GameObject* HandObject(int index) const;

    static constexpr const char* TEMPLATE = "game/promohand_pref";

  private:
    void applyHandId();

    engine::Ref<engine::Animator> mHand;
    std::array<engine::Ref<engine::GameObject>, HAND_COUNT> mHandObjects;
    int32_t mHandId = 1;
};
