// The engine's log: plain lines to the console, optionally to a file, and to any sink a test
// installs to capture them.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Mirrors every line into FILE (appending); false when the file cannot be opened.
    static bool openFile(const std::string& path);
    static void closeFile();
    // The console is on by default; tests and the headless runner may silence it.
    static void setConsole(bool enabled);

    // RAII registration of an extra sink; the sink is removed when the handle goes.
    class SinkHandle {
      public:
        SinkHandle() = default;
        explicit SinkHandle(int id) : mId(id) {}
        SinkHandle(SinkHandle&& other) noexcept : mId(other.mId) { other.mId = 0; }
        SinkHandle& operator=(SinkHandle&& other) noexcept;
        SinkHandle(const SinkHandle&) = delete;
        SinkHandle& operator=(const SinkHandle&) = delete;
        ~SinkHandle();

      private:
        int mId = 0;
    };
    [[nodiscard]] static SinkHandle addSink(Sink sink);
};

// Collects log lines while it lives; tests assert on what the code logged.
class LogCapture {
  public:
    LogCapture();
    const std::string& text() const { return mText; }
    bool contains(std::string_view needle) const { return mText.find(needle) != std::string::npos; }
    int count(std::string_view needle) const;
    void clear() { mText.clear(); }

  private:
    std::string mText;
    Log::SinkHandle mHandle;
};

// Builds a line from pieces: logLine("saved to: ", path).
template <typename... Args> std::string logLine(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

} // namespace engine
