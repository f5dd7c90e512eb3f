// One show request, one answer. Wraps a completion callback so that the first answer is
// passed on and any later one is dropped, and so that a service that never answers is
// reported as a failure after a bound: no flow of the game can hang on an ad or pay twice.
#pragma once

#include <functional>
#include <string>

class CompletionGuard {
  public:
    using Done = std::function<void(bool)>;

    // `what` names the request in log lines ("interstitial INTER_EndLevel").
    static Done wrap(std::string what, Done onDone, float boundSeconds);
};
