// What every platform shares: which addresses may be opened, who opens them, and the quit
// flag. Each platform folder only supplies launchBrowser.
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Keeps the process-wide handlers, cursor switch and quit flag, and routes addresses, files and
// cursor changes to whichever handler is installed. Each piece of state sits in a function-local
// static, built on first use, so other static initialisers can reach it in any order. Addresses
// must pass isOpenableUrl before they are handed on, while dropped paths are read whole and go
// through deliverFile. The registrations near the end hand StaticState the callbacks that reset
// the cursor and file state.
Platform::UrlHandler& handler() {
    static Platform::UrlHandler h;
    return h;
}

Platform::FileHandler& fileHandler() {
    static Platform::FileHandler h;
    return h;
}

struct CursorState {
    bool visible = true;
    Platform::CursorHandler handler;
};
CursorState& cursor() {
    static CursorState c;
    return c;
}

// Atomic, so a quit may be requested on one thread and polled on another.
std::atomic<bool>& quitFlag() {
    static std::atomic<bool> q{false};
    return q;
}

bool startsWith(const std::string& text, const char* prefix) {
    const std::string p(prefix);
    if (text.size() < p.size())
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != p[i])
            return false;
    return true;
}

} // namespace

bool Platform::isOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > 4096)
        return false;
    // Refuses control bytes, line breaks included. The unsigned cast lets bytes from 0x80 up pass,
    // where a signed char would be negative and fail the test.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    // A fixed scheme also means the address can never be read as an option of the opener.
    return (startsWith(url, "https://") || startsWith(url, "http://")) && url.size() > 8
               ? true
               : startsWith(url, "mailto:") && url.size() > 7;
}

std::vector<std::string> Platform::openUrlCommand(const std::string& url) {
    if (!isOpenableUrl(url))
        return {};
    return {"xdg-open", url};
}

bool Platform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        // A refused address may carry line breaks; one log line must stay one line.
        std::string shown = url.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        Log::warning(logLine("open url refused: ", shown));
        return false;
    }
    Log::info(logLine("open url: ", url));
    // Without a handler, true means the address was accepted, not that a page opened.
    if (!handler())
        return true;
    return handler()(url);
}

void Platform::setUrlHandler(UrlHandler h) {
    handler() = std::move(h);
}

void Platform::setFileHandler(FileHandler h) {
    fileHandler() = std::move(h);
}

bool Platform::deliverFile(const std::string& name, std::vector<uint8_t> bytes) {
    if (!fileHandler()) {
        Log::info(logLine("file ", name, " ignored: nothing takes files"));
        return false;
    }
    // A copy: the handler may replace itself.
    FileHandler h = fileHandler();
    h(name, std::move(bytes));
    return true;
}

bool Platform::deliverFilePath(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MAX_FILE_BYTES) {
        Log::warning(logLine("file ", path, error ? ": cannot be read" : ": too large to read"));
    } else {
        std::ifstream in(path, std::ios::binary);
        bytes.resize(static_cast<size_t>(size));
        // A file that shrank after its size was taken ends in a short read, which fails the
        // stream; clearing drops the partial bytes. An empty file reads zero bytes and succeeds.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            Log::warning(logLine("file ", path, ": cannot be read"));
            bytes.clear();
        }
    }
    // Either separator ends the folder part, so "a/b/c.txt" is delivered as "c.txt".
    const size_t slash = path.find_last_of("/\\");
    return deliverFile(slash == std::string::npos ? path : path.substr(slash + 1),
                       std::move(bytes));
}

void Platform::setCursorVisible(bool visible) {
    CursorState& c = cursor();
    if (c.visible == visible)
        return;
    c.visible = visible;
    if (c.handler)
        c.handler(visible);
}

bool Platform::cursorVisible() {
    return cursor().visible;
}

void Platform::setCursorHandler(CursorHandler handler) {
    CursorState& c = cursor();
    c.handler = std::move(handler);
    // Replays the remembered switch, so a change made before the handler existed still takes
    // effect.
    if (c.handler)
        c.handler(c.visible);
}

namespace {
// Assigning a fresh CursorState makes the cursor visible again and drops the handler without
// calling it.
const StaticState::Registration cursorRegistration{"Platform cursor", StaticState::Stage::Platform,
                                                   [] { cursor() = CursorState{}; }};
const StaticState::Registration fileRegistration{"Platform files", StaticState::Stage::Platform,
                                                 [] { fileHandler() = nullptr; }};
} // namespace

void Platform::requestQuit() {
    quitFlag() = true;
}
bool Platform::quitRequested() {
    return quitFlag();
}
void Platform::clearQuit() {
    quitFlag() = false;
}

} // namespace engine
