// The icon name table: code points of the icon face shipped by the system's font package.
#include "engine/ui/Icons.h"

#include "engine/ui/Utf8.h"

namespace engine {

// Turns icon names into UTF-8 text through one fixed table. codePoint searches the table, and text
// and expand both rely on its 0 result to recognise an unknown name. The table is a function-local
// static, built on the first call and shared by later ones; its string_view keys point at string
// literals, so they stay valid for the whole run.
const std::vector<std::pair<std::string_view, char32_t>>& Icons::table() {
    static const std::vector<std::pair<std::string_view, char32_t>> icons{
        {"home", 0xF2DC},         {"settings", 0xF493},     {"play", 0xF40A},
        {"play_circle", 0xF40C},  {"lock", 0xF33E},         {"lock_open", 0xF33F},
        {"close", 0xF156},        {"close_circle", 0xF159}, {"star", 0xF4CE},
        {"star_outline", 0xF4D2}, {"star_circle", 0xF4CF},  {"gift", 0xF2A1},
        {"key", 0xF306},          {"key_variant", 0xF30B},  {"video", 0xF567},
        {"movie", 0xF381},        {"coin", 0xF178},         {"cash", 0xF114},
        {"trophy", 0xF538},       {"crown", 0xF1A5},        {"arrow_left", 0xF04D},
        {"arrow_right", 0xF054},  {"chevron_left", 0xF141}, {"chevron_right", 0xF142},
        {"zoom_in", 0xF34B},      {"zoom_out", 0xF34A},     {"info", 0xF2FC},
        {"info_outline", 0xF2FD}, {"check", 0xF12C},        {"check_circle", 0xF133},
        {"menu", 0xF35C},         {"list", 0xF279},         {"grid", 0xF570},
        {"sound_on", 0xF57E},     {"sound_off", 0xF581},    {"music", 0xF387},
        {"music_off", 0xF38A},    {"vibrate", 0xF566},      {"bell", 0xF09A},
        {"bell_off", 0xF09B},     {"refresh", 0xF450},      {"replay", 0xF459},
        {"skip", 0xF4AD},         {"fast_forward", 0xF211}, {"share", 0xF497},
        {"heart", 0xF2D1},        {"thumb_up", 0xF513},     {"image", 0xF2E9},
        {"images", 0xF2F9},       {"palette", 0xF3D8},      {"brush", 0xF0E3},
        {"help", 0xF2D7},         {"cart", 0xF110},         {"calendar_check", 0xF0EF},
        {"fire", 0xF238},         {"flash", 0xF241},        {"timer", 0xF51B},
        {"hand_pointer", 0xF2C7}, {"exclamation", 0xF205},  {"alert", 0xF028},
        {"eye", 0xF208},          {"eye_off", 0xF209},      {"television", 0xF502},
        {"earth", 0xF1E7},        {"ticket", 0xF516},       {"plus", 0xF415},
        {"minus", 0xF374},        {"gamepad", 0xF297},      {"giftcard", 0xF585},
    };
    return icons;
}

// Compares names one by one from the front, so the cost grows with the table and the first match
// would win if a name were entered twice. The match is exact, including case.
char32_t Icons::codePoint(std::string_view name) {
    for (auto& [key, cp] : table())
        if (key == name)
            return cp;
    return 0;
}

// Tests for 0 before encoding, so an unknown name gives an empty string instead of an encoded NUL
// character.
std::string Icons::text(std::string_view name) {
    char32_t cp = codePoint(name);
    return cp ? Utf8::encode(cp) : std::string();
}

// Copies plain stretches and swaps known names in one pass from left to right. Inserted glyphs are
// not scanned again.
std::string Icons::expand(std::string_view text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find('{', pos);
        if (open == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        size_t close = text.find('}', open + 1);
        // Without a closing brace further on, no later name can be complete either, so the rest is
        // copied as it is, open brace included.
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        std::string_view name = text.substr(open + 1, close - open - 1);
        char32_t cp = codePoint(name);
        if (cp) {
            out.append(Utf8::encode(cp));
            pos = close + 1;
        } else {
            // Not an icon ("{0}" of a format pattern): keep the brace and look further on.
            out.push_back('{');
            // Resumes just after the open brace, not after the closing one, so a name nested in
            // the rejected part is still found: "{a{coin}" first rejects "a{coin", then yields
            // "{a" and the coin glyph.
            pos = open + 1;
        }
    }
    return out;
}

} // namespace engine
