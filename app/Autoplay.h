// The autoplay bot of `fresco --autoplay`: it plays levels through the same touch path a player
// uses. It reads the board to plan (which column or row belongs where) and acts only by
// injecting touches into engine::Input: it drags lines into place, taps through the level's
// windows and goes on to the next level. It serves demos, soak tests and benchmarks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <deque>
#include <optional>
#include <string>

class ChestRoomScript;
class GalleryScript;
class GameScript;
class Tessellation;
class WindowHostBase;

class Autoplay : public engine::Component {
  public:
    // Frames the camera must stay put before the bot trusts its screen-to-board mapping.
    static constexpr int STILL_FRAMES = 3;
    // Frames a window's button must stay tappable before it is tapped (appear animations).
    static constexpr int BUTTON_SETTLE_FRAMES = 20;
    // Frames without a level and without anything to tap before the bot stands in for the hub.
    static constexpr int HUB_WAIT_FRAMES = 60;
    // The same while a hub button is still covered by its screen's fader: the screen fades in
    // for a second or so, and standing in for the hub meanwhile would skip what its tap
    // records (the consent screen's answer).
    static constexpr int FADING_HUB_WAIT_FRAMES = 600;
    // Frames without any progress before the bot gives the level up and starts another.
    static constexpr int STUCK_FRAMES = 60 * 60;
    static constexpr int FINGER = 7;
    // Taps at a level's secret key before the bot gives it up and only solves the board.
    static constexpr int KEY_TRIES = 2;

    // What the bot does with a rewarded video the reward window offers: leaves it (collects the
    // plain reward), watches it to the end, or skips it. Full-screen ads are closed once they
    // let themselves be closed, and the services' forms with their last button.
    enum class Video { Decline, Watch, Skip };
    // Tries at the video of one reward window: a skipped or failed try is followed by one more.
    static constexpr int VIDEO_TRIES = 2;

    // Creates the bot on an object that survives scene loads; one per process.
    static Autoplay* install(Video video = Video::Decline);
    // "watch", "skip" or "decline"; none for anything else.
    static std::optional<Video> parseVideo(const std::string& text);

    const char* typeName() const override { return "Autoplay"; }
    void update(float dt) override;

    int LevelsSolved() const { return mLevelsSolved; }
    int MovesMade() const { return mMovesMade; }
    int TapsMade() const { return mTapsMade; }

    // The next drag that brings the board closer to whole: press the line at `from` and drop it
    // at `to` (cells of the current board). None when the board is whole.
    struct Move {
        bool horizontal = true;
        int line = 0;   // the column (row) the finger presses
        int across = 0; // the row (column) the finger presses in
        int target = 0; // the column (row) the finger is released over
    };
    static std::optional<Move> planMove(const Tessellation& board);

  private:
    struct Step {
        engine::TouchPhase phase;
        engine::Vec2 position;
    };

    GameScript* findLevel();
    void playLevel(GameScript& level);
    // The chest room: a closed chest while keys last, then the way out.
    void useChestRoom(ChestRoomScript& room);
    // The current window of the scene's window host, if any: its first button of
    // AutoplayButtons::WINDOW is tapped once it has settled. True while a window is open.
    bool tapWindowButton();
    const WindowHostBase* findWindowHost();
    bool tapSceneButton();
    bool hubButtonUnderFader() const;
    bool tapServiceOverlay();
    bool tapMeterNext();
    bool settledTap(engine::GameObject* button);
    bool tapButton(engine::GameObject* button);
    bool cameraStill(GameScript& level);
    std::optional<engine::Vec2> screenPoint(GameScript& level, const Tessellation& board, int x,
                                            int y) const;
    bool pathClear(engine::Vec2 from, engine::Vec2 to) const;
    void enqueueDrag(engine::Vec2 from, engine::Vec2 to, int moveFrames);
    void enqueueTap(engine::Vec2 at);
    GalleryScript* findGallery();
    void useGallery(GalleryScript& gallery);
    // With no hub to tap (a scene without one), the bot does what the hub's Play would do
    // (select the next picture, save) and loads the level scene.
    void standInForHub();

    std::deque<Step> mSteps;
    Video mVideo = Video::Decline;
    engine::Ref<engine::GameObject> mVideoPanel; // the reward window the tries count for
    int mVideoTries = 0;
    engine::Ref<GameScript> mLevel;
    engine::Ref<engine::Component> mHost; // the scene interface that hosts windows
    int mStillFrames = 0;
    engine::Vec3 mLastCameraPosition;
    float mLastFieldOfView = 0.0f;
    engine::Ref<engine::GameObject> mPendingButton;
    int mButtonFrames = 0;
    int mIdleFrames = 0;
    int mNoProgressFrames = 0;
    int mWaitFrames = 0;
    int mKeyTries = 0;
    int mMovesBefore = -1;
    int mFailedMoves = 0;
    bool mLevelCounted = false;
    int mLevelsSolved = 0;
    int mMovesMade = 0;
    int mTapsMade = 0;
};
