// The command line of `fresco`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    int frames = -1; // exit after this many frames; -1 runs until closed
    float dt = 0.0f; // fixed frame time; 0 uses the real clock
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    std::string scene = "init";
    std::string lang;
    std::string inputFile;
    bool autoplay = false;
    std::string autoplayVideo; // what the bot does with rewarded videos (Autoplay::Video)
    std::string screenshot;
    bool resave = false;
    bool cheats = false; // the level's developer panel behind its hidden button
    std::string logFile;
    // Every resource file the run reads, one path a line in the order first read (the web
    // build's first package is made from such a log).
    std::string resourceLog;
    // The picture the level plays ("gfx/hokusai_wave"), in place of the player's selection.
    std::string picture;
    // A painting package kept back, as if the browser were still fetching it; with `offline`
    // its fetch fails.
    std::string holdPackage;
    bool offline = false;
    bool help = false;

    // Parses argv; answers none with a message in `error` for bad input.
    static std::optional<Options> parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
