// Content that comes in packages after start-up (the browser game fetches its paintings and the
// rest of its art while the player plays). The game asks for a package when it will soon need
// it; the platform fetches it and reports back. On the desktop everything is on disk: nobody
// installs a fetcher, a request does nothing and every package stays `Unknown`.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Packages {
  public:
    enum class State {
        Unknown,  // never asked for, or nobody fetches packages here
        Fetching, // asked for; the platform is on it
        Arrived,  // its files are in (Resources::arrived was told)
        Failed,   // the fetch failed (offline, a server error); a new request tries again
    };

    // Starts the fetch of `name` unless it is on its way or in. A failed package is tried
    // again. Without a fetcher nothing happens.
    static void request(const std::string& name);
    static State state(const std::string& name);
    // Whether anyone fetches packages in this run (the browser game, the held-package switch).
    static bool fetching();

    // The platform's reports. `paths` are the resource paths the package brought.
    static void arrived(const std::string& name, const std::vector<std::string>& paths);
    static void failed(const std::string& name, const std::string& reason);

    // Moves on with every change of any package's state, for those that poll.
    static unsigned generation();

    using Fetcher = std::function<void(const std::string& name)>;
    static void setFetcher(Fetcher fetcher);
};

} // namespace engine
