// Recorded touches for `--input FILE`: one event per line, `FRAME down|move|up X Y [FINGER]`,
// in pixels of a 540x960 window with the origin top-left, `#` starting a comment. Frames count
// from 0. A bad line is logged and skipped; the rest of the script still plays.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
  public:
    struct Event {
        int64_t frame = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position; // script pixels, top-left origin
        int finger = 0;
        int line = 0;
    };

    static InputScript parse(std::string_view text, const std::string& sourceName);
    // None, with a log line, when the file cannot be read.
    static std::optional<InputScript> loadFile(const std::string& path);

    // Ordered by frame; events of one frame keep their order in the file.
    const std::vector<Event>& events() const { return mEvents; }

    // Script pixels to screen pixels (origin bottom-left), stretched to the screen's size.
    static Vec2 toScreen(Vec2 scriptPosition, float screenWidth, float screenHeight);

    static constexpr float WIDTH = 540.0f;
    static constexpr float HEIGHT = 960.0f;
    static constexpr int MAX_FINGER = 9;
    static constexpr int64_t MAX_FRAME = 100000000;
    static constexpr size_t MAX_BYTES = 16u * 1024u * 1024u;

  private:
    std::vector<Event> mEvents;
};

} // namespace engine
