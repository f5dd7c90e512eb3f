// The tap-to-continue screen that can follow a finished level: a random word of praise and an
// emoji over the game's back colour; a tap fades the screen out and loads the level scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstddef>
#include <string>

class UIFaderScript;

class CompleteScript : public engine::Component {
  public:
    static constexpr std::array<const char*, 8> PerfectValues{
        "Perfect!",     "Wow!",     "Great Job!", "Excellent!",
        "Outstanding!", "Amazing!", "Awesome!",   "Marvelous!"};
    static constexpr int EMOJI_COUNT = 4;
    // Cheer `index` of PerfectValues in the player's language.
    static std::string cheer(size_t index);

    const char* typeName() const override { return "CompleteScript"; }
    void start() override;
    void update(float dt) override;

    UIFaderScript* Fader() const { return mFader.get(); }
    bool Leaving() const { return mLeaving; }

  private:
    engine::Ref<UIFaderScript> mFader;
    bool mLeaving = false;
    bool mSceneRequested = false;
};
