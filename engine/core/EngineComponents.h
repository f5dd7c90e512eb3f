// Registration of every engine component type with the registry, one function per module.
// Explicit calls rather than static initializers, which a static library would drop.
#pragma once

namespace engine {

void registerCoreComponents();
void registerRenderComponents();
void registerUiComponents();
void registerAnimComponents();
void registerFxComponents();
void registerAudioComponents();

// Calls all of the above; Engine::initialize() does it once.
void registerEngineComponents();

} // namespace engine
