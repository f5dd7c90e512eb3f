// The desktop's browser launch. The browser is started with fork and execvp, detached by a
// second fork so it neither blocks the game nor leaves a zombie behind.
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

bool Platform::launchBrowser(const std::string& url) {
    const auto command = openUrlCommand(url);
    if (command.empty())
        return false;
    // Everything the child needs is ready before fork: after it only exec and _exit are safe
    // while other threads (the audio device) run.
    std::vector<char*> argv;
    std::vector<std::string> storage = command;
    for (auto& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        Log::error("open url: cannot start a process");
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::error("open url: the browser could not be started");
        return false;
    }
    return true;
}

} // namespace engine
