// Teaches alpha tracks the engine's own components with an opacity that do not implement
// AlphaTarget: interface graphics (images, raw images, texts), sprites, and renderers whose
// material has a "_TintColor". Canvas groups need nothing: their "alpha" field is enough.
#pragma once

namespace engine {

class EngineAlphaTargets {
  public:
    // Once; registerAnimComponents() calls it.
    static void install();
};

} // namespace engine
