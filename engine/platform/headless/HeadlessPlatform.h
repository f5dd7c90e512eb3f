// Runs the game without a window: fixed frame time, a frame count, no sound device. With a
// screenshot path it draws through SDL's offscreen video driver (EGL on Mesa's software
// rasterizer) and writes the last frame as a PNG; otherwise the renderer's null device draws.
#pragma once

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform {
  public:
    // Answers the process exit code: 1 when a screenshot was asked for and none was written.
    static int run(const Platform::RunSettings& settings);

    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;
    static constexpr float DEFAULT_DT = 1.0f / 60.0f;
    // A run without --frames ends here unless the game quits first, so a bot or a test that
    // never finishes cannot hang its caller.
    static constexpr int DEFAULT_MAX_FRAMES = 100000;
};

} // namespace engine
