// EGL without a window: Mesa's surfaceless platform first, then the default display with a
// pbuffer.
#include "engine/render/OffscreenContext.h"

#if !defined(__EMSCRIPTEN__)

#include "engine/core/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace engine {

namespace {

// Opens an OpenGL ES 3 context through EGL with no window. create() finds a display, initializes
// it, binds the API, chooses a config, makes the context and, unless the display is surfaceless, a
// 1x1 pbuffer, then makes the context current. Each handle is stored in the object as soon as it
// exists, so release() can undo an attempt that stopped halfway. The same release() serves a
// repeated create() and the destructor.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    size_t n = std::strlen(name);
    // Accepts a match only as a whole space-separated word. Looking for EGL_A in "EGL_A_B EGL_A"
    // skips the first hit, which is followed by an underscore, and takes the second.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

} // namespace

OffscreenContext::OffscreenContext() = default;

OffscreenContext::~OffscreenContext() {
    release();
}

bool OffscreenContext::create() {
    release();
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    // Asking without a display returns the client extensions, or null where EGL has no such query;
    // hasExtension() takes null as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // Stays false when this platform gives no display, so the default display tried next
            // gets a pbuffer.
            surfaceless = display != EGL_NO_DISPLAY;
        }
    }
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        // mDisplay is not set yet, so there is nothing to release on this path; the failures after
        // it do call release().
        mError = "no EGL display";
        return false;
    }
    mDisplay = display;
    // eglCreateContext() makes a context for whichever API is bound, so this has to come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        mError = "EGL cannot bind OpenGL ES";
        release();
        return false;
    }
    // The pbuffer bit is required so that the chosen config can also back the surface made below.
    // The colour and depth sizes are minimums, not exact matches.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig() can succeed and still match nothing, hence the test of count as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        mError = "no EGL config for OpenGL ES 3";
        release();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        mError = "cannot create an OpenGL ES 3 context";
        release();
        return false;
    }
    mContext = context;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            mError = "cannot create a pbuffer";
            release();
            return false;
        }
        mSurface = surface;
    }
    // On the surfaceless path surface is still EGL_NO_SURFACE, and the context is bound without
    // one.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        mError = "cannot make the context current";
        release();
        return false;
    }
    return true;
}

void OffscreenContext::makeCurrent() {
    if (mContext)
        eglMakeCurrent(mDisplay, mSurface, mSurface, mContext);
}

void OffscreenContext::release() {
    if (!mDisplay)
        return;
    // Unbinds first: EGL puts off destroying a context or surface for as long as it is current.
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mSurface)
        eglDestroySurface(mDisplay, mSurface);
    if (mContext)
        eglDestroyContext(mDisplay, mContext);
    // The display stays initialized: Mesa shares it per process and tearing it down while
    // another context of the run uses it would pull that one away too.
    mSurface = nullptr;
    mContext = nullptr;
    // A null display makes another release() return at once, so the destructor may follow an
    // explicit call.
    mDisplay = nullptr;
}

} // namespace engine

#endif
