// The process-wide game state: flags, counters, the current museum, collection and picture,
// the gameplay events, and the one save file. Never instantiated.
#pragma once

#include "engine/core/Event.h"
#include "game/core/Config.h"

#include <functional>
#include <memory>
#include <string>

class Localization;
class User;
class MissionInterface;

class Game {
  public:
    enum class RichWindowMode { Off = 0, On = 1 };

    // Developer and display switches (not saved).
    static inline bool Cheats = false;
    static inline bool AllowReplay = true;
    static inline bool GuiExists = true;
    static inline bool TutorialEnabled = true;
    static inline bool FinalFrame = true;
    static inline bool Confetti = true;
    static inline bool ChromaKey = false;
    static inline bool SessionStarted = false;
    static inline int CustomBounds = -1;
    static inline float CurrentLevelTime = 0.0f;
    static inline int CurrentLevelMoves = 0;
    static inline int LocalSessionLevelCounter = 0;

    // Saved as root attributes of the save file.
    static inline bool GameLaunched = false;
    static inline bool RateUsShown = false;
    static inline int InterstitialCount = 0;
    static inline int RewardedCount = 0;
    static inline bool HardmodeAvailable = false;
    static inline bool Hardmode = false;
    static inline int FreeMultipliers = 0;
    static inline int FreeSkips = 0;
    static inline bool NoAds = false;
    static inline std::string AbTest = "";
    static inline std::string AbTestGroup = "Default";

    // Set by the A/B group.
    static inline bool NoBoss = false;
    static inline bool AgressiveAds = false;
    static inline bool FocusShop = true;
    static inline RichWindowMode RichWindow = RichWindowMode::Off;

    // Gameplay notifications.
    static inline engine::Event<int> OnGoldChanged;
    static inline engine::Event<MissionInterface*> EventDailyMissionProgress;
    static inline engine::Event<MissionInterface*> EventDailyMissionStateChanged;
    static inline engine::Event<> EventDailyMissionExpired;
    static inline engine::Event<> EventTilesMoved;
    static inline engine::Event<> EventLevelComplete;
    static inline engine::Event<> EventCollectionUnlocked;
    static inline engine::Event<> EventFrameUnlocked;
    static inline engine::Event<> EventFrameChanged;

    static void checkInit();
    static void restart();
    static void save();
    static bool load();
    static void cheatComplete();
    static void patchMainConfig();

    static std::string currencyStr(int value);
    static int getNextUnlockFrameCost();

    static void showSquare(float x, float y, float width, float height);
    static void removeSquare();
    static void fetchSquare();

    // Owned objects; none until checkInit ran.
    static ::Config* Config();
    static ::Localization& Loc();
    static ::Localization* Localization() { return &Loc(); }
    static ::User& User();

    // Descriptors of the fixed museums and of the current selection (none when absent).
    static const ::Config::MuseumDesc* MainMuseumDesc();
    static const ::Config::MuseumDesc* SecretMuseumDesc();
    static const ::Config::MuseumDesc* EventMuseumDesc();
    static const ::Config::MuseumDesc* CurrentMuseumDesc();
    static const ::Config::CollectionDesc* CurrentCollectionDesc();
    static const ::Config::PictureDesc* CurrentPictureDesc();

    // A running special-mode level names its own picture; its queue registers this source.
    using PictureSource = std::function<const ::Config::PictureDesc*()>;
    static void setSpecialPictureSource(PictureSource source);

    static int CurrentGiftScore();
    static int PreviousGiftScore();
    static int CurrentLevelIndex();

    static bool AdSdkInitialized() { return sAdSdkInitialized; }
    static void setAdSdkInitialized(bool value) { sAdSdkInitialized = value; }
    static void onAdSdkInitialized(const std::string& configuration);

    // A new process on the same disk and clock (tests, benchmarks, fuzzers): every singleton
    // and static of the game back to its start value, the owned objects dropped.
    static void resetForTests();
    // Game's own statics and events only: its part of the process-wide resets.
    static void resetValues();

    static constexpr const char* SAVE_FILE = "savedata";
    static constexpr const char* BACKUP_FILE = "savedata.bak";
    static constexpr const char* CORRUPT_FILE = "savedata.corrupt";

  private:
    static inline bool sAdSdkInitialized = false;
    static inline PictureSource sSpecialPictureSource;
};
