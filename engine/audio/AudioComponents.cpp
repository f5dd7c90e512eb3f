// Registers this module's component types.
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"

namespace engine {

// Binds the text names of AudioSource's fields: clip, volume and loop pass through its setters,
// while playOnAwake is written straight to the member.
void registerAudioComponents() {
    ComponentRegistry::add<AudioSource>("AudioSource")
        .custom("clip", [](AudioSource& s, std::string_view path) { return s.setClipPath(path); })
        .field("volume", &AudioSource::setVolume)
        .field("loop", &AudioSource::setLoop)
        .field("playOnAwake", &AudioSource::mPlayOnAwake);
}

} // namespace engine
