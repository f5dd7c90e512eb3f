// A button that leads to another scene: the placeholder screens' way back into the game. With
// PlayNext it first picks the picture to play as the gallery's Play would (the current
// collection's next picture, or the next collection once this one is done) and saves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

class SceneButtonScript : public engine::Component {
  public:
    const char* typeName() const override { return "SceneButtonScript"; }
    void start() override;

    // Acts once: a second tap while the scene changes does nothing.
    void onClick();
    bool Clicked() const { return mClicked; }

    // Selects the picture the next level plays (does not save).
    static void selectNextPicture();

    std::string Scene = "main3d";
    bool PlayNext = false;

  private:
    engine::Connection mClick;
    bool mClicked = false;
};
