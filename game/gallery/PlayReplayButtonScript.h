// The gallery's play/replay/video button: exactly one of its three buttons shows (or none).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// Holds references to the button's parts and fills them on first use, so no setup call is needed.
// The look and the alpha are set independently of each other.
class PlayReplayButtonScript : public engine::Component {
  public:
    const char* typeName() const override { return "PlayReplayButtonScript"; }

    void setPlay();
    void setReplay();
    void setVideo();
    void setDisabled();
    void setAlpha(float alpha);

    // This and the getters below give null when the child or its component is missing.
    engine::GameObject* PlayButton();
    engine::GameObject* ReplayButton();
    engine::GameObject* VideoButton();
    engine::Image* PlayButtonImage();
    engine::Text* PlayButtonText();
    engine::Image* ReplayButtonImage();
    engine::Image* VideoButtonImage();
    engine::Text* VideoButtonText();

  private:
    void lookUp();
    void activate(bool play, bool replay, bool video);

    // Stays true once set: children added after the first lookup are not found.
    bool mLookedUp = false;
    engine::Ref<engine::GameObject> mPlayButton;
    engine::Ref<engine::Image> mPlayButtonImage;
    engine::Ref<engine::Text> mPlayButtonText;
    engine::Ref<engine::GameObject> mReplayButton;
    engine::Ref<engine::Image> mReplayButtonImage;
    engine::Ref<engine::GameObject> mVideoButton;
    engine::Ref<engine::Image> mVideoButtonImage;
    // A Text without a getter, reached only by setAlpha().
    engine::Ref<engine::Text> mVideoIcon;
    engine::Ref<engine::Text> mVideoButtonText;
};
