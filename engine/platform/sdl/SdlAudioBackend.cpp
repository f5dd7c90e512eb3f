// Opening the sound device. The format is fixed to what the mixer writes (32-bit float,
// stereo); only the rate may differ, and the mixer adapts to it.
#include "engine/platform/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {
namespace {

void SDLCALL pull(void*, Uint8* stream, int bytes) {
    AudioMixer::instance().mix(reinterpret_cast<float*>(stream),
                               bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::info(logLine("no sound device (", SDL_GetError(), "); sound is silent"));
            return nullptr;
        }
        backend->mOwnsAudio = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 12 ms: short enough for a tap sound to feel immediate
    want.callback = pull;
    SDL_AudioSpec have{};
    backend->mDevice =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (backend->mDevice == 0) {
        Log::info(logLine("no sound device (", SDL_GetError(), "); sound is silent"));
        return nullptr; // the destructor gives back the subsystem
    }
    backend->mFrequency = have.freq;
    Log::info(logLine("sound: ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
                      ", ", have.freq, " Hz"));
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (mDevice)
        SDL_CloseAudioDevice(mDevice);
    if (mOwnsAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::start() {
    if (mDevice)
        SDL_PauseAudioDevice(mDevice, 0);
}

void SdlAudioBackend::setPaused(bool paused) {
    if (mDevice)
        SDL_PauseAudioDevice(mDevice, paused ? 1 : 0);
}

} // namespace engine
