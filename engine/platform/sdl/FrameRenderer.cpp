// Drawing on demand through the renderer, at the screen's size.
#include "engine/platform/sdl/FrameRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

#if __has_include("engine/render/Renderer.h")
#include "engine/render/Renderer.h"
// Installs a render function that draws only when the engine needs a redraw and records that in
// gDrew; without the renderer header, initGL answers false and the drawing call is left out.
#define FRESCO_HAVE_RENDERER 1
#endif

namespace engine {
namespace {

bool gDrew = false;

} // namespace

bool FrameRenderer::initGL() {
#ifdef FRESCO_HAVE_RENDERER
    return Renderer::instance().initGL();
#else
    return false;
#endif
}

void FrameRenderer::install() {
    Engine::setRenderFunction([] {
        // Stored before the early return, so a skipped frame reads as not drawn.
        gDrew = Engine::needsRedraw();
        if (!gDrew)
            return;
#ifdef FRESCO_HAVE_RENDERER
        Renderer::instance().renderFrame(Screen::width(), Screen::height());
#endif
    });
}

void FrameRenderer::uninstall() { Engine::setRenderFunction(nullptr); }

bool FrameRenderer::drewLastFrame() { return gDrew; }

void FrameRenderer::forceNextFrame() { Engine::requestRedraw(); }

} // namespace engine
