// One banner card of the rich collections window: the collection's title, its banner sliding
// inside the card as the card moves through the list, and one of the marks (progress, lock,
// check-mark) with the play icon on the collection being played.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class RawImage;
class RectTransform;
class Text;
} // namespace engine

class RichCollectionItem : public engine::Component {
  public:
    // Which marks a card shows, from plain values (the tests read it as a table).
    struct Marks {
        bool progressBar = false;
        bool lock = false;
        bool checkmark = false;
        bool playIcon = false;
        float fraction = 0.0f; // restored / pictures, while the bar shows
    };
    // restored and pictures of the main museum; current: the list's current collection;
    // currentSelection: the card was made for the list's current collection.
    static Marks decideMarks(int restored, int pictures, bool unlocked, bool current,
                             bool currentSelection);

    const char* typeName() const override { return "RichCollectionItem"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;

    void setGameItem(const Config::GameItemDesc& item, bool currentSelection);
    void setBottomText(const std::string& text);
    // The banner's name ("banner_hokusai"); a missing banner leaves the card's own colour.
    void setBanner(const std::string& banner);
    bool BannerPending() const { return !mBannerPending.empty(); }
    void setProgress(const Config::GameItemDesc& item, bool currentSelection);

    engine::Button* Button() const { return mButton.get(); }
    engine::RectTransform* Rect() const { return mRect.get(); }
    engine::RawImage* BackgroundImage() const { return mBackgroundImage.get(); }
    engine::GameObject* Progressbar() const { return mProgressbar.get(); }
    engine::GameObject* Lock() const { return mLock.get(); }
    engine::GameObject* Checkmark() const { return mCheckmark.get(); }
    engine::GameObject* PlayIcon() const { return mPlayIcon.get(); }
    float ParallaxLength() const { return mParallaxLength; }

  private:
    engine::Ref<engine::Button> mButton;
    engine::Ref<engine::RectTransform> mRect;
    engine::Ref<engine::RectTransform> mScroll;
    engine::Ref<engine::RectTransform> mBackground;
    engine::Ref<engine::RawImage> mBackgroundImage;
    engine::Ref<engine::GameObject> mProgressbar;
    engine::Ref<engine::GameObject> mLock;
    engine::Ref<engine::GameObject> mCheckmark;
    engine::Ref<engine::GameObject> mPlayIcon;
    // The banner still on its way, and when the card last looked for it.
    std::string mBannerPending;
    unsigned mSeenArrivals = 0;
    float mWaitingTime = 0.0f;
    float mParallaxLength = 0.0f;
};
