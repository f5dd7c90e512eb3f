// The browser game: a WebGL2 canvas that fills a phone's portrait screen (a 540x960 column on
// a desktop page), touches with several fingers and the mouse, the page's visibility as focus,
// sound through OpenAL over Web Audio, and the data folder kept in IndexedDB. The browser owns
// the frame loop: run() hands it a frame function and never returns to its caller.
#pragma once

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <functional>
#include <string_view>

namespace engine {

class WebPlatform {
  public:
    // Mounts the persistent data folder, reads its files back from IndexedDB and only then
    // calls `startGame` (which initializes the game and loads its first scene), opens the
    // canvas and drives Engine::step once per animation frame.
    static void run(const Platform::RunSettings& settings, std::function<void()> startGame);

    // Browser key codes ("KeyA", "Digit1", "ArrowUp", ...) as the engine's keys.
    static KeyCode keyFromCode(std::string_view code);

    // The longest frame time the game is told of: a hidden tab gets no frames for a while.
    static constexpr float MAX_DT = 0.1f;
    // Phones report up to three device pixels per CSS pixel; two look as sharp on a screen that
    // small and keep a software or low-end GPU at frame rate.
    static constexpr double MAX_PIXEL_RATIO = 2.0;
    static constexpr const char* CANVAS = "#canvas";
};

// Hands the cursor switch to the canvas's CSS (WebBrowser.cpp).
void installWebCursor();

} // namespace engine
