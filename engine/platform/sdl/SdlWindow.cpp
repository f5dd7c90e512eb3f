// Window and context creation. The attributes are set before the window exists, as SDL asks;
// a failure at any step unwinds what was made and leaves the caller on the null renderer.
#include "engine/platform/sdl/SdlWindow.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

// Holds one SDL window, its GL context and, where nobody had started it before, SDL's video
// subsystem. Opening acquires them in the order video, window, context, and closing releases them
// in reverse, each step guarded by its own member. That is why the same close serves the
// destructor, a second call and an open that stopped halfway.
SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::open(const Options& options) {
    close();
    // Video that was already running leaves mOwnsVideo false, so close does not shut it down under
    // whoever started it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::error(logLine("video: ", SDL_GetError()));
            return false;
        }
        mOwnsVideo = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high density allowed, a 540x960 window on a display scaled by 2 can have a 1080x1920
    // drawable, hence two separate size queries.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!mWindow) {
        Log::error(logLine("window: ", SDL_GetError()));
        close();
        return false;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        Log::error(logLine("GLES 3.0 context: ", SDL_GetError()));
        close();
        return false;
    }
    SDL_GL_MakeCurrent(mWindow, mContext);
    // A refused swap interval is only logged, and open still succeeds.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::info("vsync is not available; frames are paced by the clock");
    return true;
}

void SdlWindow::close() {
    if (mContext) {
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
    }
    if (mWindow) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (mOwnsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mOwnsVideo = false;
    }
}

void SdlWindow::swap() {
    if (mWindow)
        SDL_GL_SwapWindow(mWindow);
}

void SdlWindow::drawableSize(int& width, int& height) const {
    // Zeroed first, so a closed window answers 0 by 0 instead of leaving the caller's old values.
    width = height = 0;
    if (mWindow)
        SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

void SdlWindow::windowSize(int& width, int& height) const {
    width = height = 0;
    if (mWindow)
        SDL_GetWindowSize(mWindow, &width, &height);
}

} // namespace engine
