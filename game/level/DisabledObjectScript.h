// The semi-transparent overlay that dims a board while another board of the level is played:
// a quad over the board that fades in and out in one second, tinted by whether the board under
// it is already solved.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

class DisabledObjectScript : public engine::Component {
  public:
    enum class ShowState { Hidden = 0, Hiding = 1, Showing = 2, Shown = 3 };

    const char* typeName() const override { return "DisabledObjectScript"; }
    void onCreate() override;
    void update(float dt) override;

    // enabledColor: the board under the overlay is already solved.
    void show(bool visible, bool enabledColor);
    void updateColor();

    bool EnabledColor() const { return mEnabledColor; }
    engine::MeshRenderer* Renderer() const { return mRenderer.get(); }
    float MaxAlpha() const { return mMaxAlpha; }
    void setMaxAlpha(float maxAlpha) { mMaxAlpha = maxAlpha; }
    float Alpha() const { return mAlpha; }
    ShowState State() const { return mState; }

    // The quad's colour for the current state.
    engine::Color color() const;

  private:
    // Templates ("game/disabled_tessellation_pref") may set MaxAlpha.
    friend void registerLevelComponents();

    bool mEnabledColor = false;
    engine::Ref<engine::MeshRenderer> mRenderer;
    float mMaxAlpha = 0.6f;
    float mAlpha = 0.0f;
    ShowState mState = ShowState::Hidden;
};
