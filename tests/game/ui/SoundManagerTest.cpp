// The sound effects: the shipped sound object, the switch shared with the save file, a missing
// clip, and the loop stopping when the app loses the focus.
#include "UiFrameworkFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"
#include "support/FakeFileSystem.h"

#include <algorithm>

using Effect = SoundManager::Effect;

namespace {

class SoundManagerTest : public UiFrameworkTest {
  protected:
    // A test's FakeFileSystem is a local and is already destroyed when this runs, so the pointer
    // is dropped before the base class resets the shared state.
    void TearDown() override {
        engine::Storage::setFileSystem(nullptr);
        UiFrameworkTest::TearDown();
    }
    // Asks for the instance each time; GetInstance also creates the manager when Initialize was
    // not called, which several tests rely on.
    static bool playing() { return SoundManager::GetInstance().source()->isPlaying(); }
};

TEST_F(SoundManagerTest, TheShippedSoundObjectPlaysEveryEffectAndSurvivesSceneChanges) {
    // Capturing starts before Initialize so that a miss while the object loads is caught as well
    // as one during the lookups below.
    engine::LogCapture log;
    SoundManager::Initialize(false);
    SoundManager& sound = SoundManager::GetInstance();
    EXPECT_EQ(sound.soundEffectsArray.size(), 15u);
    EXPECT_EQ(sound.gameObject().name(), "SoundManager");
    EXPECT_EQ(sound.gameObject().scene(), engine::SceneManager::persistentScene());
    for (int i = 0; i < SoundManager::EFFECT_COUNT; ++i)
        EXPECT_NE(sound.GetAudioClip(static_cast<Effect>(i)), nullptr) << i;
    EXPECT_FALSE(log.contains("not found"));

    sound.Play(Effect::TileEndTouch);
    sound.Play(Effect::CoinsFly);
    EXPECT_TRUE(playing());
    // The argument asks for disabled sound, yet the manager must stay the same object and stay
    // enabled: only the first call counts.
    SoundManager::Initialize(true); // later calls change nothing
    EXPECT_EQ(&SoundManager::GetInstance(), &sound);
    EXPECT_FALSE(sound.IsDisabled());
}

TEST_F(SoundManagerTest, DisabledPlaysNothingButLeavesARunningLoop) {
    SoundManager& sound = SoundManager::GetInstance();
    sound.PlayLooped(Effect::ShopSelectingPainting);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(sound.source()->loop());
    // The switch is written through to SoundSettings but only gates new plays; a running loop
    // needs an explicit Stop, which also clears the clip.
    sound.SetDisabled(true);
    EXPECT_TRUE(SoundSettings::IsDisabled());
    EXPECT_TRUE(playing()) << "disabling does not stop the loop";
    sound.Stop();
    EXPECT_FALSE(playing());
    EXPECT_EQ(sound.source()->clip(), nullptr);

    // Sound is still disabled here, so neither call may start the source again.
    sound.Play(Effect::LevelComplete);
    sound.PlayLooped(Effect::ShopSelectingPainting);
    EXPECT_FALSE(playing());
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedByNameAndPlaysNothing) {
    SoundManager& sound = SoundManager::GetInstance();
    auto& list = sound.soundEffectsArray;
    // Removing the entry leaves the effect's id valid but without a clip, so the log has to name
    // it from the id alone.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const auto& e) { return e.id == Effect::LevelComplete; }),
               list.end());
    engine::LogCapture log;
    sound.Play(Effect::LevelComplete);
    EXPECT_TRUE(log.contains("Sound LevelComplete not found!"));
    EXPECT_FALSE(playing());

    // Fanfare has a usable path but is no known effect, and KeyTake has no path. One bad entry
    // makes the result false, and the list is replaced, not extended: only GameStart remains of
    // the earlier entries.
    EXPECT_FALSE(sound.setEffects("GameStart: sfx/GameStart; Fanfare: sfx/GameStart; KeyTake"));
    EXPECT_EQ(sound.soundEffectsArray.size(), 1u) << "bad entries are skipped, good ones kept";
}

TEST_F(SoundManagerTest, TheSavedSwitchAndTheManagerAgree) {
    FakeFileSystem disk;
    // The disk and its save have to be in place before Game::checkInit, which reads the switch
    // from them.
    engine::Storage::setFileSystem(&disk);
    engine::Storage::setDataDir("/data");
    disk.put("/data/savedata", R"(<data sound_enabled="false"><user name="default" /></data>)");
    Game::checkInit();
    ASSERT_TRUE(SoundSettings::IsDisabled());
    // Initialize runs after the save was read and asks for enabled sound, so it must not overwrite
    // a stored choice.
    SoundManager::Initialize(false); // the start-up default
    EXPECT_TRUE(SoundManager::GetInstance().IsDisabled()) << "the player's saved choice stands";

    SoundManager::GetInstance().SetDisabled(false);
    Game::save();
    // The file stores the opposite sense of the API: SetDisabled(false) is saved as
    // sound_enabled="true".
    EXPECT_NE(disk.content("/data/savedata")->find("sound_enabled=\"true\""), std::string::npos);
    SoundManager::GetInstance().SetDisabled(true);
    Game::save();
    EXPECT_NE(disk.content("/data/savedata")->find("sound_enabled=\"false\""), std::string::npos);
}

TEST_F(SoundManagerTest, LosingTheFocusStopsTheLoop) {
    SoundManager& sound = SoundManager::GetInstance();
    sound.PlayLooped(Effect::ShopSelectingPainting);
    engine::Engine::onFocusLost.raise();
    EXPECT_FALSE(playing());
}

} // namespace

// The browser game's sounds come after its first screen: a clip missing when first played is
// found once its file arrives, without a log line for every play in between.
TEST_F(SoundManagerTest, AClipThatArrivesLaterPlaysOnItsNextUse) {
    // A clip already in the cache would be found in spite of the withheld file.
    engine::AudioClip::clearCache(); // what an earlier test read
    engine::Resources::withhold("sfx/KeyTake.wav");
    SoundManager& sound = SoundManager::GetInstance();
    engine::LogCapture log;
    EXPECT_EQ(sound.GetAudioClip(Effect::KeyTake), nullptr);
    // The second miss must stay silent, so the count below is 1 after two lookups. The miss is
    // remembered for logging only: once the file has arrived, the next lookup has to try again.
    EXPECT_EQ(sound.GetAudioClip(Effect::KeyTake), nullptr);
    EXPECT_EQ(log.count("audio clip not found: sfx/KeyTake"), 1);
    engine::Resources::arrived({"sfx/KeyTake.wav"});
    EXPECT_NE(sound.GetAudioClip(Effect::KeyTake), nullptr);
}
