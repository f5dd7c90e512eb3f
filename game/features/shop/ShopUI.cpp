/*
 * Runs the shop's shelf of frames: paging, applying an owned frame to the current picture, and
 * unlocking a random locked frame for gold or for a rewarded video. start() binds the scene's
 * objects and subscribes the handlers, update() snaps the shelf after a release, and the longer
 * actions run as coroutines. Both ways of unlocking meet in startUnlock(); the gold way pays
 * first, the video way waits for the video and then the meter. Unlocking(), mVideoPending and
 * mTutorialHoldsPages decide which controls respond meanwhile, so a new action has to respect
 * them.
 */
#include "game/features/shop/ShopUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/SoundManager.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/features/shop/NotEnoughGoldWindow.h"
#include "game/features/shop/ShopScript.h"
#include "game/features/shop/ShopUITutorial.h"
#include "game/level/hud/PulseScript.h"
#include "game/services/Advertisement.h"
#include "game/ui/SafeAreaScript.h"
#include "game/ui/UIShowHide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::GameObject;

namespace {

// Returns null with a warning naming the path when the object or its component is missing. Callers
// keep the result in references they test before use, so an incomplete scene loses a control and
// the rest goes on.
template <class T> T* componentAt(GameObject* root, const std::string& path) {
    GameObject* object = root ? root->find(path) : nullptr;
    if (!object) {
        engine::Log::warning("shop: no object at " + path);
        return nullptr;
    }
    T* component = object->getComponent<T>();
    if (!component)
        engine::Log::warning("shop: no component on " + path);
    return component;
}

// Does nothing for an empty reference, so callers need not check which controls were found.
void show(const engine::Ref<UIShowHide>& control, bool visible) {
    if (UIShowHide* c = control.get())
        c->show(visible);
}

void setActive(GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}

template <class T> void setActive(const engine::Ref<T>& component, bool active) {
    if (T* c = component.get())
        c->gameObject().setActive(active);
}

void setInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get())
        b->setInteractable(interactable);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules

int ShopUI::pageFirstIndex(int page) {
    // The dearest-looking frames come first; then the rest in order.
    return page == 0 ? 22 : Config::FRAME_PAGE * page - 5;
}

// The pages rest at 0, 0.5 and 1. Both limits belong to the middle page: 0.27 and 0.76 give 1,
// while 0.2 gives 0 and 0.8 gives 2.
int ShopUI::nearestPage(float x) {
    if (x < 0.27f)
        return 0;
    if (x > 0.76f)
        return 2;
    return 1;
}

// Each point is lit over one third of the scroll range. At the middle rest position 0.5, points 0
// and 2 are dimmed and point 1 is lit.
bool ShopUI::pagePointDimmed(int point, float x) {
    switch (point) {
    case 0:
        return x >= 0.33f;
    case 1:
        return x < 0.33f || x >= 0.66f;
    default:
        return x < 0.66f;
    }
}

// Picks the rest position from where the view would drift to, with the drift capped at
// FLICK_MAX_SHIFT however fast the flick. With no velocity, 0.3 snaps to 0.5 and 0.2 goes back to
// 0.
float ShopUI::snapTarget(float x, float velocityX) {
    // Content moving left (negative velocity) carries the view on to the right.
    const float p = x - std::clamp(velocityX / FLICK_SCALE, -FLICK_MAX_SHIFT, FLICK_MAX_SHIFT);
    engine::Log::info("deltaX = " + std::to_string(p));
    if (p > 0.76f)
        return 1.0f;
    if (p > 0.27f)
        return 0.5f;
    return 0.0f;
}

std::string ShopUI::frameSprite(int index) {
    char digits[8];
    // Pads to two digits, so index 5 gives "05". The clamp keeps the number free of a sign and
    // within the buffer.
    std::snprintf(digits, sizeof digits, "%02d", std::clamp(index, 0, 99));
    return std::string(FRAME_SPRITE) + digits;
}

// Chooses the winner first and works the start back from it. With Count 5, Choice 2 and Steps 13,
// 2 - 3 is -1, which wraps to a Start of 4; 13 moves on from there reach 17, and 17 % 5 is 2
// again.
ShopUI::Roulette ShopUI::Roulette::draw(int count, engine::Random& random) {
    Roulette r;
    // At least one position, so the remainders below never divide by zero.
    r.Count = std::max(count, 1);
    r.Steps = ROULETTE_MIN_STEPS + random.range(0, ROULETTE_EXTRA_STEPS);
    r.Choice = random.below(r.Count);
    // Start so that Steps moves end on the choice.
    r.Start = ((r.Choice - r.Steps % r.Count) % r.Count + r.Count) % r.Count;
    return r;
}

int ShopUI::Roulette::positionAt(float t) const {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    // The square root makes the light start fast and slow down: with 40 steps, t = 0.25 has
    // already made 20 moves. From t = 1 the exact step count is used, so the last position is the
    // choice whatever the rounding.
    const int moved =
        t >= 1.0f ? Steps
                  : static_cast<int>(std::floor(std::sqrt(clamped) * static_cast<float>(Steps)));
    return (Start + moved) % std::max(Count, 1);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void ShopUI::setShopScript(ShopScript* shop) {
    mShopScript = shop;
}

// The subscription is kept in mConnections because the handler holds a bare `this`; onDestroy()
// ends it. Returns null when there is no object or no button on it.
engine::Button* ShopUI::connect(GameObject* object, void (ShopUI::*handler)()) {
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (button)
        mConnections.push_back(
            button->onClick().subscribe([this, handler] { (this->*handler)(); }));
    return button;
}

void ShopUI::start() {
    // 1. Canvas, safe area, gold.
    GameObject* canvas = GameObject::findInScene("canvas");
    if (!canvas) {
        engine::Log::warning("shop: no canvas");
        return;
    }
    // Tells update() that the scene was bound; without a canvas start() has returned before this,
    // and the release snap and video check depend on it.
    mSetUp = true;
    mCanvas = canvas;
    mSafeAreaScript = canvas->getComponent<SafeAreaScript>();
    mSafeArea = canvas->find("safe_area");
    GameObject* safe = mSafeArea.get();
    mGoldBar = componentAt<UIShowHide>(safe, "gold_bar");
    mGoldText = componentAt<engine::Text>(safe, "gold_bar/text");
    show(mGoldBar, true);

    // 2. Home and no frame.
    mHomeButton = componentAt<UIShowHide>(safe, "home_button");
    mHomeButtonButton =
        connect(safe ? safe->find("home_button") : nullptr, &ShopUI::handleHomeClick);
    mNoFrameButton = componentAt<UIShowHide>(safe, "no_frame_button");
    connect(safe ? safe->find("no_frame_button") : nullptr, &ShopUI::handleNoFrameClick);
    show(mHomeButton, true);
    show(mNoFrameButton, true);

    // 3. The shelf: scroll view, unlock buttons, page points.
    GameObject* bg = canvas->find("bg");
    mScrollView = componentAt<engine::ScrollRect>(bg, "scrollview");
    User& user = Game::User();
    mUnlockButton = connect(bg ? bg->find("unlock_button") : nullptr, &ShopUI::handleUnlockClick);
    // A first setting for the shop as a whole; it is narrowed to the nearest page once the pages
    // are bound.
    setInteractable(mUnlockButton, user.hasLockedFrames());
    mUnlockButtonValue = componentAt<engine::Text>(bg, "unlock_button/value_text");
    updateUnlockButtonValue();
    if (engine::Text* text = componentAt<engine::Text>(bg, "unlock_button/info_text"))
        text->setText(Game::Loc().getString("shop.unlockrandom"));
    mAdsButton = connect(bg ? bg->find("ads_button") : nullptr, &ShopUI::handleAdsClick);
    setInteractable(mAdsButton, user.hasLockedFrames());
    if (engine::Text* text = componentAt<engine::Text>(bg, "ads_button/info_text"))
        text->setText(Game::Loc().getString("shop.freeunlock"));
    void (ShopUI::*points[PAGE_COUNT])() = {&ShopUI::handlePage1PointClick,
                                            &ShopUI::handlePage2PointClick,
                                            &ShopUI::handlePage3PointClick};
    for (int k = 0; k < PAGE_COUNT; ++k) {
        // The scene's names count from 1: k = 0 looks for "page1_point".
        GameObject* point = bg ? bg->find("page" + std::to_string(k + 1) + "_point") : nullptr;
        mPagePoints[static_cast<size_t>(k)] = connect(point, points[k]);
        if (!point)
            engine::Log::warning("shop: no page point " + std::to_string(k + 1));
    }

    // 4. The pages of frames.
    engine::ScrollRect* scroll = mScrollView.get();
    GameObject* content = scroll && scroll->content() ? &scroll->content()->gameObject() : nullptr;
    for (int k = 0; k < PAGE_COUNT; ++k) {
        PageSet& page = mPages[static_cast<size_t>(k)];
        // Set before the page object is looked for, since selection and unlocking turn frame
        // indices into slots with it.
        page.FirstIndex = pageFirstIndex(k);
        GameObject* pageObject =
            content ? content->find("container/page" + std::to_string(k + 1)) : nullptr;
        if (!pageObject) {
            engine::Log::warning("shop: no page " + std::to_string(k + 1));
            continue;
        }
        for (int i = 0; i < FRAMES_PER_PAGE; ++i) {
            const int index = page.FirstIndex + i;
            // Buttons are named by the frame's index in the whole shop, not by slot: the first one
            // on page 0 is "frame22/button". The slot is the index minus FirstIndex.
            GameObject* button = pageObject->find("frame" + std::to_string(index) + "/button");
            if (!button) {
                engine::Log::warning("shop: no button for frame " + std::to_string(index));
                continue;
            }
            const size_t slot = static_cast<size_t>(i);
            page.FrameButtons[slot] = button->getComponent<engine::Button>();
            page.Frames[slot] = button->getComponent<PulseScript>();
            if (engine::Button* b = page.FrameButtons[slot].get()) {
                mConnections.push_back(
                    b->onClick().subscribe([this, index] { handleFrameClick(index); }));
                // Only an owned frame loads its own image. A locked one keeps the template's image
                // and ignores clicks until it has been unlocked.
                if (user.getFrame(index)) {
                    if (auto* image = button->getComponent<engine::Image>())
                        image->loadSprite(frameSprite(index));
                } else {
                    b->setInteractable(false);
                }
            }
            page.FrameFocus[slot] = button->find("focus");
            // The focus marks belong to the roulette, which lights them one at a time, so they
            // start switched off.
            setActive(page.FrameFocus[slot].get(), false);
            GameObject* selection = button->find("selection");
            page.FrameSelection[slot] =
                selection ? selection->getComponent<PulseScript>() : nullptr;
        }
    }

    // 5.
    updateSelection(false);
    updateUnlockButtonsInteractable(getNearestPage());

    // 6.
    if (engine::Text* text = componentAt<engine::Text>(bg, "caption"))
        text->setText(Game::Loc().getString("shop.watchvideo"));

    // 7. The fader for the window's backdrop.
    mWindows.createFader(canvas);
    mWindows.setBackdropColor(BACKDROP_COLOR);

    // 8. Gold.
    updateGold();
    // The event belongs to Game and not to this scene, so the subscription must end with this
    // object; mConnections sees to that.
    mConnections.push_back(
        Game::OnGoldChanged.subscribe([this](int diff) { handleGoldChanged(diff); }));

    // 9. The first visit: only the unlock button leads on.
    mTutorial = componentAt<ShopUITutorial>(canvas, "shop_ui_tutorial");
    // The condition looks at gold and frames, not at the visit count: the tutorial starts whenever
    // the next unlock is affordable, no frame has been unlocked yet and one is still locked.
    if (user.hasGold(Game::getNextUnlockFrameCost()) && user.getUnlockedFrameCount() == 0 &&
        user.hasLockedFrames()) {
        if (ShopUITutorial* tutorial = mTutorial.get())
            tutorial->showClickUnlock();
        // Dragging comes back when the tutorial's unlock ends; the page points stay bound
        // until its frame has been applied.
        setDragging(false);
        // Outlives the unlock itself: unlockUI() is called with it negated, and handleFrameClick()
        // clears it once an unlocked frame is applied.
        mTutorialHoldsPages = true;
        setPagePointsInteractable(false);
    }

    // 10.
    updatePagePointButtons();
}

// Ends the subscriptions, whose callbacks hold a bare `this`, and then drops the windows.
void ShopUI::onDestroy() {
    mConnections.clear();
    mWindows.reset();
}

// ---------------------------------------------------------------------------------------------
// Every frame: the snap after a release

void ShopUI::update(float dt) {
    (void)dt;
    const bool down = engine::Input::getMouseButton(0) || engine::Input::touchCount() > 0;
    // Acts on the one frame where the press ends: down last time, up now. A scroll already running
    // is left to finish.
    if (mMouseDown && !down && !mScrollToCoroutine.running() && mSetUp)
        scrollToNearestPage();
    // Updated after the test above, which needs the state of the previous frame.
    mMouseDown = down;
    // A video that finishes loading while the shop is open makes its button usable.
    if (mSetUp && !Unlocking() && !mVideoPending && !mScrollToCoroutine.running())
        if (engine::Button* ads = mAdsButton.get();
            ads && ads->isActiveAndEnabled() && ads->interactable() != videoReady())
            updateUnlockButtonsInteractable(getNearestPage());
}

// ---------------------------------------------------------------------------------------------
// Pages

int ShopUI::getNearestPage() {
    engine::ScrollRect* scroll = mScrollView.get();
    // With no scroll view the position counts as 0, which is page 0.
    return nearestPage(scroll ? scroll->horizontalNormalizedPosition() : 0.0f);
}

void ShopUI::scrollToNearestPage() {
    engine::ScrollRect* scroll = mScrollView.get();
    // A view with horizontal movement switched off is not snapped, so a release while
    // setDragging(false) holds moves nothing.
    if (!scroll || !scroll->isActiveAndEnabled() || !scroll->horizontal())
        return;
    // The velocity has to be read before the coroutine starts, because its first act is to stop
    // the movement.
    const float target = snapTarget(scroll->horizontalNormalizedPosition(), scroll->velocity().x);
    // One scroll at a time: two would both write the position each frame.
    stopSequence(mScrollToCoroutine);
    mScrollToCoroutine = startSequence(scrollToCoroutine(target));
}

void ShopUI::scrollToPage(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= PAGE_COUNT)
        return;
    stopSequence(mScrollToCoroutine);
    // Pages 0, 1 and 2 lie at 0, 0.5 and 1.
    mScrollToCoroutine = startSequence(scrollToCoroutine(0.5f * static_cast<float>(pageIndex)));
}

engine::Task ShopUI::scrollToCoroutine(float targetX) {
    engine::ScrollRect* scroll = mScrollView.get();
    if (!scroll)
        co_return;
    scroll->stopMovement();
    const float start = scroll->horizontalNormalizedPosition();
    // Already there. This also keeps the division below from a distance of zero.
    if (std::fabs(start - targetX) < 0.0001f)
        co_return;
    // Dividing by the distance gives the same scrolling rate for every jump: from 0 to 1 takes
    // twice as long as from 0 to 0.5.
    const float speed = SCROLL_SPEED / std::fabs(targetX - start);
    float progress = 0.0f;
    while (progress < 1.0f) {
        co_await engine::nextFrame();
        // Fetched again after each wait, since the view may have gone in the meantime.
        scroll = mScrollView.get();
        if (!scroll)
            co_return;
        progress = std::min(1.0f, progress + engine::Time::deltaTime() * speed);
        // Cancels movement left in the view on each frame, so it does not add to the position set
        // here.
        scroll->stopMovement();
        scroll->setNormalizedPosition({start + progress * (targetX - start), 0.0f});
    }
    // The page points and unlock buttons follow the page on which the view came to rest, so they
    // are refreshed only after the last step.
    updatePagePointButtons();
    updateUnlockButtonsInteractable(getNearestPage());
}

void ShopUI::updatePagePointButtons() {
    engine::ScrollRect* scroll = mScrollView.get();
    const float x = scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
    // The dimming is a child object named "dis" and is separate from interactable: a dimmed point
    // can still be pressed.
    for (int k = 0; k < PAGE_COUNT; ++k)
        if (engine::Button* point = mPagePoints[static_cast<size_t>(k)].get())
            setActive(point->gameObject().find("dis"), pagePointDimmed(k, x));
}

void ShopUI::setPagePointsInteractable(bool interactable) {
    for (auto& point : mPagePoints)
        setInteractable(point, interactable);
}

void ShopUI::setDragging(bool enabled) {
    if (engine::ScrollRect* scroll = mScrollView.get()) {
        // The vertical axis stays off in both cases. Switching off also stops the view, or it
        // would coast on after the lock.
        scroll->setAxes(enabled, false);
        if (!enabled)
            scroll->stopMovement();
    }
}

// Returns indices in the whole shop, in ascending order, and an empty list for a page out of
// range. The roulette's positions are places in this list, not slots on the page.
std::vector<int> ShopUI::lockedFrames(int page) const {
    std::vector<int> locked;
    if (page < 0 || page >= PAGE_COUNT)
        return locked;
    const int first = pageFirstIndex(page);
    for (int i = 0; i < FRAMES_PER_PAGE; ++i)
        if (!Game::User().getFrame(first + i))
            locked.push_back(first + i);
    return locked;
}

// False as well when there is no advertising implementation, so handleAdsClick() may use Impl()
// once this has returned true.
bool ShopUI::videoReady() {
    Advertisement* ads = Advertisement::Impl();
    return ads && ads->Ad().hasRewarded();
}

// Decides by page: a full page disables both buttons even if other pages have locked frames. A
// running unlock or a pending video disables them too, and the video button also needs a loaded
// video.
void ShopUI::updateUnlockButtonsInteractable(int currentPage) {
    const bool locked = pageHasLocked(currentPage);
    const bool busy = Unlocking() || mVideoPending;
    setInteractable(mUnlockButton, locked && !busy);
    setInteractable(mAdsButton, locked && !busy && videoReady());
}

void ShopUI::updateUnlockButtonValue() {
    if (engine::Text* text = mUnlockButtonValue.get())
        text->setText(std::to_string(Game::getNextUnlockFrameCost()));
}

void ShopUI::updateGold() {
    if (engine::Text* text = mGoldText.get())
        text->setText(Game::User().GoldStr());
}

void ShopUI::handleGoldChanged(int diff) {
    (void)diff;
    // The whole balance is read again, so the difference is not needed.
    updateGold();
}

// ---------------------------------------------------------------------------------------------
// Frames

int ShopUI::currentFrame() const {
    // Returns 0 when there is no current picture, the same value an unrestored picture has.
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    if (!picture)
        return 0;
    return Game::User().CurrentMuseum().getFrame(picture->CollectionId(),
                                                 picture->IndexInCollection());
}

void ShopUI::updateSelection(bool pulse) {
    const int applied = currentFrame();
    for (PageSet& page : mPages)
        for (int j = 0; j < FRAMES_PER_PAGE; ++j) {
            PulseScript* selection = page.FrameSelection[static_cast<size_t>(j)].get();
            if (!selection)
                continue;
            // Every slot on every page is set, which also clears the previous mark. With frame 24
            // applied, page 0 starts at 22 and marks slot 2, and the other slots are switched off.
            const bool on = j == applied - page.FirstIndex;
            selection->gameObject().setActive(on);
            if (on && pulse)
                selection->pulse();
        }
}

void ShopUI::handleFrameClick(int frameIndex) {
    User& user = Game::User();
    // NO_FRAME and FREE_FRAME need no ownership; any other frame must be unlocked.
    if (frameIndex != NO_FRAME && frameIndex != FREE_FRAME && !user.getFrame(frameIndex))
        return;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    if (!picture)
        return;
    User::Museum& museum = user.CurrentMuseum();
    const std::string& id = picture->CollectionId();
    const int index = picture->IndexInCollection();
    const int before = museum.getFrame(id, index);
    // A picture that was never restored keeps frame 0: a frame would restore it unplayed.
    if (before == 0) {
        engine::Log::info("shop: the picture is not restored; no frame applied");
        return;
    }
    // Pressing the frame already applied ends here: no redraw, no pulse and nothing to save.
    if (before == frameIndex)
        return;
    if (ShopUITutorial* tutorial = mTutorial.get())
        tutorial->hidePointer();
    museum.setFrame(id, index, frameIndex);
    if (ShopScript* shop = mShopScript.get())
        shop->redrawPicture();
    updateSelection(true);
    // Not saved at once: the home button saves before leaving, or the next unlock does it together
    // with its own save.
    mChanged = true;
    // On the first visit, with one unlocked frame, the pointer to the home button follows. Another
    // frame change restarts the delay.
    if (user.EnterShopCount() == 1 && user.getUnlockedFrameCount() == 1) {
        stopSequence(mPointerHomeCoroutine);
        mPointerHomeCoroutine = startSequence(showPointerHomeCoroutine());
    }
    // Applying the tutorial's new frame ends its hold on the pages (before its unlock, "no
    // frame" does not).
    if (mTutorialHoldsPages && user.getUnlockedFrameCount() > 0) {
        mTutorialHoldsPages = false;
        if (!Unlocking())
            setPagePointsInteractable(true);
    }
    // The flag on the picture makes the event fire only for its first frame change, not for each
    // later one.
    if (!museum.isFrameChanged(id, index)) {
        museum.setFrameChanged(id, index, true);
        Game::EventFrameChanged.raise();
    }
}

engine::Task ShopUI::showPointerHomeCoroutine() {
    co_await engine::wait(HOME_POINTER_DELAY);
    if (ShopUITutorial* tutorial = mTutorial.get())
        tutorial->showClickHome();
}

void ShopUI::handleHomeClick() {
    // Leaving has to wait for the unlock to finish.
    if (Unlocking())
        return;
    if (mChanged) {
        Game::save();
        mChanged = false;
    }
    engine::SceneManager::loadScene("gallery");
}

// ---------------------------------------------------------------------------------------------
// Unlocking

void ShopUI::handleUnlockClick() {
    // A pending video blocks buying too, so two unlocks cannot overlap.
    if (Unlocking() || mVideoPending)
        return;
    // A press that reaches a completed page (in the middle of a drag) takes nothing.
    const int page = getNearestPage();
    // Tested before any gold is taken. The refresh then brings the buttons in line with the page
    // now in view.
    if (!pageHasLocked(page)) {
        engine::Log::info("shop: no locked frame on this page; the unlock is ignored");
        updateUnlockButtonsInteractable(page);
        return;
    }
    const int cost = Game::getNextUnlockFrameCost();
    User& user = Game::User();
    if (!user.hasGold(cost)) {
        showNotEnoughGold();
        return;
    }
    // Gold is paid before the roulette starts, and a refused payment unlocks nothing. A cost of 0
    // skips the payment.
    if (cost > 0 && !user.decGold(cost))
        return;
    // The page paid for is passed on, so the draw does not depend on a later scroll position.
    startUnlock(page);
}

void ShopUI::handleAdsClick() {
    if (Unlocking() || mVideoPending || !videoReady())
        return;
    const int page = getNearestPage();
    if (!pageHasLocked(page)) {
        engine::Log::info("shop: no locked frame on this page; the video is not asked for");
        updateUnlockButtonsInteractable(page);
        return;
    }
    // Set before the video is asked for, because the answer is ignored unless it finds this flag
    // set, even if it comes at once.
    mVideoPending = true;
    updateUnlockButtonsInteractable(page);
    // The answer can arrive after the shop has gone; the reference then gives null, where a bare
    // `this` would dangle.
    engine::Ref<ShopUI> self(this);
    auto answer = [self, page](bool success) {
        ShopUI* ui = self.get();
        if (!ui || !ui->mVideoPending)
            return;
        // Clearing the flag makes a second answer return early, so one video gives one unlock.
        ui->mVideoPending = false;
        if (!success) {
            // No reward: the buttons come back for the page nearest now, which may differ from the
            // one at the press.
            ui->updateUnlockButtonsInteractable(ui->getNearestPage());
            return;
        }
        ui->lockUI(true);
        // Set before the launch, since the callback does nothing without it. It covers the time
        // between the video's end and the unlock, with the shelf hidden by lockUI(true).
        ui->mAwaitingMeter = true;
        RvMeterScript::launchRvMeter([self, page] {
            ShopUI* later = self.get();
            if (!later || !later->mAwaitingMeter)
                return;
            // Cleared first, so a repeated callback cannot start a second unlock.
            later->mAwaitingMeter = false;
            later->startUnlock(page);
        });
    };
    Advertisement::Impl()->Ad().showRewarded(VIDEO_PLACE, answer, Advertisement::Owner(this));
}

void ShopUI::startUnlock(int page) {
    // A snap still running would go on moving the shelf under the roulette.
    stopSequence(mScrollToCoroutine);
    mUnlockRandomCoroutine = startSequence(unlockRandomCoroutine(page));
}

// Locks the controls, lets the light run over the page's locked frames, then grants and saves the
// winner and gives the controls back. Payment or the video is already settled when it starts, so
// each path here ends in a granted frame or in nothing left to unlock.
engine::Task ShopUI::unlockRandomCoroutine(int page) {
    if (ShopUITutorial* tutorial = mTutorial.get())
        tutorial->hidePointer();
    // After a video this also brings back the shelf that lockUI(true) had hidden, so that the
    // roulette can be seen.
    lockUI(false);
    std::vector<int> locked = lockedFrames(page);
    if (locked.empty()) {
        // Only a granted video can get here (the page filled up while it played): the reward
        // goes to the nearest page that still has a locked frame.
        for (int k = 0; k < PAGE_COUNT && locked.empty(); ++k)
            if (pageHasLocked(k)) {
                // The page must change along with the list, because the slots below are counted
                // from this page's FirstIndex.
                page = k;
                locked = lockedFrames(k);
            }
    }
    if (locked.empty()) {
        engine::Log::info("shop: every frame is owned; nothing to unlock");
        unlockUI(!mTutorialHoldsPages);
        co_return;
    }
    PageSet& set = mPages[static_cast<size_t>(page)];
    auto focusOf = [&set](int frame) -> GameObject* {
        const int slot = frame - set.FirstIndex;
        return slot >= 0 && slot < FRAMES_PER_PAGE ? set.FrameFocus[static_cast<size_t>(slot)].get()
                                                   : nullptr;
    };
    SoundManager::GetInstance().PlayLooped(SoundManager::Effect::ShopSelectingPainting);
    // A single locked frame wins without a draw.
    int winner = locked.front();
    if (locked.size() > 1) {
        mLastRoulette = Roulette::draw(static_cast<int>(locked.size()), engine::Random::shared());
        const Roulette roulette = mLastRoulette;
        float t = 0.0f;
        // An index into `locked`, with -1 while no mark is lit yet.
        int lit = -1;
        while (true) {
            const int position = roulette.positionAt(t);
            // Several frames may pass on one position, so the marks are touched only when it
            // changes.
            if (position != lit) {
                if (lit >= 0)
                    setActive(focusOf(locked[static_cast<size_t>(lit)]), false);
                setActive(focusOf(locked[static_cast<size_t>(position)]), true);
                lit = position;
            }
            // Tested after the marks are set, so the final position is lit before the loop ends.
            if (t >= 1.0f)
                break;
            co_await engine::nextFrame();
            t = std::min(1.0f, t + engine::Time::deltaTime() * ROULETTE_SPEED);
        }
        // The same position the light stopped on, since positionAt(1) gives Choice.
        winner = locked[static_cast<size_t>(roulette.Choice)];
        co_await engine::wait(ROULETTE_HOLD);
        setActive(focusOf(winner), false);
    } else {
        mLastRoulette = Roulette{0, 1, 0, 0};
    }

    SoundManager& sound = SoundManager::GetInstance();
    // Ends the looped sound started before the draw.
    sound.Stop();
    sound.Play(SoundManager::Effect::ShopBuyPainting);
    const int slot = winner - set.FirstIndex;
    if (GameObject* button = set.FrameButtons[static_cast<size_t>(slot)].get()
                                 ? &set.FrameButtons[static_cast<size_t>(slot)]->gameObject()
                                 : nullptr)
        if (auto* image = button->getComponent<engine::Image>())
            image->loadSprite(frameSprite(winner));
    if (PulseScript* pulse = set.Frames[static_cast<size_t>(slot)].get())
        pulse->pulse();
    User& user = Game::User();
    user.setFrame(winner, true, true);
    mLastUnlocked = winner;
    // Saved before the wait, so the unlocked frame is kept even if the game ends during it. The
    // save covers a frame applied earlier as well, so mChanged is cleared.
    Game::save();
    mChanged = false;

    co_await engine::wait(AFTER_UNLOCK_WAIT);

    // The winner is already counted at this point, so a count of 1 means it is the first frame
    // unlocked.
    const bool tutorialFrame = user.EnterShopCount() == 1 && user.getUnlockedFrameCount() == 1;
    if (tutorialFrame) {
        mTutorialHoldsPages = true;
        if (ShopUITutorial* tutorial = mTutorial.get()) {
            const engine::Button* button = set.FrameButtons[static_cast<size_t>(slot)].get();
            const engine::Vec3 at =
                button ? button->gameObject().transform().position() : engine::Vec3();
            tutorial->showClickFrame(at.x, at.y);
        }
    }
    // Dragging returns in any case, but the page points stay off while the tutorial waits for its
    // frame to be applied.
    unlockUI(!mTutorialHoldsPages);
    updateUnlockButtonValue();
    // Reset ahead of the refresh below, which keeps both unlock buttons disabled while Unlocking()
    // is true.
    mUnlockRandomCoroutine.reset();
    updateUnlockButtonsInteractable(getNearestPage());
}

// With hideStuff the shelf, unlock buttons and page points disappear for the meter; without it
// they are shown but do not respond. The gold bar, home and no-frame buttons are hidden either
// way.
void ShopUI::lockUI(bool hideStuff) {
    setActive(mScrollView, !hideStuff);
    setActive(mUnlockButton, !hideStuff);
    setActive(mAdsButton, !hideStuff);
    for (auto& point : mPagePoints)
        setActive(point, !hideStuff);
    show(mGoldBar, false);
    show(mHomeButton, false);
    show(mNoFrameButton, false);
    setInteractable(mUnlockButton, false);
    setInteractable(mAdsButton, false);
    setPagePointsInteractable(false);
    const int page = getNearestPage();
    // Only the nearest page's frames need disabling, as dragging and the page points are switched
    // off too.
    for (auto& button : mPages[static_cast<size_t>(page)].FrameButtons)
        setInteractable(button, false);
    setDragging(false);
    if (hideStuff)
        if (ShopUITutorial* tutorial = mTutorial.get())
            tutorial->hidePointer();
}

// Undoes either form of lockUI(). The page points have their own argument because the tutorial may
// hold them longer than the rest.
void ShopUI::unlockUI(bool enablePagePoints) {
    setActive(mScrollView, true);
    setActive(mUnlockButton, true);
    setActive(mAdsButton, true);
    for (auto& point : mPagePoints)
        setActive(point, true);
    show(mGoldBar, true);
    show(mHomeButton, true);
    show(mNoFrameButton, true);
    // This looks at the whole shop; after an unlock the coroutine narrows it to the page in view.
    const bool locked = Game::User().hasLockedFrames();
    setInteractable(mUnlockButton, locked);
    setInteractable(mAdsButton, locked);
    setDragging(true);
    setPagePointsInteractable(enablePagePoints);
    const PageSet& page = mPages[static_cast<size_t>(getNearestPage())];
    // Set from ownership, so the frame just won becomes clickable and the locked ones stay
    // disabled.
    for (int i = 0; i < FRAMES_PER_PAGE; ++i)
        setInteractable(page.FrameButtons[static_cast<size_t>(i)],
                        Game::User().getFrame(page.FirstIndex + i));
}

// ---------------------------------------------------------------------------------------------
// Windows

void ShopUI::showNotEnoughGold() {
    engine::Log::info("shop: not enough gold for the next frame (" +
                      std::to_string(Game::getNextUnlockFrameCost()) + ")");
    // Reached before any payment or lock, so the shop needs no undoing when the window closes.
    mWindows.open(std::make_shared<NotEnoughGoldWindow>(), WindowState::NotEnoughGold);
}

// Both ways of closing the notice mean the same, and there is no state to restore.
void ShopUI::onHide(WindowState closed, bool successfully) {
    (void)closed; // one kind of window
    (void)successfully;
}
