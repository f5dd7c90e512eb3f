// The consent screen: what the game's advertising does with the player's data, with three text
// buttons (agree, disagree, learn more). Either answer starts advertising and leads into the
// game; learn more opens the privacy policy in the browser. The answer itself is not kept:
// only that the screen was answered, so it is not shown again on this installation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class UIFaderScript;

class GdprScript : public engine::Component {
  public:
    enum class Choice { None, Agree, Disagree };

    const char* typeName() const override { return "GdprScript"; }
    void start() override;
    void update(float dt) override;

    // The page "learn more" opens; a setting of the scene.
    std::string privacyPolicyUrl = DEFAULT_PRIVACY_POLICY_URL;

    void onAgree();
    void onDisagree();
    void onLearnMore();

    Choice Answer() const { return mChoice; }
    bool Leaving() const { return mLeaving; }
    UIFaderScript* Fader() const { return mFader.get(); }

    // Whether the consent screen still has to be shown on this installation: until it has
    // been answered once. The data folder keeps only that it was answered.
    static bool consentDue();
    static void markAnswered();

    static constexpr const char* SCENE = "gdpr";
    static constexpr const char* ANSWERED_FILE = "consent_answered";
    static constexpr const char* FADER_TEMPLATE = "ui/ui_fader_pref";
    static constexpr const char* DEFAULT_PRIVACY_POLICY_URL =
        "https://www.example.com/fresco/privacy";
    static constexpr float FADER_SPEED = 1.0f;
    static constexpr float LEAVE_FADE_SPEED = 4.0f;
    // The text colours of a pressed button.
    static constexpr engine::Color AGREE_PRESSED{0.7f, 0.8f, 1.0f, 1.0f};
    static constexpr engine::Color REFUSE_PRESSED{1.0f, 0.0f, 0.0f, 1.0f};

  private:
    struct TextButton {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Image> underline;
        engine::Color unpressed;
        engine::Color pressed;
    };

    engine::Task fitUnderlines();
    engine::Task leaveSequence();
    void answer(Choice choice);
    void showPressed(const engine::GameObject* selected);

    std::array<TextButton, 3> mButtons;
    std::vector<engine::Connection> mClicks;
    engine::Ref<UIFaderScript> mFader;
    Choice mChoice = Choice::None;
    bool mLeaving = false;
};
