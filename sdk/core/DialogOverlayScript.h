// A simulated service screen: a panel with a title, a body text and a row of buttons (the
// cross-promotion interstitial, the privacy form, the rating prompt, the mediation test
// screen). It answers once with the index of the pressed button, or -1 when something
// destroyed it first. A full-screen one takes the focus from the game while it is up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "sdk/core/HouseContent.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
} // namespace engine

namespace sdk {

class DialogOverlayScript : public engine::Component {
  public:
    using Closed = std::function<void(int)>;

    struct Desc {
        std::string name; // object name, for finding it ("privacy_form")
        std::string title;
        std::string body;
        std::vector<std::string> buttons;
        bool fullScreen = false;
        // A house promotion: the card of the game's own content instead of title and body;
        // the last button becomes a round close cross in the card's corner.
        bool house = false;
        std::optional<HousePromotion> promotion;
    };

    static DialogOverlayScript* open(const Desc& desc, Closed onClosed);
    // The open dialog of that object name, or nullptr.
    static DialogOverlayScript* find(const std::string& name);

    const char* typeName() const override { return "DialogOverlayScript"; }

    // Closes it as if button `index` was pressed.
    void choose(int index);
    bool closed() const { return mClosed; }
    int buttonCount() const { return static_cast<int>(mButtons.size()); }
    engine::Button* button(int index) const;
    const Desc& desc() const { return mDesc; }

    void onDestroy() override;

  private:
    void build();
    void buildHouse();
    void addButton(engine::Button* button, int index);
    void finish(int index);

    Desc mDesc;
    Closed mOnClosed;
    bool mClosed = false;
    bool mDestroying = false;
    std::vector<engine::Ref<engine::Button>> mButtons;
    std::vector<engine::Connection> mClicks;
};

} // namespace sdk
