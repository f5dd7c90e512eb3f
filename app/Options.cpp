// Parsing of the command line; every value is checked before use.
#include "app/Options.h"

#include <charconv>
#include <cstring>

namespace {

// The whole text must be consumed: "12" passes, while "12x", an empty string and a value too large
// for T fail. from_chars takes no leading spaces or plus sign, and no minus sign for an unsigned
// type.
template <typename T> bool parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// Comparing end with the start rejects text without any number, and the terminator test rejects
// trailing characters such as in "0.5s". strtof also accepts "nan" and "inf", so the caller has to
// check the range.
bool parseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end && *end == '\0' && end != text;
}

} // namespace

const char* Options::usage() {
    return "usage: fresco [--headless] [--frames N] [--dt SECONDS] [--seed N] [--data-dir DIR]\n"
           "              [--assets DIR] [--scene NAME] [--lang CODE] [--input FILE]\n"
           "              [--autoplay] [--autoplay-video watch|skip|decline]\n"
           "              [--screenshot FILE] [--resave] [--log FILE] [--cheats]\n"
           "              [--log-resources FILE] [--picture PATH]\n"
           "              [--hold-package NAME] [--offline]\n";
}

// Stops at the first bad argument. A repeated option overwrites its earlier value, and --help only
// sets a flag, so the arguments after it are still checked.
std::optional<Options> Options::parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and advances it, so the loop does not read the value again as an
        // option. Call it once per option. The next argument is taken as it stands, even if it
        // begins with dashes.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = "missing value for " + arg;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--resave") {
            o.resave = true;
        } else if (arg == "--cheats") {
            o.cheats = true;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            const char* v = value();
            // Negative counts are refused, so the default of -1 comes only from leaving the option
            // out.
            if (!v || !parseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames";
                return std::nullopt;
            }
        } else if (arg == "--dt") {
            const char* v = value();
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused too. Exactly 1 is accepted and 0 is not.
            if (!v || !parseFloat(v, o.dt) || !(o.dt > 0.0f) || o.dt > 1.0f) {
                error = "--dt needs a frame time in seconds between 0 and 1";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const char* v = value();
            // Parsed into a plain integer first and stored only on success, so a given seed of 0
            // stays distinct from no seed.
            uint64_t seed = 0;
            if (!v || !parseNumber(v, seed)) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--scene" ||
                   arg == "--lang" || arg == "--input" || arg == "--screenshot" || arg == "--log" ||
                   arg == "--autoplay-video" || arg == "--log-resources" || arg == "--picture" ||
                   arg == "--hold-package") {
            const char* v = value();
            // The lambda has already set the error message.
            if (!v)
                return std::nullopt;
            // The last branch has no test of its own: an option added to the condition above but
            // not to this chain would end up in autoplayVideo.
            std::string& target = arg == "--data-dir"        ? o.dataDir
                                  : arg == "--assets"        ? o.assetsDir
                                  : arg == "--scene"         ? o.scene
                                  : arg == "--lang"          ? o.lang
                                  : arg == "--input"         ? o.inputFile
                                  : arg == "--screenshot"    ? o.screenshot
                                  : arg == "--log"           ? o.logFile
                                  : arg == "--log-resources" ? o.resourceLog
                                  : arg == "--picture"       ? o.picture
                                  : arg == "--hold-package"  ? o.holdPackage
                                                             : o.autoplayVideo;
            target = v;
            // Keep these words in step with Autoplay::parseVideo, which recognises the same three.
            if (arg == "--autoplay-video" && o.autoplayVideo != "watch" &&
                o.autoplayVideo != "skip" && o.autoplayVideo != "decline") {
                error = "--autoplay-video takes watch, skip or decline";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return o;
}
