// The gallery's interface controller: controls, caption, Play and the window routing.
#include "game/gallery/GalleryUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"
#include "game/core/PlatformHelper.h"
#include "game/core/User.h"
#include "game/features/missions/DailyMission.h"
#include "game/features/missions/DailyMissionWindow.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/features/rvmeter/RvMeterWindow.h"
#include "game/features/rvmeter/RvRewardBase.h"
#include "game/features/shop/NotEnoughGoldWindow.h"
#include "game/features/shop/UpgradeButtonScript.h"
#include "game/gallery/CollectionsWindow.h"
#include "game/gallery/GalleryPictureScript.h"
#include "game/gallery/GalleryProgressBar.h"
#include "game/gallery/GalleryScript.h"
#include "game/gallery/InfoWindows.h"
#include "game/gallery/LockedCollectionWindow.h"
#include "game/gallery/PlayReplayButtonScript.h"
#include "game/gallery/RichCollectionsWindow.h"
#include "game/gallery/SecretButtonScript.h"
#include "game/gallery/TutorialPointerScript.h"
#include "game/level/GameScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIShowHide.h"
#include "game/ui/settings/CongratulationsWindow.h"
#include "game/ui/settings/SettingsWindow.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;

namespace {

// A null root, a path that leads nowhere and an object without the component all end in an empty
// Ref. Callers can therefore bind a scene that lacks some control and test just the Ref later.
template <class T> engine::Ref<T> componentAt(GameObject* root, std::string_view path) {
    GameObject* object = root ? root->find(path) : nullptr;
    return engine::Ref<T>(object ? object->getComponent<T>() : nullptr);
}

// Asked afresh on each call, since a video can become ready or be used up at any moment. Without
// an advertisement object the answer is no, which steers the upgrade look to gold and a closed
// picture's Play to disabled.
bool videoReady() {
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}

// Looks at the main museum whichever museum is on show. A missing description counts as not
// complete, while one without collections passes the loop and counts as complete.
bool allMainComplete() {
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    if (!main)
        return false;
    User::Museum& museum = Game::User().MainMuseum();
    for (const auto& collection : main->Collections())
        if (!museum.isComplete(collection->CollectionId()))
            return false;
    return true;
}

std::string localized(const std::string& key) {
    return Game::Loc().getString(key);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Decisions

GalleryUI::Buttons GalleryUI::decideButtons(const ButtonsInput& in) {
    // The choice depends on nothing but `in`, so the same input gives the same controls.
    // showButtons collects the input and applies the result. Fields not assigned below keep the
    // defaults of Buttons.
    Buttons b;
    const bool v = in.visible;
    b.main = v;
    // The arrows stop at the ends of the row: with 5 spots, spot 0 has no left arrow and spot 4 no
    // right one.
    b.left = v && in.nearestSpot > 0;
    b.right = v && in.nearestSpot < in.spotCount - 1;
    b.secretNext = v && in.secretMuseum;
    b.progressBar = v && !in.secretMuseum;
    // The last spot offers no zoom even when its picture is unfogged; with 5 spots, zooming ends
    // at index 3.
    b.zoomIn = v && in.fog == User::FoggedState::Unfogged && in.nearestSpot < in.spotCount - 1;
    // Zoom-out is the one control that needs the others hidden: it appears when `visible` is false
    // and the camera is zoomed, and goes away once the rest return.
    b.zoomOut = !v && in.zoomed;
    b.infoImage = in.fog == User::FoggedState::Unfogged;
    // Fog is tested first, so a picture that is not unfogged cannot be upgraded whatever its
    // frame. With the shop disabled, frame 1 shows the gold price, frame 2 offers a video or falls
    // back to gold without a price, and 0 or anything above 2 is plain gold. An enabled shop makes
    // all of these plain gold.
    if (in.fog != User::FoggedState::Unfogged) {
        b.upgrade = UpgradeLook::Disabled;
    } else if (in.frame == 0 || in.frame > 2 || in.shopEnabled) {
        b.upgrade = UpgradeLook::Gold;
    } else if (in.frame == 2) {
        b.upgrade = in.videoReady ? UpgradeLook::Video : UpgradeLook::Gold;
    } else {
        b.upgrade = UpgradeLook::Gold;
        b.upgradeGold = in.frameCost;
    }
    // Closed comes before replay, so a closed picture can only be opened through a video and is
    // disabled while none is ready. An Opened picture falls through to Replay or Play like an
    // unfogged one.
    if (in.fog == User::FoggedState::Closed)
        b.play = in.videoReady ? PlayLook::Video : PlayLook::Disabled;
    else if (in.allowReplay)
        b.play = PlayLook::Replay;
    else
        b.play = PlayLook::Play;
    return b;
}

// Turns a camera position into a share of the whole collection. The divisor is the number of gaps
// between pictures, not of pictures. With 5 pictures, nearest spot 2 and the camera a quarter of
// the way back to spot 1, the result is (2 - 0.25) / 4 = 0.4375.
float GalleryUI::progressObserver(int nearest, float fraction, int pictureCount) {
    // A collection of one picture has no stretch to move along.
    if (pictureCount - 1 <= 0)
        return 0.0f;
    return (static_cast<float>(nearest) + fraction) / static_cast<float>(pictureCount - 1);
}

// Finds the picture by its place in the whole museum rather than in the collection, so a spot past
// the collection's last picture still has an answer. Returns null when the museum, the collection
// or its pictures are missing, or the spot is negative.
const Config::PictureDesc* GalleryUI::pictureAtSpot(int nearestSpot) const {
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    const GalleryScript* gallery = mGallery.get();
    const Config::CollectionDesc* collection = gallery ? gallery->Collection() : nullptr;
    if (!museum || !collection || museum->PictureArray().empty() ||
        collection->Pictures().empty() || nearestSpot < 0)
        return nullptr;
    const auto& all = museum->PictureArray();
    // The collection's first picture supplies the offset, and the remainder wraps the end of the
    // museum to its start. In a museum of 12 with a collection starting at 8, spot 3 gives 11 and
    // spot 4 gives 12 % 12 = 0.
    const size_t index = (static_cast<size_t>(nearestSpot) +
                          static_cast<size_t>(collection->Pictures().front()->IndexInMuseum())) %
                         all.size();
    return all[index];
}

// Answers whether Play should repeat the picture at this spot instead of going on with the next
// unrestored one. Both showButtons and handlePlayClick ask it, so the button's look and its effect
// follow the same rule.
bool GalleryUI::allowReplay(int nearestSpot) const {
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    // With the main museum finished, each of its spots allows a replay, even when
    // Game::AllowReplay is off. The secret museum does not get this shortcut and has to pass the
    // tests below.
    if (allMainComplete() && museum && !museum->Secret())
        return true;
    if (!Game::AllowReplay || !museum || museum->PictureArray().empty())
        return false;
    const Config::PictureDesc* p = pictureAtSpot(nearestSpot);
    if (!p)
        return false;
    const auto& all = museum->PictureArray();
    // The picture after p is taken from the museum's order, wrapping from last to first. Both need
    // a frame, so the newest restored picture, whose successor is still bare, does not count as a
    // replay and Play leads onward from it.
    const Config::PictureDesc* q = all[(static_cast<size_t>(p->IndexInMuseum()) + 1) % all.size()];
    User::Museum& progress = Game::User().CurrentMuseum();
    return progress.getFrame(p->CollectionId(), p->IndexInCollection()) != 0 &&
           progress.getFrame(q->CollectionId(), q->IndexInCollection()) != 0;
}

// ---------------------------------------------------------------------------------------------
// Creation

engine::Button* GalleryUI::connect(GameObject* object, void (GalleryUI::*handler)()) {
    // The subscription's lambda holds a bare `this`, so it is kept in mConnections and must be
    // dropped no later than this object. A missing object or button makes no connection and
    // returns null.
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (button)
        mConnections.push_back(
            button->onClick().subscribe([this, handler] { (this->*handler)(); }));
    return button;
}

// Binds controls by their paths in the scene. mGallery is not needed yet: the handlers fetch it
// when they run and give up when it is empty, so setGalleryScript may come later.
void GalleryUI::onCreate() {
    GameObject* canvas = GameObject::findInScene("canvas");
    if (!canvas) {
        engine::Log::error("gallery: the scene has no canvas; the interface stays empty");
        return;
    }
    mCanvas = canvas;
    mSafeArea = canvas->find("safe_area");
    // Gold, missions and settings are looked up below the safe area, most other controls below the
    // canvas itself. Without a safe area the canvas takes its place, and the same relative paths
    // are tried there.
    GameObject* safe = mSafeArea.get() ? mSafeArea.get() : canvas;

    // 1. Gold.
    mGoldBar = componentAt<UIShowHide>(safe, "gold_bar");
    mGoldText = componentAt<engine::Text>(safe, "gold_bar/text");
    for (const char* name : {"gold_bar/abgroup1", "gold_bar/abgroup2", "gold_bar/abgroup3"})
        if (GameObject* indicator = safe->find(name))
            GameObject::destroy(indicator);

    // 2. The rewarded-video meter.
    mRvMeterButton = componentAt<UIShowHide>(canvas, "rvmeter_button");
    connect(canvas->find("rvmeter_button"), &GalleryUI::handleRvMeterClick);
    // The meter's parts are searched from the button's own object, so their paths are relative to
    // it. showButtons updates all three together with the button.
    if (GameObject* meter = canvas->find("rvmeter_button")) {
        mRvMeterExclamation = meter->find("exclamation");
        mRvMeterProgress = componentAt<engine::Image>(meter, "progress");
        mRvMeterButtonPointer = componentAt<TutorialPointerScript>(meter, "pointer");
    }

    // 3. Zoom, collections, secret gallery, missions, settings, arrows.
    mZoomInButton = componentAt<UIShowHide>(canvas, "zoomin_button");
    connect(canvas->find("zoomin_button"), &GalleryUI::handleZoomInClick);
    mZoomOutButton = componentAt<UIShowHide>(canvas, "zoomout_button");
    connect(canvas->find("zoomout_button"), &GalleryUI::handleZoomOutClick);
    mMenuButton = componentAt<UIShowHide>(canvas, "menu_button");
    connect(canvas->find("menu_button"), &GalleryUI::handleMenuClick);
    mSecretButton = componentAt<UIShowHide>(canvas, "secret_button");
    // The museum on show decides the button's look for the life of the scene. Both looks share one
    // listener, because handleSecretClick reads the current museum itself and goes to the other
    // one.
    if (auto secret = componentAt<SecretButtonScript>(canvas, "secret_button"); secret.get()) {
        const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
        if (museum && museum->Secret())
            secret->setHome();
        else
            secret->setGift();
        secret->addListener([this] { handleSecretClick(); });
    } else {
        engine::Log::warning("gallery: no secret button");
    }
    mDailyMissionButton = componentAt<UIShowHide>(safe, "daily_mission_button");
    connect(safe->find("daily_mission_button"), &GalleryUI::handleDailyMissionClick);
    if (GameObject* missions = safe->find("daily_mission_button"))
        mDailyMissionExclamation = missions->find("exclamation");
    mSettingsButton = componentAt<UIShowHide>(safe, "settings_button");
    connect(safe->find("settings_button"), &GalleryUI::handleSettingsClick);
    mLeftButton = componentAt<UIShowHide>(canvas, "left_button");
    connect(canvas->find("left_button"), &GalleryUI::handleLeftClick);
    mRightButton = componentAt<UIShowHide>(canvas, "right_button");
    connect(canvas->find("right_button"), &GalleryUI::handleRightClick);

    // 4. The caption.
    if (GameObject* camera = GameObject::findInScene("camera"))
        mCamera = camera->getComponent<engine::Camera>();
    // These four stay hidden, and the name and painter appear on `label` instead. The two texts
    // are still bound below, and syncFloatTextValues goes on writing to them, but
    // syncFloatTextPosition leaves them where they are.
    for (const char* name : {"author_bk", "author_text", "title_bk", "title_text"})
        if (GameObject* o = canvas->find(name))
            o->setActive(false);
    mAuthorText = componentAt<engine::Text>(canvas, "author_text");
    mTitleText = componentAt<engine::Text>(canvas, "title_text");
    mInfoText = componentAt<engine::Text>(canvas, "info_text");
    mLabel = canvas->find("label");
    mLabelTitle = componentAt<engine::Text>(canvas, "label/title");
    mLabelAuthor = componentAt<engine::Text>(canvas, "label/author");
    mProgressBar = componentAt<UIShowHide>(canvas, "pb");
    mProgressBarScript = componentAt<GalleryProgressBar>(canvas, "pb");

    // 5. Next of the secret museum.
    mSecretNextButton = componentAt<UIShowHide>(canvas, "secret_next_button");
    if (GameObject* next = canvas->find("secret_next_button")) {
        const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
        const Config::MuseumDesc* main = Game::MainMuseumDesc();
        // The button is of use only if the main museum has a collection left to finish and the
        // collection on show is fogged. An empty id means that none is left; the object is then
        // switched off and gets no handler.
        std::string uncompleted;
        if (main && !main->Collections().empty())
            uncompleted = Game::User().MainMuseum().getUncompletedCollection(
                main->Collections().front()->CollectionId());
        if (!uncompleted.empty() && collection && collection->Fogged()) {
            connect(next, &GalleryUI::handleSecretNextClick);
            if (auto* text = componentAt<engine::Text>(next, "text").get())
                text->setText(localized("next"));
        } else {
            next->setActive(false);
        }
    }

    // 6. The frame shop.
    mUpgradeButton = componentAt<UIShowHide>(canvas, "upgrade_shop_button");
    // -- frame shop widget --
    mUpgradeButtonScript = componentAt<UpgradeButtonScript>(canvas, "upgrade_shop_button");
    // With the widget, the click belongs to whichever button it reports as active; without it, to
    // the control itself. Both routes fill mUpgradeButtonButton and mUpgradeText, so showButtons
    // need not know which one was taken.
    if (UpgradeButtonScript* widget = mUpgradeButtonScript.get()) {
        engine::Button* active = widget->GetActiveButton();
        mUpgradeButtonButton =
            connect(active ? &active->gameObject() : nullptr, &GalleryUI::handleUpgradeClick);
        mUpgradeText = widget->UpgradeText();
    } else {
        mUpgradeButtonButton =
            connect(canvas->find("upgrade_shop_button"), &GalleryUI::handleUpgradeClick);
        mUpgradeText = componentAt<engine::Text>(canvas, "upgrade_shop_button/text");
    }
    // -- end frame shop widget --
    if (auto* text = mUpgradeText.get())
        text->setText(localized("upgrade"));
    showControl(mUpgradeButton.get(), true);

    // 7. Play, replay, video.
    mPlayReplayButton = componentAt<UIShowHide>(canvas, "play_replay_button");
    mPlayReplayButtonScript = componentAt<PlayReplayButtonScript>(canvas, "play_replay_button");
    // Play and Replay share a handler, since handlePlayClick works out again from the player's
    // progress which of the two applies. The look is therefore no input to the action. Video has
    // its own handler because an ad must finish first.
    if (PlayReplayButtonScript* widget = mPlayReplayButtonScript.get()) {
        connect(widget->PlayButton(), &GalleryUI::handlePlayClick);
        connect(widget->ReplayButton(), &GalleryUI::handlePlayClick);
        connect(widget->VideoButton(), &GalleryUI::handleVideoClick);
        if (engine::Text* text = widget->PlayButtonText())
            text->setText(localized("next"));
        if (engine::Text* text = widget->VideoButtonText())
            text->setText(localized("shop.freeunlock"));
    }
    showControl(mPlayReplayButton.get(), true);

    // 8. Info.
    mInfoButton = componentAt<UIShowHide>(canvas, "info_button");
    // The click and the image sit on a child, while showing and hiding act on the parent. This
    // lets showButtons remove the image for a fogged picture without disturbing the parent's own
    // state.
    connect(canvas->find("info_button/button"), &GalleryUI::handleInfoClick);
    mInfoButtonImage = componentAt<engine::Image>(canvas, "info_button/button");
    showControl(mInfoButton.get(), true);

    // 9. Next collection.
    mNextButton = componentAt<engine::Image>(canvas, "next_button");
    // Next is another way into handlePlayClick. In a collection with full progress and no replay,
    // that call leads to the choice of another collection rather than to a level.
    connect(canvas->find("next_button"), &GalleryUI::handlePlayClick);
    mNextButtonText = componentAt<engine::Text>(canvas, "next_button/text");
    if (auto* text = mNextButtonText.get())
        text->setText(localized("next"));

    // 10. The fader, which the window host also raises as the windows' backdrop.
    mWindows.createFader(canvas);

    // 11. Gold.
    showGold();
    // The amount is written once before subscribing, as the event reports later changes only. The
    // handler ignores the difference it is given and reads the total again, so the text cannot
    // drift from the player's gold.
    mConnections.push_back(
        Game::OnGoldChanged.subscribe([this](int diff) { handleGoldChanged(diff); }));
    // --- settings: the caption and label follow a change of language (game/ui/settings) ---
    mConnections.push_back(LanguageSetting::OnChanged.subscribe([this] {
        // Only a flag is raised, because the caption's values are handed in from outside through
        // syncFloatTextValues. mGallery is read when the event fires, so a gallery attached after
        // this subscription is still reached.
        if (GalleryScript* gallery = mGallery.get())
            gallery->ForceUpdateTitles = true;
    }));

    // 12. The secret museum's welcome.
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    if (museum && museum->Secret()) {
        // The count is read before it is raised, so the welcome belongs to the entry that finds it
        // at 0. Opening the window calls showButtons with spot -1, which works even while no
        // gallery is attached.
        if (Game::User().EnterSecretGalleryCount() == 0)
            showWelcomeSecretGallery();
        Game::User().incEnterSecretGalleryCount();
    }
}

void GalleryUI::setGalleryScript(GalleryScript* gallery) {
    // The progress bar takes its collection here and nowhere else in this class, so the gallery
    // must have chosen its collection before this call. A gallery without one leaves the bar as it
    // was.
    mGallery = gallery;
    if (GalleryProgressBar* bar = mProgressBarScript.get())
        if (gallery && gallery->Collection())
            bar->setCollection(gallery->Collection());
}

void GalleryUI::onDestroy() {
    // Ends the click, gold and language subscriptions, whose lambdas would otherwise call into an
    // object that is gone.
    mConnections.clear();
}

void GalleryUI::showGold() {
    if (engine::Text* text = mGoldText.get())
        text->setText(Game::User().GoldStr());
}

void GalleryUI::handleGoldChanged(int diff) {
    (void)diff;
    showGold();
}

// Accepts null so that callers can pass the content of an empty Ref for a control the scene does
// not have.
void GalleryUI::showControl(UIShowHide* control, bool visible) {
    if (control)
        control->show(visible);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void GalleryUI::update(float dt) {
    const GalleryScript* gallery = mGallery.get();
    GalleryProgressBar* bar = mProgressBarScript.get();
    const Config::PictureDesc* current = Game::CurrentPictureDesc();
    // The bar follows the camera only while the selected picture belongs to the collection the
    // gallery opened with. Once the selection moves to another collection, the bar would measure
    // against the wrong pictures, so it rests.
    if (!gallery || !bar || !current || gallery->InitCollectionId != current->CollectionId())
        return;
    const Config::CollectionDesc* collection = gallery->Collection();
    if (!collection || collection->Fogged())
        return;
    const int n = gallery->getNearestSpot();
    const GameObject* rig = gallery->CameraObject.get();
    if (n < 0 || !rig)
        return;
    const float x = rig->transform().position().x;
    const auto& spots = gallery->PictureSpots;
    const float sx = spots[static_cast<size_t>(n)].x;
    // The camera's distance from the nearest spot as a share of the gap to the neighbour on its
    // side, negative to the left. With spots at 0, 20 and 40 and the nearest at 20, x = 15 gives
    // -0.25 and x = 25 gives 0.25. To the right of the last spot there is no neighbour and it
    // stays 0. The span tests prevent a division by zero.
    float f = 0.0f;
    if (n > 0 && x < sx) {
        const float span = sx - spots[static_cast<size_t>(n - 1)].x;
        f = span > 0.0f ? (x - sx) / span : 0.0f;
    } else if (n < gallery->SpotCount() - 1) {
        const float span = spots[static_cast<size_t>(n + 1)].x - sx;
        f = span > 0.0f ? (x - sx) / span : 0.0f;
    }
    bar->progress(dt, progressObserver(n, f, collection->PictureCount()));
}

// ---------------------------------------------------------------------------------------------
// Controls

void GalleryUI::showButtons(bool visible, int nearestSpot) {
    // Runs in three steps: gather the state into ButtonsInput, let decideButtons choose, then
    // apply the choice to the controls that exist. Nothing calls it each frame from here, so
    // whatever changes the spot, the zoom or a window must call it again to refresh the controls.
    const GalleryScript* gallery = mGallery.get();
    const Config::CollectionDesc* collection = gallery ? gallery->Collection() : nullptr;
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    ButtonsInput in;
    in.visible = visible;
    in.nearestSpot = nearestSpot;
    in.spotCount = gallery ? gallery->SpotCount() : 0;
    in.pictureCount = collection ? collection->PictureCount() : 0;
    // Frame and fog are read only for a real picture. The spot past the last picture, and the -1
    // passed when a window opens, keep the defaults of ButtonsInput instead of asking the museum
    // for an index it does not have.
    if (collection && nearestSpot >= 0 && nearestSpot < in.pictureCount) {
        User::Museum& progress = Game::User().CurrentMuseum();
        in.frame = progress.getFrame(collection->CollectionId(), nearestSpot);
        in.fog = progress.getFogged(collection->CollectionId(), nearestSpot);
    }
    in.secretMuseum = museum && museum->Secret();
    in.zoomed = gallery && gallery->Zoomed();
    in.shopEnabled = Game::Config() && Game::Config()->ShopEnabled();
    // Video readiness is sampled here. A video that becomes ready afterwards changes the look only
    // at the next call, which is why handleVideoClick tests it once more.
    in.videoReady = videoReady();
    in.allowReplay = allowReplay(nearestSpot);
    in.frameCost = Game::Config() ? Game::Config()->FrameCost() : 0;
    const Buttons b = decideButtons(in);
    mLastButtons = b;

    for (UIShowHide* control :
         {mGoldBar.get(), mMenuButton.get(), mSecretButton.get(), mSettingsButton.get(),
          mUpgradeButton.get(), mPlayReplayButton.get(), mInfoButton.get()})
        showControl(control, b.main);
    // Missions and the video meter report their own state, so their visibility is settled here and
    // not in decideButtons. Neither shows before it is initialized, and the meter also goes away
    // once complete.
    const bool missions = visible && DailyMission::Inst().Initialized();
    showControl(mDailyMissionButton.get(), missions);
    if (GameObject* exclamation = mDailyMissionExclamation.get())
        exclamation->setActive(missions && DailyMission::Inst().HasCompleted());
    showControl(mLeftButton.get(), b.left);
    showControl(mRightButton.get(), b.right);
    showControl(mSecretNextButton.get(), b.secretNext);
    showControl(mProgressBar.get(), b.progressBar);
    RvMeter& meter = RvMeter::Inst();
    const bool meterOn = meter.Initialized();
    showControl(mRvMeterButton.get(), visible && meterOn && !meter.Complete());
    if (GameObject* exclamation = mRvMeterExclamation.get())
        exclamation->setActive(visible && meterOn && meter.hasUnclaimed());
    // A full meter fills three quarters of the image, so a progress of 0.5 becomes a fill of
    // 0.375.
    if (engine::Image* fill = mRvMeterProgress.get())
        fill->setFillAmount(meter.ProgressScale01() * 0.75f);
    if (TutorialPointerScript* pointer = mRvMeterButtonPointer.get()) {
        // The pointer shows while exactly one reward has been reached and is still unclaimed.
        // Claiming it or reaching a second one turns the pointer off at the next call.
        if (visible && meterOn && meter.getReachedRewardCount() == 1 && meter.hasUnclaimed())
            pointer->enable();
        else
            pointer->disable();
    }
    showControl(mZoomInButton.get(), b.zoomIn);
    showControl(mZoomOutButton.get(), b.zoomOut);

    // Looks and captions change only on a call that shows the controls. A hiding call leaves them
    // alone, so a control on its way out does not switch its face. A positive price is written as
    // a coin and a number, such as "{coin} 50"; without a price the caption is the localized word.
    if (visible) {
        // -- frame shop widget --
        if (UpgradeButtonScript* widget = mUpgradeButtonScript.get()) {
            if (b.upgrade == UpgradeLook::Disabled)
                widget->setDisabled();
            else if (b.upgrade == UpgradeLook::Video)
                widget->setVideo();
            else
                widget->setGold(b.upgradeGold);
        }
        // -- end frame shop widget --
        if (engine::Text* text = mUpgradeText.get())
            text->setText(b.upgrade == UpgradeLook::Disabled
                              ? localized("upgrade")
                              : (b.upgradeGold > 0 ? "{coin} " + std::to_string(b.upgradeGold)
                                                   : localized("upgrade")));
        if (PlayReplayButtonScript* widget = mPlayReplayButtonScript.get()) {
            switch (b.play) {
            case PlayLook::Play:
                widget->setPlay();
                break;
            case PlayLook::Replay:
                widget->setReplay();
                break;
            case PlayLook::Video:
                widget->setVideo();
                break;
            case PlayLook::Disabled:
                widget->setDisabled();
                break;
            }
        }
    }
    // With the shop enabled, the button responds only while visible and in front of a picture that
    // has a frame. Without the shop the Disabled look alone blocks it, whether or not the controls
    // are being shown.
    if (engine::Button* button = mUpgradeButtonButton.get()) {
        const bool framed =
            collection && nearestSpot >= 0 && nearestSpot < in.pictureCount && in.frame != 0;
        button->setInteractable(b.upgrade != UpgradeLook::Disabled &&
                                (!in.shopEnabled || (visible && framed)));
    }
    // Fog alone governs this image. Visibility is already handled by its parent control, which
    // follows b.main above.
    if (engine::Image* image = mInfoButtonImage.get())
        image->gameObject().setActive(b.infoImage);
}

// Moves the zoom-out control alone, past decideButtons. mLastButtons is not updated, and the next
// showButtons decides the control afresh.
void GalleryUI::showZoomOut(bool visible) {
    showControl(mZoomOutButton.get(), visible);
}

GameObject* GalleryUI::ZoomOutButtonObject() const {
    const UIShowHide* control = mZoomOutButton.get();
    return control ? &control->gameObject() : nullptr;
}

// The three strings come from the caller and are written as they are. The label does not use them:
// its text is worked out here from the nearest spot, so it can be empty while the strings are not.
void GalleryUI::syncFloatTextValues(const std::string& authorValue, const std::string& titleValue,
                                    const std::string& infoValue) {
    if (engine::Text* text = mAuthorText.get())
        text->setText(authorValue);
    if (engine::Text* text = mTitleText.get())
        text->setText(titleValue);
    if (engine::Text* text = mInfoText.get())
        text->setText(infoValue);
    // The museum label under the picture: the localized title and painter of the picture in
    // front of the camera, or nothing when it is not restored.
    const GalleryScript* gallery = mGallery.get();
    const Config::PictureDesc* picture = nullptr;
    if (gallery && gallery->Collection()) {
        const int n = gallery->getNearestSpot();
        // There can be more spots than pictures, and an entry can be an empty Ref, so the index
        // and the pointer are both tested before use.
        const GalleryPictureScript* shown = n >= 0 && n < static_cast<int>(gallery->Pictures.size())
                                                ? gallery->Pictures[static_cast<size_t>(n)].get()
                                                : nullptr;
        // Three things must hold for a label: the spot lies within the collection, the picture's
        // object is active, and the picture has a frame. A restored picture that is still switched
        // off therefore has no label yet.
        if (shown && n < gallery->Collection()->PictureCount() &&
            shown->gameObject().activeSelf() &&
            Game::User().CurrentMuseum().getFrame(gallery->Collection()->CollectionId(), n) != 0)
            picture = shown->PictureDesc();
    }
    if (GameObject* label = mLabel.get())
        label->setActive(picture != nullptr);
    if (picture) {
        // The picture's file name is the stem of its localization keys: a file named x uses x.name
        // for the title, and x.author and x.year joined by a comma for the second line.
        const std::string name = picture->FileName();
        if (engine::Text* text = mLabelTitle.get())
            text->setText(localized(name + ".name"));
        if (engine::Text* text = mLabelAuthor.get())
            text->setText(localized(name + ".author") + ", " + localized(name + ".year"));
    }
}

// Of the three positions only infoPosition counts: the info text and the label are both placed at
// that point and share one alpha. The signature still takes all three, so callers pass a full
// caption.
void GalleryUI::syncFloatTextPosition(engine::Vec3 authorPosition, engine::Vec3 titlePosition,
                                      engine::Vec3 infoPosition, float alpha) {
    (void)authorPosition;
    (void)titlePosition;
    const engine::Camera* camera = mCamera.get();
    const GameObject* canvas = mCanvas.get();
    if (!camera || !canvas)
        return;
    engine::Vec3 screen = camera->worldToScreenPoint(infoPosition);
    screen.z = 0.0f;
    const auto* canvasComponent = canvas->getComponent<engine::Canvas>();
    // Screen pixels become canvas units by dividing by the canvas scale: 600 pixels at a scale of
    // 1.5 is 400 units. A missing canvas component or a scale that is not positive counts as 1,
    // which also rules out a division by zero.
    const float scale = canvasComponent ? canvasComponent->scaleFactor() : 1.0f;
    const engine::Vec2 at(screen.x / (scale > 0.0f ? scale : 1.0f),
                          screen.y / (scale > 0.0f ? scale : 1.0f));
    if (engine::Text* text = mInfoText.get()) {
        if (auto* rect = text->gameObject().rectTransform())
            rect->setAnchoredPosition(at);
        // The info text is a single graphic, so its own colour carries the alpha. The label has
        // several parts and fades through its CanvasGroup, which leaves their colours untouched.
        text->setColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
    }
    if (GameObject* label = mLabel.get()) {
        if (auto* rect = label->rectTransform())
            rect->setAnchoredPosition(at);
        if (auto* group = label->getComponent<engine::CanvasGroup>())
            group->setAlpha(alpha);
    }
}

// Crossfades the picture's controls into the Next button as alpha runs from 0 to 1. Play, upgrade
// and info fade out by alpha 1/3, and Next begins to appear at 2/3, so the two sets are never seen
// together. At 0.25 the first set stands at 0.25 and Next at 0; at 0.5 both are 0; at 0.75 Next
// has reached 0.25.
void GalleryUI::syncPlayNextAlpha(float alpha) {
    // Touches change hands at a quarter of full strength: below 0.25 the picture's controls take
    // them, above 0.75 Next does, and in between neither. Without that, a nearly invisible image
    // could still catch a tap.
    const bool below = alpha < 0.25f;
    const float f = std::clamp(1.0f - 3.0f * alpha, 0.0f, 1.0f);
    // Every part of a control fades with it (its icons and labels too), each keeping its own
    // colour; only the images take touches, and only while the control is mostly there.
    auto fade = [](GameObject* control, float a) {
        if (control)
            for (engine::Graphic* g : control->getComponentsInChildren<engine::Graphic>(true))
                g->setAlpha(a);
    };
    if (PlayReplayButtonScript* widget = mPlayReplayButtonScript.get()) {
        for (engine::Image* image :
             {widget->PlayButtonImage(), widget->ReplayButtonImage(), widget->VideoButtonImage()})
            if (image)
                image->setRaycastTarget(below);
        widget->setAlpha(f);
        fade(&widget->gameObject(), f);
    }
    if (const UIShowHide* upgrade = mUpgradeButton.get()) {
        if (auto* image = upgrade->gameObject().getComponent<engine::Image>())
            image->setRaycastTarget(below);
        // -- frame shop widget: its buttons sit on children --
        for (engine::Button* button :
             upgrade->gameObject().getComponentsInChildren<engine::Button>(true))
            if (auto* image = button->gameObject().getComponent<engine::Image>())
                image->setRaycastTarget(below);
        fade(&upgrade->gameObject(), f);
    }
    if (engine::Image* image = mInfoButtonImage.get())
        image->setRaycastTarget(below);
    if (const UIShowHide* info = mInfoButton.get())
        fade(&info->gameObject(), f);
    const float n = std::clamp(3.0f * std::clamp(alpha, 0.0f, 1.0f) - 2.0f, 0.0f, 1.0f);
    if (engine::Image* image = mNextButton.get()) {
        image->setRaycastTarget(alpha > 0.75f);
        fade(&image->gameObject(), n);
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

void GalleryUI::handlePlayClick() {
    GalleryScript* gallery = mGallery.get();
    const Config::MuseumDesc* museumDesc = Game::CurrentMuseumDesc();
    if (!gallery || !museumDesc)
        return;
    User& user = Game::User();
    User::Museum& museum = user.CurrentMuseum();
    const int n = gallery->getNearestSpot();
    // A replay starts the picture in front of the camera. pictureAtSpot may have crossed into
    // another collection, so the current collection is set together with the selected picture;
    // setting only one would leave the two disagreeing.
    if (allMainComplete() || allowReplay(n)) {
        if (const Config::PictureDesc* p = pictureAtSpot(n)) {
            museum.setCurrentCollectionId(p->CollectionId());
            museum.setSelected(p->CollectionId(), p->IndexInCollection());
        }
    } else {
        const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
        if (!collection)
            return;
        const std::string& id = collection->CollectionId();
        // Full progress leaves nothing to play here. The player picks another collection in the
        // window, or is sent straight to the main museum's next one when that window is off. No
        // selection is made or saved on this route.
        if (museum.isFullProgress(id)) {
            if (Game::RichWindow != Game::RichWindowMode::Off)
                showRichCollections();
            else
                handleSecretNextClick();
            return;
        }
        // Progress counts the restored pictures, so it is also the index of the next one: with 2
        // of 5 restored, index 2 is played. The cap at count - 1 keeps the index inside the
        // collection.
        museum.setSelected(id, std::min(museum.getProgress(id), collection->PictureCount() - 1));
    }
    // Saved after the selection is set and before the scene changes, so the stored state already
    // names the picture about to be played.
    Game::save();
    GameScript::FromStatic = false;
    engine::Log::info("gallery: play");
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}

// Skips the replay question and the full-progress detour of handlePlayClick and uses only its rule
// for the next index. Without a collection, or with an empty one, there is nothing to start
// directly and the ordinary Play takes over.
void GalleryUI::playUnlockedCollection() {
    // The collection just unlocked is current; Play could replay the picture in front of the
    // camera instead, so its first picture to restore is started directly.
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    if (!collection || collection->PictureCount() == 0) {
        handlePlayClick();
        return;
    }
    User::Museum& museum = Game::User().CurrentMuseum();
    const std::string& id = collection->CollectionId();
    museum.setSelected(id, std::min(museum.getProgress(id), collection->PictureCount() - 1));
    Game::save();
    GameScript::FromStatic = false;
    engine::Log::info("gallery: play the unlocked collection " + id);
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
}

void GalleryUI::handleSecretNextClick() {
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    if (!main || main->Collections().empty())
        return;
    User& user = Game::User();
    User::Museum& museum = user.MainMuseum();
    // Works on the main museum even when called from the secret one. The current collection is
    // kept while unfinished; otherwise an uncompleted one is looked for, starting from the first
    // collection.
    std::string id = museum.getCurrentCollectionId();
    bool startLevel = true;
    if (museum.isComplete(id))
        id = museum.getUncompletedCollection(main->Collections().front()->CollectionId());
    // No uncompleted collection is left. The current one is used again, but the gallery is opened
    // instead of a level, as there is nothing new to restore.
    if (id.empty()) {
        id = museum.getCurrentCollectionId();
        startLevel = false;
    }
    if (id.empty())
        return;
    // The museum is switched first, then the collection and picture within it. The next scene gets
    // nothing but its name, so these choices must be in place before it loads.
    user.setCurrentMuseumId(Config::MAIN_MUSEUM);
    museum.setCurrentCollectionId(id);
    museum.setSelected(id, museum.getProgress(id));
    engine::SceneManager::loadScene(startLevel ? PlatformHelper::MainScene() : "gallery");
}

void GalleryUI::handleSecretClick() {
    const Config::MuseumDesc* secretDesc = Game::SecretMuseumDesc();
    User& user = Game::User();
    User::Museum& secret = user.SecretMuseum();
    const std::string id = secret.getCurrentCollectionId();
    // Without a secret collection that has an unfogged picture, a visit would have nothing to
    // show, so the locked window opens and no state is changed.
    if (!secretDesc || id.empty() || !secret.hasUnfogged(id, true)) {
        showSecretGalleryLocked();
        return;
    }
    // The caption must stop before the museum id changes. syncFloatTextValues looks up this
    // gallery's collection in whichever museum is current, and after the switch that would be the
    // other one.
    if (GalleryScript* gallery = mGallery.get())
        gallery->stopCaptionSync();
    const Config::MuseumDesc* current = Game::CurrentMuseumDesc();
    // The one button works in both directions: from the secret museum it leads to the main one,
    // and from anywhere else to the secret one.
    user.setCurrentMuseumId(current && current->Secret() ? Config::MAIN_MUSEUM
                                                         : Config::SECRET_MUSEUM);
    engine::SceneManager::loadScene("gallery");
}

void GalleryUI::handleVideoClick() {
    GalleryScript* gallery = mGallery.get();
    const Config::CollectionDesc* collection = gallery ? gallery->Collection() : nullptr;
    if (!gallery || !collection)
        return;
    const int n = gallery->getNearestSpot();
    if (n < 0 || n >= collection->PictureCount())
        return;
    User::Museum& museum = Game::User().CurrentMuseum();
    const GameObject* rig = gallery->CameraObject.get();
    // The offer holds only for a closed picture with the camera within 0.1 units of its spot.
    // During a drag or a flight the nearest spot can still change, and the video would then open a
    // picture other than the one the player meant.
    if (museum.getFogged(collection->CollectionId(), n) != User::FoggedState::Closed || !rig ||
        std::fabs(rig->transform().position().x - gallery->PictureSpots[static_cast<size_t>(n)].x) >
            0.1f ||
        !videoReady())
        return;
    // The controls go away before the ad starts, so nothing else can be pressed while it runs. A
    // failed video brings them back for the same spot.
    showButtons(false, n);
    // The result arrives later, when this interface may be gone. The callbacks hold a Ref and test
    // it instead of using `this`, and they carry copies of the spot and collection id, so the
    // reward goes to the picture that was clicked.
    engine::Ref<GalleryUI> self(this);
    const std::string id = collection->CollectionId();
    Advertisement::Impl()->Ad().showRewarded(
        "RV_SecretUnlock",
        [self, n, id](bool success) {
            GalleryUI* ui = self.get();
            if (!ui)
                return;
            if (!success) {
                ui->showButtons(true, n);
                return;
            }
            // The meter has its turn before the picture opens, and the rest waits in its callback.
            // The interface is looked up again there, since it may have disappeared in the
            // meantime.
            RvMeterScript::launchRvMeter([self, n, id] {
                GalleryUI* owner = self.get();
                if (!owner)
                    return;
                // The new fog state is stored first: the picture's refresh and Play below both
                // come after it, as does the save that Play makes on its way to the level.
                Game::User().CurrentMuseum().setFogged(id, n, User::FoggedState::Opened);
                if (GalleryScript* g = owner->mGallery.get())
                    if (n < static_cast<int>(g->Pictures.size()))
                        if (GalleryPictureScript* p = g->Pictures[static_cast<size_t>(n)].get())
                            p->setPictureDesc(p->PictureDesc(), false, false, false);
                owner->handlePlayClick();
            });
        },
        self);
}

void GalleryUI::handleInfoClick() {
    GalleryScript* gallery = mGallery.get();
    if (!gallery)
        return;
    // The spot is read before the camera starts to settle, so the window describes the picture
    // that was nearest at the click.
    showGalleryPictureInfo(gallery->getNearestSpot());
    gallery->cameraFlyToNearestSpot(0);
}

void GalleryUI::handleZoomInClick() {
    GalleryScript* gallery = mGallery.get();
    if (!gallery || !gallery->Interactable())
        return;
    const int n = gallery->getNearestSpot();
    const GameObject* rig = gallery->CameraObject.get();
    // Zooming moves the camera within its rig and leaves the rig where it stands. The rig must
    // therefore already be within 0.1 units of the spot, or the zoom would close in beside the
    // picture.
    if (n < 0 || !rig ||
        std::fabs(rig->transform().position().x - gallery->PictureSpots[static_cast<size_t>(n)].x) >
            0.1f)
        return;
    // The camera is told first because showButtons reads Zoomed() to decide on the zoom-out
    // control.
    gallery->cameraZoomIn();
    showButtons(false, n);
}

void GalleryUI::handleZoomOutClick() {
    GalleryScript* gallery = mGallery.get();
    if (!gallery)
        return;
    // No Interactable test here, unlike zooming in. The call below passes visible as true, which
    // by itself removes the zoom-out control and restores the others.
    gallery->cameraZoomOut();
    showButtons(true, gallery->getNearestSpot());
}

void GalleryUI::handleMenuClick() {
    const GalleryScript* gallery = mGallery.get();
    // This opens the rich collections window; the plainer one belongs to showMenu.
    if (gallery && gallery->Interactable())
        showRichCollections();
}

void GalleryUI::handleLeftClick() {
    GalleryScript* gallery = mGallery.get();
    if (!gallery || !gallery->Interactable())
        return;
    const int n = gallery->getNearestSpot();
    // Moves one spot at a time and does nothing at spot 0. The flight reveals no picture and asks
    // for the hard lock on interaction.
    if (n > 0)
        gallery->cameraFly(n - 1, 4.0f, false, true);
}

void GalleryUI::handleRightClick() {
    GalleryScript* gallery = mGallery.get();
    if (!gallery || !gallery->Interactable())
        return;
    const int n = gallery->getNearestSpot();
    // Bounded by the spots and not by the pictures, so the extra spot after the last restored
    // picture can be reached too.
    if (n >= 0 && n < gallery->SpotCount() - 1)
        gallery->cameraFly(n + 1, 4.0f, false, true);
}

void GalleryUI::onFrameClick() {
    GalleryScript* gallery = mGallery.get();
    if (!gallery || !gallery->Interactable() || !Game::Config() || !Game::Config()->ShopEnabled())
        return;
    const Config::CollectionDesc* collection = gallery->Collection();
    const int n = gallery->getNearestSpot();
    if (!collection || n < 0 || n >= collection->PictureCount())
        return;
    User::Museum& museum = Game::User().CurrentMuseum();
    // The shop changes a frame, so the picture must already have one and be unfogged. A click on
    // any other picture is ignored.
    if (museum.getFrame(collection->CollectionId(), n) == 0 ||
        museum.getFogged(collection->CollectionId(), n) != User::FoggedState::Unfogged)
        return;
    // The selection tells the next scene which picture was clicked, as loadScene is given only a
    // name. It has to be set before the scene loads.
    museum.setSelected(collection->CollectionId(), n);
    engine::SceneManager::loadScene("shop");
}

// ---------------------------------------------------------------------------------------------
// Windows

void GalleryUI::showGalleryPictureInfo(int pictureIndex) {
    const GalleryScript* gallery = mGallery.get();
    const Config::CollectionDesc* collection = gallery ? gallery->Collection() : nullptr;
    if (!collection || pictureIndex < 0 || pictureIndex >= collection->PictureCount())
        return;
    const Config::PictureDesc* picture =
        collection->Pictures()[static_cast<size_t>(pictureIndex)].get();
    // The controls hide only when the window really opened; if the host turns it down, they stay
    // usable. Spot -1 will do, since hiding needs no picture's state. The other openers below
    // follow the same pattern, and onHide brings the controls back.
    if (mWindows.open(std::make_shared<GalleryPictureInfoWindow>(picture),
                      WindowState::PictureInfo))
        showButtons(false, -1);
}
void GalleryUI::showMenu() {
    if (mWindows.open(std::make_shared<CollectionsWindow>(), WindowState::Collections))
        showButtons(false, -1);
}
void GalleryUI::showRichCollections() {
    // Kept in a member because onHide receives only the kind of window that closed and needs this
    // object to read the player's selection.
    mRichWindow =
        mWindows.open(std::make_shared<RichCollectionsWindow>(), WindowState::RichCollections);
    if (mRichWindow)
        showButtons(false, -1);
}
void GalleryUI::showLockedCollection(const Config::GameItemDesc* desc) {
    if (mWindows.open(std::make_shared<LockedCollectionWindow>(desc),
                      WindowState::LockedCollection))
        showButtons(false, -1);
}
void GalleryUI::showSecretGalleryLocked() {
    if (mWindows.open(std::make_shared<SecretGalleryLockedWindow>(),
                      WindowState::SecretGalleryLocked))
        showButtons(false, -1);
}
void GalleryUI::showWelcomeSecretGallery() {
    if (mWindows.open(std::make_shared<WelcomeSecretGalleryWindow>(),
                      WindowState::WelcomeSecretGallery))
        showButtons(false, -1);
}
// --- settings and rating windows (game/ui/settings) ---
void GalleryUI::showCongratulations() {
    if (CongratulationsWindow::open(mWindows, WindowState::Congratulations))
        showButtons(false, -1);
}
void GalleryUI::showNotEnoughGold() {
    // -- frame shop window --
    if (mWindows.open(std::make_shared<NotEnoughGoldWindow>(), WindowState::NotEnoughGold))
        showButtons(false, -1);
}
void GalleryUI::showDailyMission() {
    if (DailyMissionWindow::open(mWindows, WindowState::DailyMission))
        showButtons(false, -1);
}

void GalleryUI::showRvMeter() {
    // Held until onHide, which asks it how it ended and which reward was picked.
    mMeterWindow = RvMeterWindow::open(mWindows, WindowState::RvMeter);
    if (mMeterWindow)
        showButtons(false, -1);
}

void GalleryUI::showRvReward(std::shared_ptr<UIWindow> rewardWindow) {
    // The reward's window comes over the scene as it is: the controls stay hidden from the
    // meter before it.
    mWindows.open(std::move(rewardWindow), WindowState::RvReward);
}
void GalleryUI::showSettings() {
    if (SettingsWindow::open(mWindows, WindowState::Settings))
        showButtons(false, -1);
}
// --- end of settings and rating windows ---

void GalleryUI::onHide(WindowState closed, bool successfully) {
    // What the window leads to; when nothing else opens, the host lowers the backdrop.
    const GalleryScript* gallery = mGallery.get();
    // Read at closing time, so the controls return for the spot the camera is at now, not the one
    // it had when the window opened.
    const int n = gallery ? gallery->getNearestSpot() : -1;
    // A case that breaks gives the controls back below. A case that returns has handed over to
    // another window or a level, and showing the controls there would put them behind it.
    switch (closed) {
    case WindowState::RichCollections: {
        // Moving the pointer out empties the member, so a later closing cannot read an old
        // selection. The local copy keeps the window alive while its selection is in use.
        const std::shared_ptr<RichCollectionsWindow> rich = std::move(mRichWindow);
        if (const Config::GameItemDesc* picked = rich ? rich->Selection() : nullptr) {
            showLockedCollection(picked);
            // State is still None when the host did not open the next window. The case then falls
            // through to the common end, so the player is not left without controls.
            if (State() != WindowState::None)
                return;
        }
        break;
    }
    case WindowState::LockedCollection:
        // Success goes straight to the first picture of the collection just unlocked; anything
        // else returns to the collection list the player came from.
        if (successfully)
            playUnlockedCollection();
        else
            showRichCollections();
        return;
    case WindowState::Congratulations:
        if (successfully)
            PlatformHelper::showSystemRateRequest();
        break;
    case WindowState::RvMeter: {
        const std::shared_ptr<RvMeterWindow> meter = std::move(mMeterWindow);
        // A meter that is missing or closed without a claim gives no reward, and the controls
        // simply return.
        RvRewardBase* reward = meter && meter->Result() == RvMeterWindow::RvMeterResult::ClaimReward
                                   ? meter->RvReward()
                                   : nullptr;
        if (reward) {
            // Claiming gives the reward, marks it and saves; a reward without a window of its
            // own (a secret painting with none left to reveal) has nothing more to show.
            if (std::shared_ptr<UIWindow> next = RvMeterWindow::claim(*reward)) {
                // The host must have accepted the reward's window before this returns; otherwise
                // the controls come back as for a plain close.
                showRvReward(std::move(next));
                if (State() != WindowState::None)
                    return;
            }
        }
        break;
    }
    case WindowState::RvReward:
        // After a reward the meter opens again, so several can be claimed in turn: meter, reward,
        // meter. The round ends when the meter closes without a claim.
        showRvMeter();
        return;
    default:
        break;
    }
    showButtons(true, n);
}
