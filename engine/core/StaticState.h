// Process-wide state that every test must find fresh. Each module registers, next to its
// statics, how to put them back; a test program resets them all before every test, so no
// test can leave a subscription, a singleton or a flag behind for the next one.
#pragma once

#include <string>
#include <vector>

namespace engine {

class StaticState {
  public:
    // Resets run stage by stage: scene objects go first (their onDestroy may still reach
    // process-wide state), then the owners of subscriptions, then plain values and events,
    // and the platform's stand-ins last.
    enum class Stage { Scenes, Owners, Values, Platform };
    using Reset = void (*)();

    // Registers at static initialization, in the file that owns the state:
    //   const engine::StaticState::Registration registration{"Game", Stage::Values, reset};
    // A static library links an object file only when something uses a symbol of it, so the
    // registering file must be the one that defines the state (a `static inline` member in a
    // header can be used without it): then whoever can touch the state links its reset.
    struct Registration {
        Registration(const char* name, Stage stage, Reset reset);
    };

    static void add(const char* name, Stage stage, Reset reset);
    // Every registered reset, stage by stage, each stage in registration order.
    static void resetAll();
    // The resets of one stage only (a test's "new process" keeps its disk and clock).
    static void resetStage(Stage stage);
    static std::vector<std::string> names();
};

} // namespace engine
