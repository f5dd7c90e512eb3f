// Where the mixer's sound goes. A device backend pulls mixed samples on its own thread; the
// null backend, used when there is no sound device (headless runs, tests), consumes them at
// the pace of the game's frames so sounds still start, end and loop in game time.
#pragma once

namespace engine {

class AudioMixer;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // The rate the backend plays at; the mixer resamples every clip to it.
    virtual int frequency() const = 0;
    // Called once per frame on the main thread with the frame's real time.
    virtual void update(AudioMixer& mixer, float dt) = 0;
    // Whether the backend's thread reads the mixer by itself.
    virtual bool pulls() const = 0;
};

} // namespace engine
