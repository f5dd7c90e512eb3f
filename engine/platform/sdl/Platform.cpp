// The desktop's browser launch and quit flag. The browser is started with fork and execvp,
// detached by a second fork so it neither blocks the game nor leaves a zombie behind.
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>

namespace engine {
namespace {

Platform::UrlHandler& handler() {
    static Platform::UrlHandler h;
    return h;
}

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
        Log::warning(logLine("open url refused: ", url));
        return false;
    }
    Log::info(logLine("open url: ", url));
    if (!handler())
        return true;
    return handler()(url);
}

void Platform::setUrlHandler(UrlHandler h) { handler() = std::move(h); }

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

void Platform::requestQuit() { quitFlag() = true; }
bool Platform::quitRequested() { return quitFlag(); }
void Platform::clearQuit() { quitFlag() = false; }

} // namespace engine
