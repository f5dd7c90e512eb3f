// Reads the current GL framebuffer and writes it as a PNG, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
  public:
    // Needs a current GL context; false, with a log line, when reading or writing fails.
    static bool capture(const std::string& path, int width, int height);
    // RGBA rows as GL reads them (bottom row first) to a PNG file.
    static bool writePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& bottomUpRgba);
};

} // namespace engine
