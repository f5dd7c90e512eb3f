// The gallery's secret-gallery button: a gift look in the main museum (it leads to the secret
// gallery) and a home look in the secret one (it leads back). Each look is its own button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

class SecretButtonScript : public engine::Component {
  public:
    const char* typeName() const override { return "SecretButtonScript"; }
    void onCreate() override;

    void setHome();
    void setGift();
    // Both looks call the same action.
    void addListener(std::function<void()> action);

    engine::Button* Home() const { return mHome.get(); }
    engine::Button* Gift() const { return mGift.get(); }

  private:
    engine::Ref<engine::Button> mHome;
    engine::Ref<engine::Button> mGift;
    std::vector<engine::Connection> mConnections;
};
