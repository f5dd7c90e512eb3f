// Loading of the interface faces and the fallback chain.
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Font.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {

namespace {

struct State {
    std::array<std::shared_ptr<Font>, FontLibrary::FACE_COUNT> faces;
    std::array<bool, FontLibrary::FACE_COUNT> tried{};
    // Resources::arrivals() when a missing face was last looked for: a face that arrives later
    // (the browser game's fonts come after the first screen) is found on the next use.
    std::array<unsigned, FontLibrary::FACE_COUNT> triedAt{};
    std::array<bool, FontLibrary::FACE_COUNT> pinned{}; // put in place by a test
    std::map<int, std::unique_ptr<FontAtlas>> atlases;
    unsigned generation = 1;
    unsigned seenArrivals = 0;
};

State& state() {
    static State s;
    return s;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    auto size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > Resources::MAX_RESOURCE_BYTES)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

std::shared_ptr<Font> loadFace(int face) {
    for (const auto& source : FontLibrary::sources(face)) {
        if (Resources::exists(source.resource)) {
            if (auto bytes = Resources::bytes(source.resource))
                if (auto font = Font::fromBytes(std::move(*bytes), source.resource))
                    return font;
        }
        if (auto bytes = readFile(source.file))
            if (auto font = Font::fromBytes(std::move(*bytes), source.file))
                return font;
    }
    return nullptr;
}

Font* face(int index) {
    State& s = state();
    const bool again = s.tried[index] && !s.faces[index] && !s.pinned[index] &&
                       s.triedAt[index] != Resources::arrivals();
    if (!s.tried[index] || again) {
        s.tried[index] = true;
        s.triedAt[index] = Resources::arrivals();
        s.faces[index] = loadFace(index);
        if (!s.faces[index] && !again)
            Log::warning(logLine("font not found: ", FontLibrary::sources(index).front().file));
        if (s.faces[index] && again) {
            Log::info(logLine("font arrived: ", FontLibrary::sources(index).front().resource));
            // Text laid out without the face lays itself out again.
            ++s.generation;
        }
    }
    return s.faces[index].get();
}

// The faces tried for a style, in order.
const std::vector<int>& chain(FontLibrary::Style style) {
    static const std::vector<int> regular{FontLibrary::REGULAR, FontLibrary::FALLBACK,
                                          FontLibrary::ICONS};
    static const std::vector<int> bold{FontLibrary::BOLD, FontLibrary::REGULAR,
                                       FontLibrary::FALLBACK_BOLD, FontLibrary::FALLBACK,
                                       FontLibrary::ICONS};
    static const std::vector<int> icons{FontLibrary::ICONS, FontLibrary::REGULAR,
                                        FontLibrary::FALLBACK};
    switch (style) {
    case FontLibrary::Style::Bold:
        return bold;
    case FontLibrary::Style::Icons:
        return icons;
    default:
        return regular;
    }
}

} // namespace

const std::vector<FontLibrary::FaceSource>& FontLibrary::sources(int index) {
    static const std::vector<std::vector<FaceSource>> lists{
        {{"fonts/Comfortaa-Regular.ttf",
          "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"}},
        {{"fonts/Comfortaa-Bold.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}},
        {{"fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {{"fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
        {{"fonts/materialdesignicons-webfont.ttf",
          "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"}},
    };
    return lists[static_cast<size_t>(index)];
}

Font* FontLibrary::primary(Style style) {
    // The line metrics of text come from the first face of the chain that exists, but icons
    // laid out as text keep the interface face's line height so they align with labels.
    if (style == Style::Icons) {
        if (Font* f = face(REGULAR))
            return f;
    }
    for (int index : chain(style))
        if (Font* f = face(index))
            return f;
    return nullptr;
}

namespace {
// Icons live in the private use areas, where no text face has anything the game means: they
// go to the icon face first, so an icon beside a label does not load the fallback faces.
bool privateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}
} // namespace

FontLibrary::Resolved FontLibrary::resolve(char32_t codePoint, Style style) {
    if (privateUse(codePoint))
        if (Font* f = face(ICONS))
            if (int g = f->glyphIndex(codePoint))
                return {f, g};
    for (int index : chain(style))
        if (Font* f = face(index))
            if (int g = f->glyphIndex(codePoint))
                return {f, g};
    if (codePoint != U'?' && codePoint != U' ' && codePoint != U'\t')
        for (int index : chain(style))
            if (Font* f = face(index))
                if (int g = f->glyphIndex(U'?'))
                    return {f, g};
    // A space with no glyph still advances: the first face answers glyph 0 and its metrics.
    for (int index : chain(style))
        if (Font* f = face(index))
            return {f, 0};
    return {};
}

void FontLibrary::loadFaces() {
    std::error_code error;
    for (int index : {REGULAR, BOLD, ICONS})
        for (const FaceSource& source : sources(index))
            if (Resources::exists(source.resource) ||
                std::filesystem::is_regular_file(source.file, error)) {
                face(index);
                break;
            }
}

FontAtlas& FontLibrary::atlas(int bucketPixels) {
    auto& slot = state().atlases[bucketPixels];
    if (!slot)
        slot = std::make_unique<FontAtlas>(bucketPixels);
    return *slot;
}

bool FontLibrary::parseStyle(std::string_view name, Style& out) {
    if (name == "regular" || name == "interface" || name.empty())
        out = Style::Regular;
    else if (name == "bold")
        out = Style::Bold;
    else if (name == "icons")
        out = Style::Icons;
    else
        return false;
    return true;
}

void FontLibrary::setFace(int index, std::shared_ptr<Font> font) {
    State& s = state();
    s.faces[index] = std::move(font);
    s.tried[index] = true;
    s.pinned[index] = true;
    s.atlases.clear();
    ++s.generation;
}

void FontLibrary::reset() {
    State& s = state();
    s.faces = {};
    s.tried = {};
    s.pinned = {};
    s.atlases.clear();
    ++s.generation;
}

unsigned FontLibrary::generation() {
    // Files arrived while a face was missing: text laid out without it lays out again, and
    // that asks for the face anew.
    State& s = state();
    if (s.seenArrivals != Resources::arrivals()) {
        s.seenArrivals = Resources::arrivals();
        for (int i = 0; i < FACE_COUNT; ++i)
            if (s.tried[i] && !s.faces[i] && !s.pinned[i]) {
                ++s.generation;
                break;
            }
    }
    return s.generation;
}

} // namespace engine
