// The play/replay/video button of the gallery.
#include "game/gallery/PlayReplayButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::GameObject;

// Finds the parts of the three buttons by name once, then switches and fades them. The getters,
// activate() and setAlpha() call lookUp() first, so they can be used in any order; setPlay() and
// its siblings only choose the flags for activate(). A part that is not there leaves an empty
// reference, which is skipped or returned as null. mLookedUp goes up even then, so the search is
// not repeated.
void PlayReplayButtonScript::lookUp() {
    if (mLookedUp)
        return;
    mLookedUp = true;
    GameObject& self = gameObject();
    // Both helpers pass null on, so a missing child is not asked for a component.
    auto image = [](GameObject* o) { return o ? o->getComponent<engine::Image>() : nullptr; };
    auto text = [](GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; };
    mPlayButton = self.find("play_button");
    mPlayButtonImage = image(mPlayButton.get());
    mPlayButtonText = text(self.find("play_button/text"));
    mReplayButton = self.find("replay_button");
    mReplayButtonImage = image(mReplayButton.get());
    mVideoButton = self.find("video_button");
    mVideoButtonImage = image(mVideoButton.get());
    mVideoIcon = text(self.find("video_button/ads"));
    mVideoButtonText = text(self.find("video_button/text"));
}

GameObject* PlayReplayButtonScript::PlayButton() {
    // The comma runs lookUp() first and then returns the right-hand value; the other getters work
    // the same way.
    return lookUp(), mPlayButton.get();
}
GameObject* PlayReplayButtonScript::ReplayButton() {
    return lookUp(), mReplayButton.get();
}
GameObject* PlayReplayButtonScript::VideoButton() {
    return lookUp(), mVideoButton.get();
}
engine::Image* PlayReplayButtonScript::PlayButtonImage() {
    return lookUp(), mPlayButtonImage.get();
}
engine::Text* PlayReplayButtonScript::PlayButtonText() {
    return lookUp(), mPlayButtonText.get();
}
engine::Image* PlayReplayButtonScript::ReplayButtonImage() {
    return lookUp(), mReplayButtonImage.get();
}
engine::Image* PlayReplayButtonScript::VideoButtonImage() {
    return lookUp(), mVideoButtonImage.get();
}
engine::Text* PlayReplayButtonScript::VideoButtonText() {
    return lookUp(), mVideoButtonText.get();
}

// All three are set on each call, so the button shown before goes off without the caller clearing
// it.
void PlayReplayButtonScript::activate(bool play, bool replay, bool video) {
    lookUp();
    if (GameObject* o = mPlayButton.get())
        o->setActive(play);
    if (GameObject* o = mReplayButton.get())
        o->setActive(replay);
    if (GameObject* o = mVideoButton.get())
        o->setActive(video);
}

void PlayReplayButtonScript::setPlay() {
    activate(true, false, false);
}
void PlayReplayButtonScript::setReplay() {
    activate(false, true, false);
}
void PlayReplayButtonScript::setVideo() {
    activate(false, false, true);
}
void PlayReplayButtonScript::setDisabled() {
    activate(false, false, false);
}

void PlayReplayButtonScript::setAlpha(float alpha) {
    // Hidden buttons are covered too, so one switched on later already has this alpha. The casts
    // give the list of images and texts a single element type.
    lookUp();
    // Only the alpha: each part keeps its own colour (ink on gold, paper on wood and wine).
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(mPlayButtonImage.get()),
                               static_cast<engine::Graphic*>(mPlayButtonText.get()),
                               static_cast<engine::Graphic*>(mReplayButtonImage.get()),
                               static_cast<engine::Graphic*>(mVideoButtonImage.get()),
                               static_cast<engine::Graphic*>(mVideoIcon.get()),
                               static_cast<engine::Graphic*>(mVideoButtonText.get())})
        if (g)
            g->setAlpha(alpha);
}
