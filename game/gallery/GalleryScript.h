// The museum scene's controller. Only what the level needs of it exists so far: how the last
// level ended, which the gallery reads once when it is set up to play the hand-back.
#pragma once

#include "engine/core/Component.h"

class GalleryScript : public engine::Component {
  public:
    enum class LevelFinishMode { None = 0, Progress = 1, Replay = 2 };

    // Set by the level just before it returns to the gallery: Progress when the collection's
    // next unrestored picture was completed, Replay for a picture restored before.
    static inline LevelFinishMode FinishedLevel = LevelFinishMode::None;

    const char* typeName() const override { return "GalleryScript"; }
};
