// The link between the frame loop and the renderer: the platform installs the engine's render
// function here, so a frame is drawn only when something asked for it, and knows afterwards
// whether there is a new picture to show.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FrameRenderer {
  public:
    // Sets up the renderer on the current GL context; false when it cannot use it.
    static bool initGL();
    // Before the context goes: the renderer returns to its null device.
    static void shutdownGL();
    // Installs the render function on the engine. Without GL the renderer's null device
    // draws, so headless runs count the same work.
    static void install();
    // Logs "frames drawn: N of M (scene)" for every scene that was in front while installed.
    static void uninstall();
    // Whether the last Engine::step drew a frame.
    static bool drewLastFrame();
    // Engine frames run and frames drawn, per scene in front, since install().
    struct SceneFrames {
        std::string scene;
        long long frames = 0;
        long long drawn = 0;
    };
    static const std::vector<SceneFrames>& sceneFrames();
    // The next frame is drawn whatever changed (the frame a screenshot is taken of).
    static void forceNextFrame();
};

} // namespace engine
