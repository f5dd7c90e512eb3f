// An SDL window with an OpenGL ES 3.0 context: the desktop's visible, resizable portrait
// window, or a hidden one under SDL's offscreen driver for headless screenshots.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
  public:
    struct Options {
        int width = 540;
        int height = 960;
        bool visible = true;
        bool resizable = true;
        bool vsync = true;
        std::string title = "Fresco";
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False, with a log line, when SDL's video or a GLES 3.0 context is not available.
    bool open(const Options& options);
    void close();
    bool isOpen() const { return mWindow != nullptr; }

    void swap();
    // The drawable in pixels (larger than the window on a high-density display).
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    SDL_Window* handle() const { return mWindow; }

  private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mOwnsVideo = false;
};

} // namespace engine
