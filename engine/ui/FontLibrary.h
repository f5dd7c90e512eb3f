// The interface's faces and their glyph atlases. Faces are read from the assets folder first
// (packaged builds copy them there) and then from the system's font packages; a face that
// cannot be found is logged once and its text falls back to the next face in the chain:
// the requested style, DejaVu Sans for missing glyphs, the icon face for icon code points.
#pragma once

#include "engine/ui/FontAtlas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

class FontLibrary {
  public:
    enum class Style { Regular, Bold, Icons };

    struct Resolved {
        Font* font = nullptr; // nullptr when no face has the glyph (nothing is drawn)
        int glyph = 0;
    };

    // The face text of this style is measured with (its line metrics); nullptr when none of
    // the chain could be loaded.
    static Font* primary(Style style);
    // The first face of the style's chain that has the code point; then '?' in the chain.
    static Resolved resolve(char32_t codePoint, Style style);
    static FontAtlas& atlas(int bucketPixels);
    // Reads each style's own face now (while a loading screen waits) rather than when text
    // first needs it. The fallback faces are still read only when a glyph needs them (the
    // browser's first package leaves them out), and a face that is not there is left to that
    // moment, which logs it.
    static void loadFaces();

    // "regular", "bold", "icons"; false for anything else.
    static bool parseStyle(std::string_view name, Style& out);

    // Where a face is looked for: resource paths (under the assets root) then absolute files.
    struct FaceSource {
        std::string resource;
        std::string file;
    };
    static const std::vector<FaceSource>& sources(int face);
    // Tests put their own faces (or none) in place; reset() goes back to the search lists.
    static void setFace(int face, std::shared_ptr<Font> font);
    static void reset();
    // Bumped when faces or atlases are replaced, so laid-out text knows to lay out again.
    static unsigned generation();

    // Face slots, in chain order.
    static constexpr int REGULAR = 0, BOLD = 1, FALLBACK = 2, FALLBACK_BOLD = 3, ICONS = 4,
                         FACE_COUNT = 5;
};

} // namespace engine
