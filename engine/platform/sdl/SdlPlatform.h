// The desktop game: a 540x960 portrait window that may be resized, mouse and touch input,
// keys, focus changes and the sound device, driving Engine::step once per frame.
#pragma once

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <SDL_keycode.h>

namespace engine {

class SdlPlatform {
  public:
    // Runs until the window closes, the game asks to quit or the frame count is reached.
    // Answers the process exit code: 1 when there is no window to open.
    static int run(const Platform::RunSettings& settings);

    static KeyCode keyFromSdl(SDL_Keycode key);

    static constexpr int WINDOW_WIDTH = 540;
    static constexpr int WINDOW_HEIGHT = 960;
    // The longest frame time the game is told of, so a stall does not fling things about.
    static constexpr float MAX_DT = 0.1f;
};

} // namespace engine
