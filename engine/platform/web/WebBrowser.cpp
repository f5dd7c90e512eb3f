// Opening a web page from the browser game: a new tab, which keeps the game's page alive and
// gives the opened page no handle back to it. And the pointer over the canvas, shown or hidden.
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebPlatform.h"

#include "engine/core/Log.h"

#include <emscripten.h>

namespace engine {
namespace {

// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, fresco_open_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, fresco_canvas_cursor, (int visible), {
    if (Module['canvas'])
        Module['canvas'].style.cursor = visible ? "auto" : "none";
});
// clang-format on

} // namespace

void installWebCursor() {
    Platform::setCursorHandler([](bool visible) { fresco_canvas_cursor(visible ? 1 : 0); });
}

bool Platform::launchBrowser(const std::string& url) {
    if (!isOpenableUrl(url))
        return false;
    if (!fresco_open_tab(url.c_str())) {
        Log::error("open url: the browser refused a new tab");
        return false;
    }
    return true;
}

} // namespace engine
