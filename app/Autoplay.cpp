// The autoplay bot: plans from the board it reads, acts only through injected touches.
#include "app/Autoplay.h"

#include "app/AutoplayButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/PlatformHelper.h"
#include "game/core/User.h"
#include "game/features/chests/ChestRoomScript.h"
#include "game/features/chests/ChestScript.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/gallery/GalleryScript.h"
#include "game/level/GameScript.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"
#include "game/level/hud/GameUI.h"
#include "game/startup/SceneButtonScript.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIWindow.h"
#include "game/ui/WindowHost.h"
#include "sdk/core/DialogOverlayScript.h"
#include "sdk/core/OverlayCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using engine::GameObject;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

// The walk starts at the object itself, so an object counts as being under itself. A null object
// gives false.
bool isUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parentObject())
        if (o == ancestor)
            return true;
    return false;
}

// The centre is the midpoint of two opposite corners, so it holds for whatever pivot the rectangle
// has. The result goes unchanged into raycasts and injected touches. Null, or an object without a
// RectTransform, gives none.
std::optional<Vec2> buttonCentre(GameObject* button) {
    engine::RectTransform* rect = button ? button->rectTransform() : nullptr;
    if (!rect)
        return std::nullopt;
    Vec3 corners[4];
    rect->worldCorners(corners);
    return Vec2((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
}

// A button a finger could press now: shown, interactable, and the topmost thing at its centre.
bool tappable(GameObject* object) {
    if (!object || !object->activeInHierarchy())
        return false;
    const auto* button = object->getComponent<engine::Button>();
    if (!button || !button->interactable())
        return false;
    const std::optional<Vec2> centre = buttonCentre(object);
    if (!centre)
        return false;
    // The topmost hit may be a child of the button, such as its label, so ancestry is tested
    // rather than equality. Something else lying over the centre makes the button untappable.
    const GameObject* top = engine::EventSystem::raycastTop(*centre);
    return top && isUnder(top, object);
}

// Keeps a margin of one pixel inside each screen edge.
bool onScreen(Vec2 p) {
    return p.x >= 1.0f && p.y >= 1.0f && p.x <= engine::Screen::width() - 1.0f &&
           p.y <= engine::Screen::height() - 1.0f;
}

} // namespace

Autoplay* Autoplay::install(Video video) {
    GameObject* object = GameObject::create("autoplay");
    GameObject::dontDestroyOnLoad(object);
    engine::Log::info("autoplay: the bot plays");
    Autoplay& bot = object->addComponent<Autoplay>();
    bot.mVideo = video;
    return &bot;
}

std::optional<Autoplay::Video> Autoplay::parseVideo(const std::string& text) {
    if (text == "watch")
        return Video::Watch;
    if (text == "skip")
        return Video::Skip;
    if (text == "decline")
        return Video::Decline;
    return std::nullopt;
}

// Example: if row 0 holds solved columns 0, 3, 1, 2, target 1 is the first out of place and stands
// at index 2, so the move drags column 2 onto column 1. Rows are looked at only once the columns
// are complete. None means either a whole board or one that cannot be read yet, and playLevel
// treats both as nothing to do this frame.
std::optional<Autoplay::Move> Autoplay::planMove(const Tessellation& board) {
    // Columns first, then rows: a line's order is read along row 0 (column 0), and the first
    // line out of place is fetched from wherever it stands. The block the game picks up with
    // it only carries lines that belong after it, so everything before stays in place.
    for (bool horizontal : {true, false}) {
        if (board.isComplete(horizontal))
            continue;
        const int count = horizontal ? board.Width() : board.Height();
        std::vector<int> solved(static_cast<size_t>(count), -1);
        for (int i = 0; i < count; ++i) {
            const TileScript* tile = horizontal ? board.getTile(i, 0) : board.getTile(0, i);
            if (!tile)
                return std::nullopt;
            solved[static_cast<size_t>(i)] =
                horizontal ? tile->RightPosition().x : tile->RightPosition().y;
        }
        for (int target = 0; target < count; ++target) {
            if (solved[static_cast<size_t>(target)] == target)
                continue;
            // Every index before target already holds its own line, so the match can only lie
            // after target. A planned drag therefore goes towards the lower index.
            const auto at = std::find(solved.begin(), solved.end(), target);
            if (at == solved.end())
                return std::nullopt;
            Move move;
            move.horizontal = horizontal;
            move.line = static_cast<int>(at - solved.begin());
            move.target = target;
            // Only a starting suggestion: playLevel tries other cross lines when the middle one is
            // covered or off screen.
            move.across = (horizontal ? board.Height() : board.Width()) / 2;
            return move;
        }
    }
    return std::nullopt;
}

// The cached reference spares a search of the loaded scenes on each frame; the search runs only
// when the reference yields nothing, as after standInForHub has reset it.
GameScript* Autoplay::findLevel() {
    if (GameScript* level = mLevel.get())
        return level;
    for (engine::Scene* scene : engine::SceneManager::scenes())
        for (GameObject* root : scene->rootObjects())
            if (auto* level = root->getComponentInChildren<GameScript>()) {
                mLevel = level;
                return level;
            }
    return nullptr;
}

const WindowHostBase* Autoplay::findWindowHost() {
    // The host is kept as a Component and cast back to the interface on each use. A dynamic_cast
    // of null gives null, so an empty reference simply falls through to the search.
    if (auto* owner = dynamic_cast<const WindowHostOwner*>(mHost.get()))
        return &owner->Windows();
    for (engine::Scene* scene : engine::SceneManager::scenes())
        for (GameObject* root : scene->rootObjects())
            if (auto* owner = root->getComponentInChildren<WindowHostOwner>()) {
                mHost = dynamic_cast<engine::Component*>(owner);
                return &owner->Windows();
            }
    return nullptr;
}

// Each frame does one thing: send a queued touch, count down a wait, or make one decision. The
// decisions run from what covers the game to what lies beneath it: service overlays, the meter,
// the level, the chest room, then window and hub buttons. A handler that claims the frame keeps
// the later ones from acting.
void Autoplay::update(float dt) {
    (void)dt;
    if (!mSteps.empty()) {
        // Copied before the pop, which would leave a reference to the front element dangling.
        const Step step = mSteps.front();
        mSteps.pop_front();
        engine::Input::injectTouch(FINGER, step.phase, step.position);
        return;
    }
    // The countdown starts only once the queue is empty, so a wait set along with a drag is
    // measured from its release, not its press.
    if (mWaitFrames > 0) {
        --mWaitFrames;
        return;
    }
    if (tapServiceOverlay()) {
        mIdleFrames = 0;
        mNoProgressFrames = 0;
        return;
    }
    if (tapMeterNext()) {
        mIdleFrames = 0;
        mNoProgressFrames = 0;
        return;
    }
    if (GameScript* level = findLevel()) {
        mIdleFrames = 0;
        playLevel(*level);
        return;
    }
    if (GameObject* roomObject = GameObject::findInScene("room"))
        if (auto* room = roomObject->getComponent<ChestRoomScript>()) {
            mIdleFrames = 0;
            useChestRoom(*room);
            return;
        }
    // Neither a level nor a chest room is present, so the per-level state starts afresh. Clearing
    // mMovesBefore keeps a drag from the old level from being judged against the next level's move
    // counter.
    mLevelCounted = false;
    mMovesBefore = -1;
    mNoProgressFrames = 0;
    mKeyTries = 0;
    // A window over a hub holds it up only while the bot has a button of it in view.
    if ((tapWindowButton() && mPendingButton.get()) || tapSceneButton()) {
        mIdleFrames = 0;
        return;
    }
    if (++mIdleFrames >= (hubButtonUnderFader() ? FADING_HUB_WAIT_FRAMES : HUB_WAIT_FRAMES)) {
        mIdleFrames = 0;
        standInForHub();
    }
}

void Autoplay::playLevel(GameScript& level) {
    // Only frames that reach this call are counted, not those spent on queued touches or waits. A
    // counted move, a restored level and a window tap each set the counter back to zero.
    if (++mNoProgressFrames > STUCK_FRAMES) {
        engine::Log::warning("autoplay: the level made no progress for a minute; starting again");
        mNoProgressFrames = 0;
        standInForHub();
        return;
    }
    // A completed level stays in the scene for many frames; the flag makes it count and log once.
    if (level.Complete() && !mLevelCounted) {
        mLevelCounted = true;
        ++mLevelsSolved;
        mNoProgressFrames = 0;
        engine::Log::info(engine::logLine("autoplay: level ", Game::CurrentLevelIndex() + 1,
                                          " restored in ", Game::CurrentLevelMoves, " moves"));
    }
    // An open window stops play on the board even when it has nothing to tap yet. The window is
    // handled before the completion test so that the windows after a finished level still get
    // tapped.
    if (tapWindowButton() || level.Complete())
        return;

    if (const GameUI* ui = level.GameUI()) {
        if (ui->State() != GameUI::WindowState::None)
            return;
        if (const UIFaderScript* fader = ui->FaderScript())
            if (fader->State() != UIFaderScript::FaderState::Hidden)
                return;
    }
    const Tessellation* board = level.Tessellation();
    // cameraStill comes last because it counts frames as a side effect: short-circuiting means
    // stillness is measured only while the board is otherwise ready for a drag.
    if (level.TouchLocked() || !board || board->hasFlying() || !cameraStill(level))
        return;

    // A value of zero or more means a drag was sent and its outcome is still open. It is judged
    // here, once the board is quiet: with 5 stored, a counter of 6 is a success and a counter
    // still at 5 is a failure.
    if (mMovesBefore >= 0) {
        if (Game::CurrentLevelMoves > mMovesBefore) {
            ++mMovesMade;
            mFailedMoves = 0;
            mNoProgressFrames = 0;
        } else {
            // The drag did not take (it started over the interface, say): try another line.
            ++mFailedMoves;
        }
        mMovesBefore = -1;
    }

    // A secret key on the board is taken with a tap, as a player would, so soak runs reach the
    // key flight and the chest room too.
    if (const TileScript* key = board->SecretKeyTile(); key && mKeyTries < KEY_TRIES) {
        // Counted before the position is checked, so a key that is off screen or covered uses up a
        // try too and cannot hold up the solving.
        ++mKeyTries;
        if (const engine::Camera* camera = level.Camera()) {
            const Vec3 screen = camera->worldToScreenPoint(key->transform().position());
            const Vec2 point(screen.x, screen.y);
            if (screen.z > 0.0f && onScreen(point) && pathClear(point, point)) {
                enqueueTap(point);
                ++mTapsMade;
                mWaitFrames = 3;
                return;
            }
        }
    }

    const std::optional<Move> move = planMove(*board);
    if (!move)
        return;
    const int across = move->horizontal ? board->Height() : board->Width();
    // From the middle outwards, shifted after each drag that did not take.
    for (int k = 0; k < across; ++k) {
        const int offset = (k + mFailedMoves) % across;
        const int step = (offset + 1) / 2 * ((offset % 2) ? 1 : -1);
        const int line = std::clamp(move->across + step, 0, across - 1);
        // A column drag varies x and keeps the row; a row drag varies y and keeps the column. Both
        // ends share the same cross line, so the finger travels straight along the board.
        const auto from = move->horizontal ? screenPoint(level, *board, move->line, line)
                                           : screenPoint(level, *board, line, move->line);
        const auto to = move->horizontal ? screenPoint(level, *board, move->target, line)
                                         : screenPoint(level, *board, line, move->target);
        if (!from || !to || !pathClear(*from, *to))
            continue;
        // Longer drags take more frames, up to a cap: 2 cells take 10 moving frames, while 7 cells
        // would take 25 and are held to 24.
        const int cells = std::abs(move->target - move->line);
        enqueueDrag(*from, *to, std::min(24, 4 + 3 * cells));
        // Taken before any touch of the drag is injected, so the level's count can be compared
        // with it afterwards.
        mMovesBefore = Game::CurrentLevelMoves;
        // The release is seen a frame after it is sent, and counted by the level after that.
        mWaitFrames = 3;
        return;
    }
    // No cross line was usable. Nothing was sent, so the next frame plans again, starting from a
    // shifted line.
    ++mFailedMoves;
}

// Three comparisons in a row must show no change in position or field of view; any change starts
// the count again. Each call also stores the current values for the next comparison, so calling
// this twice in one frame would count that frame twice.
bool Autoplay::cameraStill(GameScript& level) {
    const engine::Camera* camera = level.Camera();
    if (!camera)
        return false;
    const Vec3 position = camera->transform().position();
    const float fov = camera->fieldOfView();
    if ((position - mLastCameraPosition).length() < 1e-4f &&
        std::abs(fov - mLastFieldOfView) < 1e-4f)
        ++mStillFrames;
    else
        mStillFrames = 0;
    mLastCameraPosition = position;
    mLastFieldOfView = fov;
    return mStillFrames >= STILL_FRAMES;
}

std::optional<Vec2> Autoplay::screenPoint(GameScript& level, const Tessellation& board, int x,
                                          int y) const {
    const engine::Camera* camera = level.Camera();
    const engine::Collider* plane = level.BackPlaneCollider();
    if (!camera || !plane)
        return std::nullopt;
    // The cell's target position is local to the back plane, so it goes through the plane's
    // transform into world space before the camera projects it to pixels.
    const Vec3 world = plane->transform().transformPoint(board.getTargetPosition(x, y));
    const Vec3 screen = camera->worldToScreenPoint(world);
    // A point at or behind the camera has no usable projection, even if its x and y happen to fall
    // within the screen.
    if (screen.z <= 0.0f)
        return std::nullopt;
    const Vec2 point(screen.x, screen.y);
    if (!onScreen(point))
        return std::nullopt;
    return point;
}

bool Autoplay::pathClear(Vec2 from, Vec2 to) const {
    // The game ignores a touch that starts over the interface, and one that wanders onto it
    // before the drag has begun.
    for (int i = 0; i <= 4; ++i) {
        const Vec2 p = Vec2::lerp(from, to, static_cast<float>(i) / 4.0f);
        if (!engine::EventSystem::raycastAll(p).empty())
            return false;
    }
    return true;
}

// Takes moveFrames + 4 frames, since update sends one step per frame: 10 moving frames make 14
// touches. The finger rests for a frame at the start before it travels, and again at the end
// before the release. With moveFrames at 4 the travel goes in quarters and ends exactly on the
// target.
void Autoplay::enqueueDrag(Vec2 from, Vec2 to, int moveFrames) {
    mSteps.push_back({TouchPhase::Began, from});
    mSteps.push_back({TouchPhase::Moved, from});
    for (int k = 1; k <= moveFrames; ++k)
        mSteps.push_back(
            {TouchPhase::Moved, Vec2::lerp(from, to, static_cast<float>(k) / moveFrames)});
    mSteps.push_back({TouchPhase::Moved, to});
    mSteps.push_back({TouchPhase::Ended, to});
}

// Press and release go out on consecutive frames at the same point, with no movement between them.
void Autoplay::enqueueTap(Vec2 at) {
    mSteps.push_back({TouchPhase::Began, at});
    mSteps.push_back({TouchPhase::Ended, at});
}

// Does not check that the button can be pressed; callers test tappable first. The wait set here is
// a default, which callers expecting a scene change raise after the call.
bool Autoplay::tapButton(GameObject* button) {
    const std::optional<Vec2> centre = buttonCentre(button);
    if (!centre)
        return false;
    enqueueTap(*centre);
    ++mTapsMade;
    engine::Log::info(engine::logLine("autoplay: tap ", button->name()));
    // Give the tap time to land and the window time to close.
    mWaitFrames = 30;
    return true;
}

// The result tells whether a window is open, not whether anything was tapped. playLevel relies on
// this to leave the board alone beneath a window.
bool Autoplay::tapWindowButton() {
    const WindowHostBase* host = findWindowHost();
    const UIWindow* window = host ? host->CurrentWindow() : nullptr;
    if (!window)
        return false;
    GameObject* panel = window ? window->CurrentPanel() : nullptr;
    GameObject* candidate = nullptr;
    if (panel && mVideo != Video::Decline) {
        // Tries are counted per panel, so a new reward panel gets its full number again.
        if (mVideoPanel.get() != panel) {
            mVideoPanel = panel;
            mVideoTries = 0;
        }
        for (const char* path : AutoplayButtons::VIDEO)
            if (GameObject* video = panel->find(path);
                mVideoTries < VIDEO_TRIES && tappable(video)) {
                // Returning while the video button is still settling keeps the plain collect
                // button from being tapped first. Once the tries are used up, the search below
                // takes over and the plain reward is collected.
                if (settledTap(video))
                    ++mVideoTries;
                return true;
            }
    }
    if (panel)
        for (const char* path : AutoplayButtons::WINDOW)
            if (GameObject* button = panel->find(path); tappable(button)) {
                candidate = button;
                break;
            }
    if (!candidate) {
        // Forgetting the pending button makes one that disappears and comes back settle from the
        // start.
        mPendingButton.reset();
        return true;
    }
    if (settledTap(candidate))
        mNoProgressFrames = 0;
    return true;
}

// Meant to be called each frame with a button just found tappable. The first call for a button
// only records it; the next 20 must name the same one, so the tap falls on the 21st. The pending
// button is shared by all callers, so a switch to another button restarts the count.
bool Autoplay::settledTap(GameObject* button) {
    if (mPendingButton.get() != button) {
        mPendingButton = button;
        mButtonFrames = 0;
        return false;
    }
    if (++mButtonFrames < BUTTON_SETTLE_FRAMES)
        return false;
    mPendingButton.reset();
    tapButton(button);
    return true;
}

bool Autoplay::tapMeterNext() {
    // The meter overlay after a video holds the game until its Next is pressed; Next shows once
    // the bar has grown.
    GameObject* overlay = RvMeterScript::Instance();
    if (!overlay)
        return false;
    // True is returned even while Next cannot be pressed yet, which keeps update from touching the
    // game underneath.
    if (GameObject* next = overlay->find("content/next_button"); tappable(next))
        settledTap(next);
    return true;
}

bool Autoplay::tapServiceOverlay() {
    // The simulated services cover the game with their own screens: a full-screen ad is
    // skipped when asked to, otherwise closed once it lets itself be; a form or promotion is
    // closed with its last button (Close, Later).
    GameObject* root = sdk::OverlayCanvas::existingRoot();
    if (!root)
        return false;
    for (const auto& child : root->children()) {
        GameObject* overlay = child.get();
        // An inactive overlay, or one about to be destroyed, must not claim the frame.
        if (!overlay->activeInHierarchy() || overlay->destroyPending())
            continue;
        if (overlay->name() == AutoplayButtons::AD_OVERLAY) {
            GameObject* skip = overlay->find(AutoplayButtons::AD_SKIP);
            GameObject* close = overlay->find(AutoplayButtons::AD_CLOSE);
            // If skipping is wanted but the skip button is not tappable, the close button is tried
            // instead. With neither available the frame is still claimed, and the bot waits for
            // the ad.
            if (mVideo == Video::Skip && tappable(skip))
                settledTap(skip);
            else if (tappable(close))
                settledTap(close);
            return true;
        }
        if (const auto* dialog = overlay->getComponent<sdk::DialogOverlayScript>()) {
            if (engine::Button* last = dialog->button(dialog->buttonCount() - 1);
                last && tappable(&last->gameObject()))
                settledTap(&last->gameObject());
            return true;
        }
    }
    return false;
}

bool Autoplay::tapSceneButton() {
    GameObject* candidate = nullptr;
    for (const char* name : AutoplayButtons::HUB)
        if (GameObject* button = GameObject::findInScene(name); tappable(button)) {
            candidate = button;
            break;
        }
    if (!candidate) {
        mPendingButton.reset();
        return false;
    }
    // A scene change takes a while; do not stand in for the hub meanwhile.
    if (settledTap(candidate))
        mWaitFrames = 120;
    return true;
}

bool Autoplay::hubButtonUnderFader() const {
    for (const char* name : AutoplayButtons::HUB) {
        GameObject* button = GameObject::findInScene(name);
        if (!button || !button->activeInHierarchy())
            continue;
        const std::optional<Vec2> centre = buttonCentre(button);
        // Here the topmost hit is looked at for the opposite reason to tappable: a hit belonging
        // to a fader means the button is there and will become reachable, so waiting longer pays.
        const GameObject* top = centre ? engine::EventSystem::raycastTop(*centre) : nullptr;
        if (top && top->getComponentInParent<UIFaderScript>())
            return true;
    }
    return false;
}

void Autoplay::useChestRoom(ChestRoomScript& room) {
    // A chest still opening holds the panel in its old state; wait for it.
    if (room.Leaving() || room.Opening())
        return;
    const engine::Camera* camera = room.Camera();
    // Chests are tried in index order, one per call. The wait after a tap gives the room time to
    // report itself as opening, which then holds the bot at the check above. Without keys, or once
    // the room is opened, only the ways out remain.
    if (camera && Game::User().KeyCount() > 0 && !room.isOpened()) {
        for (int i = 0; i < room.ChestCount(); ++i) {
            const ChestScript* chest = room.Chest(i);
            if (!chest || chest->Opened())
                continue;
            const engine::Vec3 at = camera->worldToScreenPoint(chest->transform().position());
            const Vec2 point(at.x, at.y);
            if (!onScreen(point))
                continue;
            engine::Log::info(engine::logLine("autoplay: open chest ", i + 1));
            enqueueTap(point);
            mWaitFrames = 30;
            return;
        }
    }
    for (const char* name : AutoplayButtons::CHEST_ROOM_LEAVE)
        if (GameObject* button = GameObject::findInScene(name); tappable(button)) {
            if (settledTap(button))
                mWaitFrames = 120;
            return;
        }
    mPendingButton.reset();
}

GalleryScript* Autoplay::findGallery() {
    GameObject* object = GameObject::findInScene("gallery");
    return object ? object->getComponent<GalleryScript>() : nullptr;
}

void Autoplay::useGallery(GalleryScript& gallery) {
    // As a player would: wait while the camera flies or a picture makes its entrance, then
    // Play (or Next at the door). Where only Replay is offered, walk on to the right.
    if (!gallery.Interactable() || gallery.HasAnimatedPicture() || gallery.Zoomed()) {
        mPendingButton.reset();
        return;
    }
    for (const char* name : {"play_button", "next_button", "right_button"})
        if (GameObject* button = GameObject::findInScene(name); tappable(button)) {
            if (settledTap(button) && std::string_view(name) != "right_button")
                mWaitFrames = 120;
            return;
        }
    mPendingButton.reset();
}

void Autoplay::standInForHub() {
    Game::checkInit();
    // The order matters: the picture is selected before the save so that the choice is stored, and
    // both come before the level scene is loaded.
    SceneButtonScript::selectNextPicture();
    Game::save();
    User::Museum& museum = Game::User().CurrentMuseum();
    const std::string id = museum.getCurrentCollectionId();
    engine::Log::info(engine::logLine("autoplay: no hub to tap; playing ", id, " picture ",
                                      museum.getSelected(id) + 1));
    // Drops the cached level so that findLevel searches again after the load instead of returning
    // the one being left.
    mLevel.reset();
    engine::SceneManager::loadScene(PlatformHelper::MainScene());
    mWaitFrames = 30;
}
