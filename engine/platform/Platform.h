// What the game asks of the operating system beyond the window: opening a web page in the
// system browser, showing or hiding the system cursor and ending the run. Each platform folder
// implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Platform {
  public:
    // How a run goes, from the command line.
    struct RunSettings {
        int frames = -1;        // stop after this many frames; -1 runs until closed
        float dt = 0.0f;        // fixed frame time; 0 follows the clock
        std::string screenshot; // PNG of the last frame, when set
    };

    // Opens `url` in the system browser. Only http, https and mailto addresses are opened;
    // anything else is refused with a log line. Answers whether the page was handed on.
    static bool openUrl(const std::string& url);
    static bool isOpenableUrl(const std::string& url);
    // The program and its arguments that open `url`: the address is always one argument of
    // its own and never passes through a shell. Empty for an address that is refused.
    static std::vector<std::string> openUrlCommand(const std::string& url);

    // Who opens pages. None (the default, for tests and headless runs) only logs; the desktop
    // window installs launchBrowser.
    using UrlHandler = std::function<bool(const std::string&)>;
    static void setUrlHandler(UrlHandler handler);
    // Starts the command of openUrlCommand as a detached process.
    static bool launchBrowser(const std::string& url);

    // A file the player hands the game: dropped onto the desktop window or chosen with the
    // page's file picker. The bytes arrive whole; `name` is for messages only.
    using FileHandler = std::function<void(const std::string& name, std::vector<uint8_t> bytes)>;
    static void setFileHandler(FileHandler handler);
    // Passes a file on to the handler; false when none is installed.
    static bool deliverFile(const std::string& name, std::vector<uint8_t> bytes);
    // Reads a dropped file from disk and delivers it. A file that cannot be read, or is
    // larger than MAX_FILE_BYTES, is delivered empty so the game can say so.
    static bool deliverFilePath(const std::string& path);
    static constexpr size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    // The system cursor over the game's window: shown by default. The switch is kept here, so
    // a window made later (or none, headless) starts the way the game last asked; the
    // platform's window installs what applies it (SDL, the web canvas).
    static void setCursorVisible(bool visible);
    static bool cursorVisible();
    using CursorHandler = std::function<void(bool visible)>;
    // Installing a handler applies the current state to it at once.
    static void setCursorHandler(CursorHandler handler);

    static void requestQuit();
    static bool quitRequested();
    static void clearQuit();
};

} // namespace engine
