// The bootstrap scene's component: brings the game's state and its services up, then opens the
// first scene a player sees. A brand-new player goes straight into the first level, a
// returning one to the gallery; on the installation's first start the consent screen comes
// first and leads on from there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/startup/ScenePreload.h"

#include <string>

class InitScript : public engine::Component {
  public:
    const char* typeName() const override { return "InitScript"; }
    void onCreate() override;
    void start() override;

    // A new game: the main museum still has a collection to restore, and the player stands at
    // the start of the current museum's first collection. Both the bootstrap and the consent
    // screen decide with this, so the two can never send the same player to different scenes.
    static bool isNewGame();
    // The first playable scene for the player as saved: "main3d" for a new game, else
    // "gallery".
    static const char* firstSceneName();

    bool NewGame() const { return mNewGame; }
    bool ConsentDue() const { return mConsentDue; }
    // The scene the load sequence opens (known once the start-up sequence has decided).
    const std::string& LaunchScene() const { return mLaunchScene; }

    static constexpr float LOAD_STEP_WAIT = 0.1f;
    // Wall time a frame of the waits gives the first level's preparation: little enough that
    // a promotion shown over the waits keeps its frame rate.
    static constexpr double PRELOAD_MS_PER_FRAME = 8.0;

    // What the waits prepare of the first level (empty when another scene comes first).
    const ScenePreload& Preload() const { return mPreload; }

  private:
    engine::Task startup();
    engine::Task loadSequence();
    engine::Task preloadSequence();

    bool mNewGame = false;
    bool mConsentDue = false;
    std::string mLaunchScene;
    ScenePreload mPreload;
    engine::SequenceHandle mPreloading;
};
