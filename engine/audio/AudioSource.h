// A component that plays sounds: one main clip (which may loop) and any number of overlapping
// one-shots, all through the shared mixer. Everything it plays stops with it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

void registerAudioComponents();

class AudioSource : public Component {
  public:
    AudioSource();

    std::shared_ptr<AudioClip> clip() const { return mClip; }
    void setClip(std::shared_ptr<AudioClip> clip);
    // Loads by resource path; false (and no clip) when it cannot be loaded.
    bool setClipPath(std::string_view resourcePath);

    float volume() const { return mVolume; }
    void setVolume(float volume);
    bool loop() const { return mLoop; }
    void setLoop(bool loop);
    bool playOnAwake() const { return mPlayOnAwake; }
    void setPlayOnAwake(bool playOnAwake) { mPlayOnAwake = playOnAwake; }

    // Restarts the main clip from its beginning.
    void play();
    // Plays `clip` once over whatever else is playing, at volume() x volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot of this source.
    void stop();
    // True while the main clip or any one-shot of this source is sounding.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend void registerAudioComponents();

    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mPlayOnAwake = false;
    uint64_t mOwner = 0;
    uint64_t mMainVoice = 0;
};

} // namespace engine
