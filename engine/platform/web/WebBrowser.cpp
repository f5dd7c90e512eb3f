// Opening a web page from the browser game: a new tab, which keeps the game's page alive and
// gives the opened page no handle back to it.
#include "engine/platform/Platform.h"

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
// clang-format on

} // namespace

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
