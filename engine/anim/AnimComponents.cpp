// Registers this module's component types.
#include "engine/core/EngineComponents.h"

namespace engine {

void registerAnimComponents() {}

} // namespace engine
