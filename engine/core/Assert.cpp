// Where a broken invariant ends the process: the log gets the line first (a test's capture or
// --log file keeps it), then the process aborts so a debugger or sanitizer shows the stack.
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    std::string text = std::string("assertion failed: ") + condition + " (" + message + ") at " +
                       file + ":" + std::to_string(line);
    Log::error(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::detail
