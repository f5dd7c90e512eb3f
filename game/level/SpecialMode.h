// Scripted sequences of levels that override the normal flow: a queue of levels, each naming a
// picture and how it is played (background colour, greeting, tutorial pointer, move limit, grid
// size, camera behaviour, an end-of-level button). While the mode is enabled the head of the
// queue is the level being played. SpecialModeConfig defines the levels; it defines none, so
// the mode stays disabled and every hook that asks for the current level gets none.
//
// A level names its picture by path and finds it in the content configuration whenever it is
// asked, because the levels are defined before the configuration is read. A level whose path
// names no main-museum picture could not be played: it is dropped from the queue (logged) the
// first time the queue is asked once the configuration exists, and a queue left empty that
// way switches the mode off, so the normal game goes on.
#pragma once

#include "engine/core/Math.h"
#include "game/core/Config.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class SpecialMode {
  public:
    class Builder;

    // One scripted level and its options.
    class Level {
      public:
        explicit Level(std::string path) : mPath(std::move(path)) {}

        const std::string& Path() const { return mPath; }
        // The main museum's first picture with the level's path, or none.
        const Config::PictureDesc* PictureDesc() const;
        engine::Color BgColor() const { return mBgColor; }
        const std::string& GreetingText() const { return mGreetingText; }
        bool Tutorial() const { return mTutorial; }
        int MoveRestriction() const { return mMoveRestriction; }
        int MovesLeft() const { return mMovesLeft; }
        void setMovesLeft(int movesLeft) { mMovesLeft = movesLeft; }
        // Index into the board size table, -1 for none (the level clamps it).
        int CustomBounds() const { return mCustomBounds; }
        bool CameraFlyIn() const { return mCameraFlyIn; }
        bool CameraFlyOut() const { return mCameraFlyOut; }
        bool CameraUserStart() const { return mCameraUserStart; }
        bool EndLevelButton() const { return mEndLevelButton; }
        const std::string& EndLevelButtonText() const { return mEndLevelButtonText; }
        const std::function<void()>& OnEndLevelClick() const { return mOnEndLevelClick; }
        engine::Color EndLevelButtonColor() const { return mEndLevelButtonColor; }

      private:
        friend class Builder;

        std::string mPath;
        engine::Color mBgColor{1, 1, 1, 1};
        std::string mGreetingText;
        bool mTutorial = false;
        int mMoveRestriction = 0;
        int mMovesLeft = 0;
        int mCustomBounds = -1;
        bool mCameraFlyIn = true;
        bool mCameraFlyOut = true;
        bool mCameraUserStart = false;
        bool mEndLevelButton = false;
        std::string mEndLevelButtonText;
        std::function<void()> mOnEndLevelClick;
        engine::Color mEndLevelButtonColor{0.09803922f, 0.9137255f, 0.36862746f, 1.0f};
    };

    // Configures one level; every setter answers the builder so calls chain.
    class Builder {
      public:
        Builder(std::deque<std::unique_ptr<Level>>& levels, std::unique_ptr<Level> level)
            : mLevels(levels), mLevel(std::move(level)) {}

        Builder& setBgColor(engine::Color color);
        Builder& showGreeting(std::string greetingText);
        Builder& enableTutorial(bool tutorialEnabled);
        Builder& moveRestriction(int moves);
        Builder& setCustomBounds(int customBounds);
        Builder& enableCameraFlyIn(bool flyIn);
        Builder& enableCameraFlyOut(bool flyOut);
        Builder& enableCameraUserStart(bool cameraUserStart);
        Builder& enableEndLevelButton(std::string text, std::function<void()> onEndLevel);
        Builder& setEndLevelButtonColor(engine::Color color);
        // Appends the level to the queue; the builder is spent afterwards.
        void flush();

      private:
        std::deque<std::unique_ptr<Level>>& mLevels;
        std::unique_ptr<Level> mLevel;
    };

    static SpecialMode& Inst();
    // The levels are defined before the save file is read; the mode keeps nothing in it.
    static void registerSaveSection();
    // True the first time only: the levels of this build are defined once per process.
    bool beginDefinition() { return !std::exchange(mDefined, true); }

    bool Enabled() {
        dropLevelsWithoutPicture();
        return mEnabled;
    }
    // The level being played: the head of the queue while enabled, otherwise none.
    Level* Current();
    bool HasNext();
    // Drops the head when another level follows; false (queue unchanged) otherwise.
    bool nextLevel();
    // Enables the mode and starts a level of the main-museum picture with that path.
    Builder create(const std::string& path);
    // Back to the normal game: the queue ran out without a way on (the level found no end
    // button and no next level), so the player's own pictures are played again.
    void leave();
    size_t LevelCount() const { return mLevels.size(); }

    // Back to disabled with an empty queue (tests).
    static void resetForTests();

  private:
    // Drops the levels that have no picture once the configuration can tell.
    void dropLevelsWithoutPicture();

    bool mEnabled = false;
    bool mDefined = false;
    std::deque<std::unique_ptr<Level>> mLevels;
};
