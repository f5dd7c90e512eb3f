// Reading of touch scripts. Every field is checked; a line that does not read whole is skipped
// with its line number so a hand-written script is easy to fix.
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Turns the text of a touch script into a list of events ordered by frame. The loader reads the
// whole file and hands it to the parser, which cuts it into lines, strips comments and has each
// remaining line read into one event or explained as a problem. A bad line costs only itself,
// while an unreadable or oversized file yields no script at all. Words are views into the caller's
// text, so they must not outlive it. Positions stay in script pixels until they are converted for
// a given screen.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// from_chars stops quietly at the first character that does not fit, so the end check is what
// rejects "12x". A number too large for T fails through the error code.
template <typename T> bool readInt(std::string_view word, T& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size();
}

// from_chars also accepts "inf" and "nan", which must not become positions.
bool readFloat(std::string_view word, float& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

// Empty when the line reads; otherwise what is wrong with it.
std::string readLine(std::string_view line, InputScript::Event& event) {
    const auto words = splitWords(line);
    if (words.size() < 4 || words.size() > 5)
        return "expected FRAME down|move|up X Y [FINGER]";
    if (!readInt(words[0], event.frame) || event.frame < 0 || event.frame > InputScript::MAX_FRAME)
        return "bad frame number";
    if (words[1] == "down")
        event.phase = TouchPhase::Began;
    else if (words[1] == "move")
        event.phase = TouchPhase::Moved;
    else if (words[1] == "up")
        event.phase = TouchPhase::Ended;
    else
        return "unknown action";
    if (!readFloat(words[2], event.position.x) || !readFloat(words[3], event.position.y))
        return "bad position";
    event.finger = 0;
    // Without a fifth word the touch belongs to finger 0; with one, only 0 to MAX_FINGER passes.
    if (words.size() == 5 && (!readInt(words[4], event.finger) || event.finger < 0 ||
                              event.finger > InputScript::MAX_FINGER))
        return "bad finger";
    return {};
}

} // namespace

InputScript InputScript::parse(std::string_view text, const std::string& sourceName) {
    InputScript script;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // On the last line end is text.size(), so pos lands one past it and the loop stops: for
        // "ab\ncd" (5 characters) pos goes 0, 3, 6.
        pos = end + 1;
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Blank and comment-only lines are already counted, so later line numbers still match the
        // file, but they raise no warning.
        if (splitWords(line).empty())
            continue;
        Event event;
        event.line = lineNumber;
        const std::string problem = readLine(line, event);
        if (!problem.empty()) {
            Log::warning(logLine("input script ", sourceName, ":", lineNumber, ": ", problem,
                                 ", line skipped: ", line));
            continue;
        }
        script.mEvents.push_back(event);
    }
    // Lines may name frames in any order. The sort must be stable, or a down and an up on the same
    // frame could trade places.
    std::stable_sort(script.mEvents.begin(), script.mEvents.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::loadFile(const std::string& path) {
    // A folder opens like a file and reads as nothing: it would pass for an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Log::error(logLine("input script ", path, ": is a folder, not a file"));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error(logLine("input script ", path, ": cannot be read"));
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    // The last, partly filled block makes read() fail although it delivered bytes; gcount() keeps
    // them from being lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // Checked after each block, so an endless source is given up at most one block past the
        // limit.
        if (text.size() > MAX_BYTES) {
            Log::error(logLine("input script ", path, ": larger than ", MAX_BYTES, " bytes"));
            return std::nullopt;
        }
    }
    // The loop ends the same way at the end of the file and on a read error; only bad() tells them
    // apart.
    if (in.bad()) {
        Log::error(logLine("input script ", path, ": cannot be read"));
        return std::nullopt;
    }
    InputScript script = parse(text, path);
    Log::info(logLine("input script ", path, ": ", script.mEvents.size(), " events"));
    return script;
}

Vec2 InputScript::toScreen(Vec2 p, float screenWidth, float screenHeight) {
    // On a 1080x1920 screen, script point (270, 240) gives x = 270 * 1080 / 540 = 540 and y = 1920
    // - 240 * 1920 / 960 = 1440.
    return {p.x * screenWidth / WIDTH, screenHeight - p.y * screenHeight / HEIGHT};
}

} // namespace engine
