// Hands the canvases' geometry to the renderer: every canvas that draws on its own is laid
// out and turned into a draw list whenever the renderer asks (to check for changes and to
// draw), lowest sorting order first.
#pragma once

#include <vector>

namespace engine {

class UiDrawList;

class UiRenderer {
  public:
    // Installs the provider on the renderer (registerUiComponents does it).
    static void install();
    // Builds the lists of this moment; valid until the next call.
    static void collect(std::vector<const UiDrawList*>& out);
};

} // namespace engine
