// Drawing on demand through the renderer, at the screen's size.
#include "engine/platform/FrameRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

bool& drew() {
    static bool d = false;
    return d;
}

} // namespace

bool FrameRenderer::initGL() {
    return Renderer::instance().initGL();
}

void FrameRenderer::shutdownGL() {
    if (Renderer::instance().hasGL())
        Renderer::instance().shutdownGL();
}

void FrameRenderer::install() {
    Engine::setRenderFunction([] {
        drew() = Engine::needsRedraw();
        if (drew())
            Renderer::instance().renderFrame(Screen::width(), Screen::height());
    });
}

void FrameRenderer::uninstall() {
    drew() = false;
    // Back to the renderer's own hook, which tests and tools step without a platform.
    Renderer::instance().install();
}

bool FrameRenderer::drewLastFrame() {
    return drew();
}

void FrameRenderer::forceNextFrame() {
    Renderer::instance().invalidate();
    Engine::requestRedraw();
}

} // namespace engine
