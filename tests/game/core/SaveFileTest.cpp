// The save file end to end: a canonical file survives load and save byte for byte, damaged
// files load to a sound state without losing the backup, values used as indices are
// corrected, and a power cut at any step of a save leaves the old or the new save.
#include "CoreFixture.h"

#include "engine/core/Log.h"
#include "game/core/User.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

// Every invariant the rest of the game relies on when it indexes with saved values.
void expectSoundProgress(User& user) {
    for (const auto& museum : user.Museums()) {
        for (const auto& record : museum->Collections()) {
            const int n = record->PictureCount();
            // Selected is an index into the pictures, so it has to be below the count, unlike
            // Progress, which is a count itself and may equal n when the collection is finished.
            EXPECT_TRUE(record->validIndex(record->Selected)) << record->CollectionId;
            EXPECT_GE(record->Progress, 0);
            EXPECT_LE(record->Progress, n);
            for (int frame : record->Frames) {
                EXPECT_GE(frame, 0);
                // The upper end is included: PICTURE_FRAMES is itself a valid saved value, not one
                // past the last.
                EXPECT_LE(frame, Config::PICTURE_FRAMES);
            }
            for (User::FoggedState fog : record->Fogged)
                EXPECT_LE(static_cast<int>(fog), 2);
        }
    }
    // Resolves the current museum, collection and picture together, so it also covers saved ids
    // that the loop over the records does not look at.
    EXPECT_NE(Game::CurrentPictureDesc(), nullptr);
}

} // namespace

class SaveFileTest : public CoreFixture {
  protected:
    // Read while the test object is built, before SetUp. It serves both as input and as expected
    // output, so it has to match the writer's layout exactly, and the tests count on its gold of
    // 1234.
    std::string canonical = coreTestFile("savedata_canonical.xml");
};

TEST_F(SaveFileTest, CanonicalFileRoundTripsByteForByte) {
    putFile("savedata", canonical);
    startGame();
    EXPECT_EQ(Game::User().Gold(), 1234);
    EXPECT_EQ(Game::AbTestGroup, "B");
    Game::save();
    EXPECT_EQ(*file("savedata"), canonical);
    // Saving turns the previous savedata into the backup, so the backup holds the file that was
    // loaded.
    EXPECT_EQ(*file("savedata.bak"), canonical);

    // And once more through a fresh start.
    startGame();
    Game::save();
    EXPECT_EQ(*file("savedata"), canonical);
}

TEST_F(SaveFileTest, SavingKeepsThePreviousFileAsBackupAndAFailedWriteKeepsBoth) {
    startGame();
    Game::User().incGold(5);
    Game::save();
    Game::User().incGold(5);
    {
        // The inner block ends this capture before the next one starts, so the messages of the two
        // saves are checked apart.
        engine::LogCapture log;
        Game::save();
        EXPECT_TRUE(log.contains("saved to: /data/savedata"));
    }
    EXPECT_NE(file("savedata")->find("gold=\"10\""), std::string::npos);
    EXPECT_NE(file("savedata.bak")->find("gold=\"5\""), std::string::npos);

    // Gold is 15 in memory from here on, but the files have to stay at 10 and 5. A save that
    // replaced the backup before its new text was written would lose the 5.
    mDisk->failWrites(true);
    Game::User().incGold(5);
    engine::LogCapture log;
    Game::save();
    EXPECT_TRUE(log.contains("could not save"));
    EXPECT_NE(file("savedata")->find("gold=\"10\""), std::string::npos);
    EXPECT_NE(file("savedata.bak")->find("gold=\"5\""), std::string::npos);
}

TEST_F(SaveFileTest, DamagedFilesAreKeptAsideAndTheBackupIsLoadedAndKept) {
    // Two hundred nested elements inside the default user. Its gold of 1 differs from the backup's
    // 1234, so a partial load would show.
    std::string deep = "<data><user name=\"default\" gold=\"1\">";
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    deep += "</user></data>";
    // Where the damaged file can be kept: its usual name, or the next free one when that is
    // taken by a folder, or nowhere at all.
    enum class Aside { Free, Blocked, Nowhere };
    struct Case {
        const char* name;
        std::optional<std::string> text; // none: `savedata` is a folder
        Aside aside = Aside::Free;
    };
    const Case cases[] = {
        {"truncated", canonical.substr(0, canonical.size() / 2)},
        {"empty", ""},
        {"another root", "<?xml version=\"1.0\"?><save gold=\"5\" />"},
        {"not xml", "garbage \x01\x02"},
        {"too deep", deep},
        {"no element", "<!-- nothing here -->"},
        {"no user", "<data />"},
        {"only another user", R"(<data gold="5"><user name="other" gold="99" /></data>)"},
        {"a folder", std::nullopt},
        {"usual name taken", "<data>", Aside::Blocked},
        {"nowhere to keep it", "<data />", Aside::Nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new disk for each row, so that copies kept aside by earlier rows do not occupy the
        // names this row expects to be free.
        installDisk(std::make_unique<FakeFileSystem>());
        if (c.text)
            putFile("savedata", *c.text);
        else
            mDisk->putDir(at("savedata"));
        putFile("savedata.bak", canonical);
        if (c.aside != Aside::Free)
            mDisk->putDir(at("savedata.corrupt"));
        // With folders on the usual name and on all of .1 to .9, no name is left to try, and the
        // game has to start from the backup all the same.
        if (c.aside == Aside::Nowhere)
            for (int i = 1; i <= 9; ++i)
                mDisk->putDir(at("savedata.corrupt." + std::to_string(i)));
        // Starts before the game does, because the messages checked below are logged during the
        // load.
        engine::LogCapture log;
        startGame();
        EXPECT_EQ(Game::User().Gold(), 1234);
        EXPECT_TRUE(log.contains("savedata: savedata ")) << log.text();
        EXPECT_TRUE(log.contains("trying the backup"));
        EXPECT_EQ(*file("savedata.bak"), canonical);
        expectSoundProgress(Game::User());
        // Whatever stood in the place of savedata is kept as it was: a file with its exact text, a
        // folder still as a folder, under .corrupt or, when that is taken, .corrupt.1.
        if (c.aside == Aside::Free && c.text)
            EXPECT_EQ(file("savedata.corrupt"), c.text);
        else if (c.aside == Aside::Free)
            EXPECT_TRUE(mDisk->isDir(at("savedata.corrupt")));
        else if (c.aside == Aside::Blocked)
            EXPECT_EQ(file("savedata.corrupt.1"), c.text);
        else
            EXPECT_TRUE(log.contains("could not keep the damaged file"));

        // The first save after the recovery writes the progress and leaves the backup as it
        // was: a file that failed to load never becomes the backup.
        Game::save();
        EXPECT_EQ(*file("savedata.bak"), canonical);
        // Nothing has changed since the load, so the new file has to equal the backup it was
        // recovered from.
        EXPECT_EQ(*file("savedata"), canonical);
    }
}

TEST_F(SaveFileTest, AFolderInThePlaceOfTheBackupIsMovedAsideOnceAndSavingGoesOn) {
    putFile("savedata", canonical);
    mDisk->putDir(at("savedata.bak"));
    startGame();
    engine::LogCapture log;
    Game::User().incGold(1);
    Game::save();
    Game::save();
    // Two saves but one move: the second save finds an ordinary backup file and has nothing to
    // clear away.
    EXPECT_EQ(log.count("savedata.bak is not a file; moved aside as savedata.bak.obstacle"), 1);
    EXPECT_EQ(log.count("saved to: "), 2);
    EXPECT_TRUE(mDisk->isDir(at("savedata.bak.obstacle")));
    EXPECT_NE(file("savedata")->find("gold=\"1235\""), std::string::npos);
    // It takes the second save to get 1235 here. The first one could only back up the loaded file,
    // with gold 1234.
    EXPECT_NE(file("savedata.bak")->find("gold=\"1235\""), std::string::npos);
}

// The same on a real disk, whose folders are not files to the game.
TEST_F(SaveFileTest, FoldersOnARealDiskDoNotStopSaving) {
    namespace fs = std::filesystem;
    // mkdtemp writes the unique name over the X characters in place, so the pattern has to be a
    // modifiable string, and dir is built from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "fresco-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Without a file system of its own, Storage works on the real disk, which the std::filesystem
    // checks below look at directly.
    engine::Storage::setFileSystem(nullptr);
    engine::Storage::setDataDir(dir.string());
    fs::create_directory(dir / "savedata");
    fs::create_directory(dir / "savedata.bak");
    startGame();
    Game::User().incGold(3);
    Game::save();
    // The first save has no earlier file to back up, since the folder was moved aside; the second
    // one turns the first one's file into the backup.
    Game::save();
    EXPECT_TRUE(fs::is_regular_file(dir / "savedata"));
    EXPECT_TRUE(fs::is_regular_file(dir / "savedata.bak"));
    EXPECT_TRUE(fs::is_directory(dir / "savedata.corrupt"));
    EXPECT_TRUE(fs::is_directory(dir / "savedata.bak.obstacle"));
    startGame();
    EXPECT_EQ(Game::User().Gold(), 3);
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(dir, ignored);
}

TEST_F(SaveFileTest, BothCopiesDamagedStartsFromDefaultsAndKeepsThem) {
    putFile("savedata", "<data>");
    putFile("savedata.bak", "");
    EXPECT_FALSE(Game::load());
    EXPECT_EQ(Game::User().Gold(), 0);
    // Only the damaged savedata is renamed; the unreadable backup stays under its own name.
    EXPECT_EQ(*file("savedata.corrupt"), "<data>");
    EXPECT_EQ(*file("savedata.bak"), "");
}

TEST_F(SaveFileTest, EverySingleBitFlipLoadsToASoundState) {
    for (size_t i = 0; i < canonical.size(); ++i) {
        // 0x01 turns a character into its neighbour, such as '2' into '3', which often still
        // parses with another value. 0x20 swaps the case of a letter and turns '<' into a control
        // character, which breaks the markup.
        for (unsigned char bit : {0x01, 0x20}) {
            std::string damaged = canonical;
            damaged[i] = static_cast<char>(damaged[i] ^ bit);
            installDisk(std::make_unique<FakeFileSystem>());
            putFile("savedata", damaged);
            putFile("savedata.bak", canonical);
            startGame();
            SCOPED_TRACE(testing::Message() << "byte " << i << " ^ " << int(bit));
            // Gold is not compared, because a flipped digit gives a readable file with a different
            // amount. Only the ranges have to hold.
            expectSoundProgress(Game::User());
            ASSERT_EQ(*file("savedata.bak"), canonical);
            // Stops at the first bad flip; going on could repeat the same failure for thousands of
            // others.
            if (HasFailure())
                return;
        }
    }
}

TEST_F(SaveFileTest, ValuesUsedAsIndicesAreCorrected) {
    putFile("savedata", R"(<data><user name="default" gold="12x" keys="3">
      <museum id="main" current_collection="impress">
        <collection id="impress" selected="3" progress="9" frames="-3,45,2" fogged="0,7" />
        <collection id="dutch" selected="-1" progress="-2" level_started="1,y" fogged="2,1" />
      </museum>
      <museum id="mainsecret">
        <collection id="hidden" fogged="0,7" frames="1,zz" selected="q" />
      </museum></user></data>)");
    engine::LogCapture log;
    startGame();
    User& user = Game::User();
    // The whole text has to be a number: "12x" gives 0, not 12, and the keys beside it are still
    // read.
    EXPECT_EQ(user.Gold(), 0);
    EXPECT_EQ(user.KeyCount(), 3);
    EXPECT_TRUE(log.contains("\"gold\" = \"12x\" is not a number"));

    User::Museum& main = user.MainMuseum();
    // Three pictures have indices 0 to 2, so a selected 3 is one past the end and goes back to 0,
    // while a progress of 9 is cut to the count, 3.
    EXPECT_EQ(main.getSelected("impress"), 0);
    EXPECT_EQ(main.getProgress("impress"), 3);
    // Numbers out of range are corrected one by one: -3 becomes 0, 45 becomes 1, and the valid 2
    // after them is kept.
    EXPECT_EQ(main.getFrame("impress", 0), 0);
    EXPECT_EQ(main.getFrame("impress", 1), 1);
    EXPECT_EQ(main.getFrame("impress", 2), 2);
    EXPECT_EQ(main.getProgress("dutch"), 0);
    EXPECT_FALSE(main.isLevelStarted("dutch", 0)); // the list did not parse
    EXPECT_EQ(main.getFogged("dutch", 1), User::FoggedState::Opened);
    EXPECT_EQ(Game::CurrentPictureDesc()->Path(), "gfx/monet_water");

    User::Museum& secret = user.SecretMuseum();
    EXPECT_EQ(secret.getFogged("hidden", 0), User::FoggedState::Unfogged);
    EXPECT_EQ(secret.getFogged("hidden", 1), User::FoggedState::Closed); // the record's own
    // Unlike an out-of-range number, an entry that is not a number drops the whole list, so the
    // valid 1 before "zz" is lost too.
    EXPECT_EQ(secret.getFrame("hidden", 0), 0);

    // Each correction is logged with the value found in the file, so a strange save can be
    // explained from the log.
    for (const char* line :
         {"selected picture 3 is outside", "progress 9 is outside 0..3", "frame 0 = -3 is below 0",
          "frame 1 = 45 is not a frame style", "fog 1 = 7 is not a fog state",
          "selected picture -1", "progress -2", "\"level_started\" = \"1,y\"",
          "\"frames\" = \"1,zz\"", "\"selected\" = \"q\""})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(SaveFileTest, APowerCutAtAnyStepLeavesTheOldOrTheNewSave) {
    // The old save: gold 1234. The new one: 1234 + 66.
    bool sawOld = false, sawNew = false;
    // Has no end condition of its own: each round lets the save get one step further, until one
    // completes without a cut.
    for (int steps = 0;; ++steps) {
        SCOPED_TRACE(testing::Message() << "power cut after " << steps << " steps");
        installDisk(std::make_unique<FakeFileSystem>());
        putFile("savedata", canonical);
        startGame();
        Game::save(); // a previous backup exists too, as it would in play
        Game::User().incGold(66);
        // Armed only now, so that the steps counted are those of the save under test and not of
        // the preparation.
        mDisk->crashAfter(steps);
        Game::save();
        // Noted before the reboot, so that it tells about this save.
        const bool finished = !mDisk->crashed();
        mDisk->reboot();

        // Resets the state in memory, where gold is already 1300, so the amount read next comes
        // from the disk.
        startGame();
        const int gold = Game::User().Gold();
        EXPECT_TRUE(gold == 1234 || gold == 1300) << gold;
        sawOld |= gold == 1234;
        sawNew |= gold == 1300;
        // Left only after the checks, so the completed save is verified as well.
        if (finished)
            break;
        ASSERT_LT(steps, 100);
    }
    // Seeing both amounts shows that the cuts really fell on either side of the change; otherwise
    // a disk that ignored them would pass.
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(SaveFileTest, AStartCutShortAfterMovingADamagedSaveFindsTheBackup) {
    putFile("savedata", "<data");
    putFile("savedata.bak", canonical);
    startGame();
    // No save happened: the next start sees only the backup and the damaged copy.
    startGame();
    // The first start moved the damaged file to savedata.corrupt and recovered in memory only.
    // That copy is what tells this case from a backup standing alone, which counts as a new game
    // in the next test.
    EXPECT_EQ(Game::User().Gold(), 1234);
    EXPECT_FALSE(file("savedata").has_value());
}

TEST_F(SaveFileTest, AMissingSaveWithOnlyABackupIsANewGame) {
    putFile("savedata.bak", canonical);
    EXPECT_FALSE(Game::load());
    EXPECT_EQ(Game::User().Gold(), 0);
    EXPECT_EQ(*file("savedata.bak"), canonical);
}

TEST_F(SaveFileTest, NegativeCountsAndAScoreAboveTheLadderAreBroughtIn) {
    // The highest item of the meter has score 5, so the saved score of 99 has to come down to 5.
    putFile("savedata", R"(<data freeskips="-2" freemultipliers="-1" interstitial_count="-5"
        rewarded_count="-7"><user name="default" gold="-50" spent_gold="-1" total_gold="-3"
        keys="-2" total_keys="-4" chest_room="-1" total_progress="-9" enter_shop="-1"
        enter_secret_gallery_count="-6" />
      <rvmeter score="99" ads_counter="-3"><item score="2" class="FreeSkip" amount="1" />
        <item score="5" class="HardMode" /></rvmeter></data>)");
    engine::LogCapture log;
    startGame();
    User& user = Game::User();
    for (int value : {Game::FreeSkips, Game::FreeMultipliers, Game::InterstitialCount,
                      Game::RewardedCount, user.Gold(), user.SpentGold(), user.TotalGold(),
                      user.KeyCount(), user.TotalKeyCount(), user.ChestRoomIndex(),
                      user.TotalProgress(), user.EnterShopCount(), user.EnterSecretGalleryCount()})
        EXPECT_EQ(value, 0);
    EXPECT_TRUE(log.contains("\"gold\" = -50 is below 0; read as 0"));
    EXPECT_TRUE(log.contains("\"freeskips\" = -2 is below 0; read as 0"));
    Game::save();
    // Searches for any attribute value that starts with a minus sign, so it also covers counts not
    // listed above.
    EXPECT_EQ(file("savedata")->find("=\"-"), std::string::npos) << *file("savedata");
    EXPECT_NE(file("savedata")->find("<rvmeter score=\"5\""), std::string::npos);
    EXPECT_NE(file("savedata")->find("ads_counter=\"0\""), std::string::npos);
}

TEST_F(SaveFileTest, RevealedOrChosenPicturesAreSavedWithoutAPlayedLevel) {
    // What the meter's secret rewards leave behind: pictures revealed, one selected, nothing
    // played or framed yet.
    putFile("savedata", R"(<data><user name="default">
      <museum id="mainsecret" current_collection="hidden">
        <collection id="hidden" unlocked="0" fogged="1,2" selected="1" />
      </museum></user></data>)");
    startGame();
    Game::save();
    // A second start makes the checks below read what the save wrote, not what the first load left
    // in memory.
    startGame();
    User::Museum& secret = Game::User().SecretMuseum();
    EXPECT_EQ(secret.getFogged("hidden", 0), User::FoggedState::Opened);
    EXPECT_EQ(secret.getSelected("hidden"), 1);
    EXPECT_NE(file("savedata")->find("<museum id=\"mainsecret\""), std::string::npos);
}
