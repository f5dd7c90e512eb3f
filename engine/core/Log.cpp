// The log's sinks: console, file and captured ones.
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

// Sends each line to the console, the open file and the registered sinks, in that order, all kept
// in one state object built on first use. Sinks are keyed by ids counting from 1, so a handle
// holding 0 owns nothing. LogCapture is itself such a sink and stores lines with the same prefixes
// as the console.
struct LogState {
    bool console = true;
    std::FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (s.console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(out, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
        std::fflush(out);
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        // A sink may remove itself while being called, so walk a copy.
        auto sinks = s.sinks;
        for (auto& [id, sink] : sinks)
            sink(level, line);
    }
}

bool Log::openFile(const std::string& path) {
    // The old file is closed first, so a failed open leaves no file at all.
    closeFile();
    state().file = std::fopen(path.c_str(), "a");
    return state().file != nullptr;
}

void Log::closeFile() {
    if (state().file) {
        std::fclose(state().file);
        state().file = nullptr;
    }
}

void Log::setConsole(bool enabled) {
    state().console = enabled;
}

Log::SinkHandle Log::addSink(Sink sink) {
    int id = state().nextId++;
    state().sinks[id] = std::move(sink);
    return SinkHandle(id);
}

Log::SinkHandle& Log::SinkHandle::operator=(SinkHandle&& other) noexcept {
    if (this != &other) {
        if (mId)
            state().sinks.erase(mId);
        mId = other.mId;
        // Zeroed so that the other handle's destructor does not remove the sink taken over here.
        other.mId = 0;
    }
    return *this;
}

Log::SinkHandle::~SinkHandle() {
    if (mId)
        state().sinks.erase(mId);
}

// The sink holds `this`, so the capture must stay where it was built. mHandle is declared after
// mText and is destroyed first, which removes the sink before the text goes.
LogCapture::LogCapture()
    : mHandle(Log::addSink([this](LogLevel level, std::string_view line) {
          mText += prefix(level);
          mText += line;
          mText += '\n';
      })) {}

// Matches do not overlap: "aa" in "aaaa" is found at 0 and 2, giving 2.
int LogCapture::count(std::string_view needle) const {
    int n = 0;
    for (size_t pos = mText.find(needle); pos != std::string::npos;
         pos = mText.find(needle, pos + needle.size()))
        ++n;
    return n;
}

} // namespace engine
