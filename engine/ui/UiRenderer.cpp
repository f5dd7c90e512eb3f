// The renderer's source of interface geometry.
#include "engine/ui/UiRenderer.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"

#include <memory>

namespace engine {

namespace {
// One list per drawing canvas, kept to reuse their storage from frame to frame.
std::vector<std::unique_ptr<UiDrawList>>& lists() {
    static std::vector<std::unique_ptr<UiDrawList>> storage;
    return storage;
}
} // namespace

void UiRenderer::collect(std::vector<const UiDrawList*>& out) {
    auto canvases = Canvas::drawingCanvases();
    auto& storage = lists();
    while (storage.size() < canvases.size())
        storage.push_back(std::make_unique<UiDrawList>());
    for (size_t i = 0; i < canvases.size(); ++i) {
        // Objects made after the late updates (end-of-frame sequences) get laid out too.
        canvases[i]->refresh();
        canvases[i]->build(*storage[i]);
        out.push_back(storage[i].get());
    }
}

void UiRenderer::install() {
    Renderer::instance().setUiProvider([](std::vector<const UiDrawList*>& out) { collect(out); });
}

} // namespace engine
