// Playback through the shared mixer, keyed by this source so stop() reaches its one-shots.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

// Turns component calls into voices of the shared mixer. Each source takes its own owner key when
// constructed and also remembers the id of its main voice. Volume and loop changes go to that one
// voice, while stop() and isPlaying() go by the key and so cover one-shots too.
AudioSource::AudioSource() : mOwner(AudioMixer::instance().newOwner()) {}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == mClip)
        return;
    // A new clip does not start by itself; the old one stops, as it no longer belongs here.
    if (mMainVoice) {
        AudioMixer::instance().stop(mMainVoice);
        mMainVoice = 0;
    }
    mClip = std::move(clip);
}

bool AudioSource::setClipPath(std::string_view resourcePath) {
    if (resourcePath.empty()) {
        setClip(nullptr);
        return true;
    }
    auto clip = AudioClip::load(std::string(resourcePath));
    setClip(clip);
    return clip != nullptr;
}

void AudioSource::setVolume(float volume) {
    // A volume of 1.7 becomes 1.0 and -0.5 becomes 0.0. One-shots already sounding keep the volume
    // they started with.
    mVolume = std::isfinite(volume) ? std::fmax(0.0f, std::fmin(1.0f, volume)) : 1.0f;
    if (mMainVoice)
        AudioMixer::instance().setVolume(mMainVoice, mVolume);
}

void AudioSource::setLoop(bool loop) {
    mLoop = loop;
    if (mMainVoice)
        AudioMixer::instance().setLoop(mMainVoice, loop);
}

void AudioSource::play() {
    AudioMixer& mixer = AudioMixer::instance();
    if (mMainVoice)
        mixer.stop(mMainVoice);
    // The id is 0 when there is no clip. It may outlive its voice, which does no harm because the
    // mixer does not hand out an id twice.
    mMainVoice = mixer.play(mClip, mVolume, mLoop, mOwner);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f)
        volumeScale = 1.0f;
    AudioMixer::instance().play(std::move(clip), mVolume * volumeScale, false, mOwner);
}

void AudioSource::stop() {
    AudioMixer::instance().stopOwner(mOwner);
    mMainVoice = 0;
}

bool AudioSource::isPlaying() const {
    return AudioMixer::instance().isOwnerPlaying(mOwner);
}

void AudioSource::onEnable() {
    if (mPlayOnAwake && mClip)
        play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace engine
