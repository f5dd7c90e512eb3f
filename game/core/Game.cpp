// The process-wide game state: start-up, the current selection, and the one save file with
// its recovery path (a damaged save is kept aside and the backup is tried).
#include "game/core/Game.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/Storage.h"
#include "engine/io/Xml.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"
#include "game/core/SaveSections.h"
#include "game/core/SoundSettings.h"
#include "game/core/User.h"
#include "game/core/XUtils.h"
#include "game/services/CrossPromoManager.h"
#include "game/services/PlinkoraSDK.h"

#include <algorithm>
#include <charconv>

using engine::Log;
using engine::logLine;

namespace {

// The objects behind Game's accessors. Each pointer is null until start-up or first use creates
// it, and again after resetValues().
struct Owned {
    std::unique_ptr<::Config> config;
    std::unique_ptr<::Localization> localization;
    std::unique_ptr<::User> user;
};

// A local static is built on the first call, so code running during static initialisation can
// reach it whatever the order of the source files.
Owned& owned() {
    static Owned o;
    return o;
}

// Root attributes are read into this first and applied together.
struct RootValues {
    std::string abTest;
    std::string abTestGroup;
    bool noAds = false;
    bool hardmodeAvailable = false;
    bool hardmode = false;
    int freeSkips = 0;
    int freeMultipliers = 0;
    bool rateUsShown = false;
    int interstitialCount = 0;
    int rewardedCount = 0;
    bool gameLaunched = false;
    // Kept optional because an absent value must leave the current sound setting alone; the other
    // fields get their fallback in readRoot().
    std::optional<bool> soundEnabled;
};

// Absent and unreadable both come back as nullopt, so the caller's value_or() covers the two cases
// alike; the second is also logged.
std::optional<bool> readBool(const engine::XmlNode& node, std::string_view name) {
    auto value = node.attribute(name);
    if (!value)
        return std::nullopt;
    auto flag = XUtils::parseBool(*value);
    if (!flag)
        Log::warning(logLine("savedata: \"", name, "\" = \"", *value,
                             "\" is not true or false; read as absent"));
    return flag;
}

// Every integer of the root is a count: a negative one is read as 0.
std::optional<int> readCount(const engine::XmlNode& node, std::string_view name) {
    auto value = node.attribute(name);
    if (!value)
        return std::nullopt;
    auto number = XUtils::parseInt(*value);
    if (!number) {
        Log::warning(
            logLine("savedata: \"", name, "\" = \"", *value, "\" is not a number; read as absent"));
    } else if (*number < 0) {
        Log::warning(logLine("savedata: \"", name, "\" = ", *number, " is below 0; read as 0"));
        // The result stays filled, so "-3" becomes 0, while "abc" comes back empty and lets the
        // caller's fallback apply.
        number = 0;
    }
    return number;
}

// The fallbacks are mostly the current Game values, so an attribute missing from the file leaves
// its setting unchanged. Nothing is written to Game here.
RootValues readRoot(const engine::XmlNode& root) {
    RootValues v;
    v.abTest = root.attribute("ab_test", Game::AbTest);
    v.abTestGroup = root.attribute("ab_group", Game::AbTestGroup);
    v.noAds = readBool(root, "noads_x").value_or(Game::NoAds);
    v.hardmodeAvailable = readBool(root, "hardmode_available").value_or(Game::HardmodeAvailable);
    // Falls back to the value read one line above, so the order matters: a save with
    // hardmode_available true and no hardmode attribute starts with hard mode on.
    v.hardmode = readBool(root, "hardmode").value_or(v.hardmodeAvailable);
    v.freeSkips = readCount(root, "freeskips").value_or(Game::FreeSkips);
    v.freeMultipliers = readCount(root, "freemultipliers").value_or(Game::FreeMultipliers);
    // Without its own attribute this follows the no-ads value just read, so noads_x has to be read
    // before it.
    v.rateUsShown = readBool(root, "rateus_shown").value_or(v.noAds);
    v.interstitialCount = readCount(root, "interstitial_count").value_or(Game::InterstitialCount);
    v.rewardedCount = readCount(root, "rewarded_count").value_or(Game::RewardedCount);
    v.gameLaunched = readBool(root, "game_launched").value_or(Game::GameLaunched);
    v.soundEnabled = readBool(root, "sound_enabled");
    return v;
}

void applyRoot(const RootValues& v) {
    Game::AbTest = v.abTest;
    Game::AbTestGroup = v.abTestGroup;
    Game::NoAds = v.noAds;
    Game::HardmodeAvailable = v.hardmodeAvailable;
    Game::Hardmode = v.hardmode;
    Game::FreeSkips = v.freeSkips;
    Game::FreeMultipliers = v.freeMultipliers;
    Game::RateUsShown = v.rateUsShown;
    Game::InterstitialCount = v.interstitialCount;
    Game::RewardedCount = v.rewardedCount;
    Game::GameLaunched = v.gameLaunched;
    // The file stores "enabled" and the setting stores "disabled", hence the negation; save()
    // negates it again on the way out.
    if (v.soundEnabled)
        SoundSettings::SetDisabled(!*v.soundEnabled);
}

// Missing usually means a new game, Damaged leads to setting the file aside and trying the backup,
// and Loaded means the state has been applied.
enum class SaveRead { Missing, Damaged, Loaded };

// Set when the save file failed to load and could not be moved aside: it must not become the
// backup at the next save.
bool sSaveFileDamaged = false;

// Uses the same test as the loop in readSave(), so a root accepted here has at least one user
// element that will be loaded.
bool hasDefaultUser(const engine::XmlNode& root) {
    for (const engine::XmlNode& child : root.children("user"))
        if (child.attribute("name", "") == User::DEFAULT_USER_NAME)
            return true;
    return false;
}

// Reads one save file. Structural damage (unreadable, not a file, empty, not well-formed, too
// deep or too large, no `data` root, no default user) is found before anything is applied, so
// a damaged file leaves the state untouched.
SaveRead readSave(const std::string& name) {
    engine::FileSystem& fsys = engine::Storage::fileSystem();
    if (!engine::Storage::exists(name)) {
        // Something that is there but is not a file, such as a folder, counts as damage and not as
        // absence, so load() goes on to try the backup.
        if (!fsys.occupied(engine::Storage::path(name)))
            return SaveRead::Missing;
        Log::error(logLine("savedata: ", name, " is not a file"));
        return SaveRead::Damaged;
    }
    Log::info(logLine("loading savedata from: ", engine::Storage::path(name)));
    auto text = engine::Storage::read(name);
    if (!text) {
        Log::error(logLine("savedata: ", name, " cannot be read"));
        return SaveRead::Damaged;
    }
    if (text->empty()) {
        Log::error(logLine("savedata: ", name, " is empty"));
        return SaveRead::Damaged;
    }
    engine::XmlDocument document;
    if (!document.parse(*text)) {
        Log::error(logLine("savedata: ", name, " is damaged: ", document.error()));
        return SaveRead::Damaged;
    }
    engine::XmlNode root = document.child("data");
    if (!root) {
        Log::error(logLine("savedata: ", name, " has no data root"));
        return SaveRead::Damaged;
    }
    // Without the player the file holds no progress; taken as an empty profile, the next
    // save would copy it over a good backup.
    if (!hasDefaultUser(root)) {
        Log::error(
            logLine("savedata: ", name, " has no user named \"", User::DEFAULT_USER_NAME, "\""));
        return SaveRead::Damaged;
    }

    // The point of no return: each Damaged answer lies above this line, and from here on the game
    // state changes.
    applyRoot(readRoot(root));
    const std::vector<SaveSection>& sections = SaveSections::all();
    // Elements are handled in the order of the file, not of the registered sections. An element
    // that no section claims is ignored, and since save() writes just the user and the registered
    // sections, it is gone after the next save.
    for (const engine::XmlNode& child : root.children()) {
        if (child.name() == "user") {
            if (child.attribute("name", "") == User::DEFAULT_USER_NAME)
                Game::User().load(child);
            // Users with another name are skipped, and no "user" element is ever offered to the
            // sections.
            continue;
        }
        for (const SaveSection& section : sections)
            if (section.load && child.name() == section.name)
                section.load(child);
    }
    return SaveRead::Loaded;
}

// Renames `name` to the first free name of `candidates`; answers the name used, or "".
std::string moveTo(const std::string& name, const std::vector<std::string>& candidates) {
    engine::FileSystem& fsys = engine::Storage::fileSystem();
    for (const std::string& candidate : candidates) {
        // A taken name is passed over, so a file kept by an earlier start is not overwritten.
        if (fsys.occupied(engine::Storage::path(candidate)))
            continue;
        // A name is answered only when both the rename and the sync of the folder have succeeded.
        if (fsys.rename(engine::Storage::path(name), engine::Storage::path(candidate)) &&
            fsys.syncDir(engine::Storage::dataDir()))
            return candidate;
    }
    return "";
}

// Gives ten names in order of preference: for the stem "x" these are the first name, then "x.1" to
// "x.9". Once all ten are taken, moveTo() answers "".
std::vector<std::string> asideNames(const std::string& first, const std::string& stem) {
    std::vector<std::string> names{first};
    for (int i = 1; i <= 9; ++i)
        names.push_back(stem + "." + std::to_string(i));
    return names;
}

// Moves a damaged save out of the way, so the next save cannot copy it over the backup.
void keepAsCorrupt(const std::string& name) {
    const std::string kept =
        moveTo(name, asideNames(Game::CORRUPT_FILE, std::string(Game::CORRUPT_FILE)));
    if (!kept.empty()) {
        Log::warning(logLine("savedata: the damaged file is kept as ", kept));
        return;
    }
    // The damaged file still sits under the save's name, so save() has to be told not to turn it
    // into the backup.
    sSaveFileDamaged = true;
    Log::error(logLine("savedata: could not keep the damaged file as ", Game::CORRUPT_FILE,
                       "; the next save replaces it without keeping it as the backup"));
}

// A damaged save was set aside by an earlier start (under any of its names).
bool damagedSaveKept() {
    engine::FileSystem& fsys = engine::Storage::fileSystem();
    // The list must match the one keepAsCorrupt() uses, or a file it set aside would go unnoticed
    // and load() would take a missing save for a new game.
    for (const std::string& name : asideNames(Game::CORRUPT_FILE, std::string(Game::CORRUPT_FILE)))
        if (fsys.occupied(engine::Storage::path(name)))
            return true;
    return false;
}

// A folder (or anything but a file) where the save or its backup goes would make every save
// fail: it is moved aside once, with a log line.
void clearObstacle(const std::string& name) {
    engine::FileSystem& fsys = engine::Storage::fileSystem();
    // Nothing to do when a real file is there or when the name is free.
    if (engine::Storage::exists(name) || !fsys.occupied(engine::Storage::path(name)))
        return;
    // "savedata" is moved to "savedata.obstacle", then to "savedata.obstacle.1" and so on if that
    // is taken. A failed move is just logged; save() still makes its attempt and reports its own
    // result.
    const std::string stem = name + ".obstacle";
    const std::string moved = moveTo(name, asideNames(stem, stem));
    if (!moved.empty())
        Log::warning(logLine("savedata: ", name, " is not a file; moved aside as ", moved));
    else
        Log::error(logLine("savedata: ", name, " is not a file and cannot be moved aside"));
}

std::string formatOneDecimal(float value) {
    char buffer[32];
    // std::to_chars ignores the locale, so the decimal separator is a point in every language. It
    // writes no terminating zero, which is why the string is built from the end pointer.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.0");
}

} // namespace

::Config* Game::Config() {
    // Null until load() or cheatComplete() has run, unlike Loc() and User(), which create their
    // object on demand. Callers have to check.
    return owned().config.get();
}

::Localization& Game::Loc() {
    // An object made here has no texts loaded. checkInit() replaces it, so do not hold a reference
    // taken before start-up.
    if (!owned().localization)
        owned().localization = std::make_unique<::Localization>();
    return *owned().localization;
}

::User& Game::User() {
    // load() fills this object in place, while checkInit(), restart() and cheatComplete() replace
    // it, which ends the life of references taken earlier.
    if (!owned().user)
        owned().user = std::make_unique<::User>();
    return *owned().user;
}

void Game::checkInit() {
    // The configuration doubles as the "already started" mark. Both load() and cheatComplete()
    // create it, so later calls return at once.
    if (owned().config)
        return;
    owned().localization = std::make_unique<::Localization>();
    owned().localization->load();
    // The player's own choice, else the device's language.
    owned().localization->selectLanguage(LanguageSetting::effectiveLanguage());
    owned().user = std::make_unique<::User>();
    // In cheat mode the stored save is not read: cheatComplete() builds a finished profile and
    // writes it out.
    if (Cheats) {
        cheatComplete();
        return;
    }
    load();
    // Has to follow load(), since the collection queue it works from belongs to the loaded user.
    patchMainConfig();
}

bool Game::load() {
    // A fresh object drops whatever patchMainConfig() inserted earlier, together with all
    // description pointers taken from the old one.
    owned().config = std::make_unique<::Config>();
    owned().config->load();
    // The mark belongs to the previous attempt; keepAsCorrupt() sets it again if this one needs
    // it.
    sSaveFileDamaged = false;
    const std::vector<SaveSection>& sections = SaveSections::all();
    // These hooks run before any file is looked at, so they are called even when the save turns
    // out to be missing or damaged.
    for (const SaveSection& section : sections)
        if (section.beforeLoad)
            section.beforeLoad();

    SaveRead result = readSave(SAVE_FILE);
    // Done before the backup is read, so that the damaged file is already out of the way or
    // marked, whatever the backup holds.
    if (result == SaveRead::Damaged)
        keepAsCorrupt(SAVE_FILE);
    // A missing save is a new game, unless an earlier start was cut short right after it had
    // moved a damaged save aside: then the backup is the player's progress.
    const bool tryBackup =
        result == SaveRead::Damaged || (result == SaveRead::Missing && damagedSaveKept());
    if (tryBackup && engine::Storage::exists(BACKUP_FILE)) {
        Log::warning(logLine("savedata: trying the backup ", BACKUP_FILE));
        // Since readSave() checks the structure before applying anything, the damaged save has
        // left no values behind for the backup to mix with. A damaged backup is not moved aside.
        result = readSave(BACKUP_FILE);
        if (result == SaveRead::Damaged)
            Log::error("savedata: the backup is damaged too; starting from defaults");
    }
    // True for the backup as well as for the save itself. False is not an error: the game goes on
    // with its defaults, and the sections are told so through afterLoad.
    const bool loaded = result == SaveRead::Loaded;
    for (const SaveSection& section : sections)
        if (section.afterLoad)
            section.afterLoad(loaded);
    return loaded;
}

// The whole text is built in memory first, and the disk is not touched until it is finished.
void Game::save() {
    engine::XmlWriter writer;
    writer.declaration();
    writer.startElement("data");
    // Saving works without a configuration too; the version is then written as 0.
    writer.attribute("config_version", Config() ? Config()->Version() : 0);
    writer.attribute("ab_test", AbTest);
    writer.attribute("ab_group", AbTestGroup);
    writer.attribute("noads_x", NoAds);
    writer.attribute("hardmode_available", HardmodeAvailable);
    writer.attribute("hardmode", Hardmode);
    writer.attribute("freeskips", FreeSkips);
    writer.attribute("freemultipliers", FreeMultipliers);
    writer.attribute("rateus_shown", RateUsShown);
    writer.attribute("interstitial_count", InterstitialCount);
    writer.attribute("rewarded_count", RewardedCount);
    writer.attribute("game_launched", GameLaunched);
    writer.attribute("sound_enabled", !SoundSettings::IsDisabled());

    writer.startElement("user");
    // No name is written here, so User::save() has to supply it. Without a name equal to
    // DEFAULT_USER_NAME, readSave() would call this very file damaged at the next start.
    User().save(writer);
    writer.endElement();
    for (const SaveSection& section : SaveSections::all()) {
        // A section without a save function is left out. One without shouldSave is written each
        // time, otherwise its answer decides.
        if (!section.save || (section.shouldSave && !section.shouldSave()))
            continue;
        writer.startElement(section.name);
        section.save(writer);
        writer.endElement();
    }
    const std::string text = writer.finish();

    // Both names have to be cleared before writeAtomic() runs, because it needs to put files
    // there.
    clearObstacle(SAVE_FILE);
    clearObstacle(BACKUP_FILE);
    // A save that failed to load is replaced without being kept: the backup holds the last
    // good save.
    const std::string backup = sSaveFileDamaged ? "" : BACKUP_FILE;
    if (engine::Storage::writeAtomic(SAVE_FILE, text, backup)) {
        // Cleared only on success: after a failed write the damaged file is still in place, and
        // the next attempt must not keep it either.
        sSaveFileDamaged = false;
        Log::info(logLine("saved to: ", engine::Storage::path(SAVE_FILE)));
    } else {
        Log::error(logLine("savedata: could not save to ", engine::Storage::path(SAVE_FILE),
                           "; the previous save is unchanged"));
    }
}

// The empty profile has to be saved before load(), which would otherwise bring the old progress
// back. Only the user is new here: root values such as NoAds are written as they stand and read
// back. Loading also renews the configuration, so the patch starts from unpatched content.
void Game::restart() {
    owned().user = std::make_unique<::User>();
    save();
    load();
    patchMainConfig();
}

void Game::cheatComplete() {
    owned().config = std::make_unique<::Config>();
    // The content is loaded without reading a save, and the profile is written at the end, so a
    // later start without cheats can load the completed game.
    owned().config->load();
    owned().user = std::make_unique<::User>();
    User().CurrentMuseum().completeGame();
    User().incGold(100000);
    save();
}

// Copies queued collections that the main museum lacks from the event museum and renumbers the
// result. A second call on the same configuration finds them present and changes nothing.
void Game::patchMainConfig() {
    ::Config* config = Config();
    if (!config)
        return;
    // Runs before the queue is read below, so the insertion works on the validated list.
    User().validateMainCollectionQueue();
    ::Config::MuseumDesc* main = config->getMuseumDesc(::Config::MAIN_MUSEUM);
    const ::Config::MuseumDesc* event = config->getMuseumDesc(::Config::EVENT_MUSEUM);
    if (!main) {
        Log::error("config: no main museum to patch");
        return;
    }

    // Both lists must be taken before anything is inserted, while the array still shows the
    // original order of the main progression.
    std::vector<int> giftScores;
    std::vector<bool> secretKeys;
    for (const ::Config::PictureDesc* picture : main->PictureArray()) {
        giftScores.push_back(picture->getGiftScore());
        secretKeys.push_back(picture->SecretKey());
    }

    bool inserted = false;
    const std::vector<std::string>& queue = User().MainCollectionQueue();
    for (size_t i = 0; i < queue.size(); ++i) {
        // This also covers an id queued twice: after the first insertion the second finds the
        // collection present.
        if (main->getCollectionDesc(queue[i]))
            continue;
        const ::Config::CollectionDesc* source =
            event ? event->getCollectionDesc(queue[i]) : nullptr;
        if (!source)
            continue;
        // A content update may have removed a queued collection; counting the earlier entries
        // that are present keeps the insertion inside the list.
        size_t at = 0;
        // With the queue monet, gone, klimt, where "gone" no longer exists, klimt has one earlier
        // entry present and goes in at 1, right behind monet, although its place in the queue is
        // 2.
        for (size_t j = 0; j < i; ++j)
            if (main->getCollectionDesc(queue[j]))
                ++at;
        // A deep copy is needed because the indices, scores and keys are rewritten below; the
        // event museum must keep its own.
        auto copy = std::make_unique<::Config::CollectionDesc>(*source);
        // The source may be closed by its date window, but a collection in the player's queue
        // stays open.
        copy->setAvailable(true);
        main->insertCollection(at, std::move(copy));
        inserted = true;
    }
    // With nothing inserted, the numbering, scores and keys from loading are still right.
    if (!inserted)
        return;

    for (size_t i = 0; i < main->Collections().size(); ++i)
        main->Collections()[i]->setCollectionIndex(static_cast<int>(i));
    // The loop below walks this array, so it has to be rebuilt first or the inserted pictures
    // would get no new indices.
    main->makePictureArray();

    // Gift scores and secret keys belong to positions of the main progression, not to
    // pictures; a key never lands on a boss or on the picture where the gift score hits 100.
    size_t g = 0, k = 0;
    const auto& pictures = main->PictureArray();
    // g moves on with each picture, k only when its entry has been used. Take the keys no, yes, no
    // and a second picture that is a boss: the first picture uses "no", the boss gets none and k
    // waits, the third picture receives the key, and the fourth uses the last "no". The key has
    // slipped by one position.
    for (size_t l = 0; l < pictures.size(); ++l) {
        ::Config::PictureDesc* picture = pictures[l];
        picture->setIndexInMuseum(static_cast<int>(l));
        picture->setIndexInWorld(static_cast<int>(l));
        // The scores go to the first positions in their old order. With 50 scores and 60 pictures,
        // positions 50 to 59 get 0.
        picture->setGiftScore(g < giftScores.size() ? giftScores[g++] : 0);
        if (k >= secretKeys.size()) {
            picture->setSecretKey(false);
        } else if (!secretKeys[k]) {
            picture->setSecretKey(false);
            // Must follow setGiftScore() above, since the test looks at the score this position
            // has just received, not the one the picture came with.
            ++k;
        } else if (picture->getGiftScore() == 100 || picture->IsBoss()) {
            picture->setSecretKey(false);
        } else {
            picture->setSecretKey(true);
            ++k;
        }
    }
    Log::info("main museum has been patched");
}

std::string Game::currencyStr(int value) {
    // Small and negative amounts are printed in full, so 999 stays "999" and -5000 stays "-5000".
    // From 1000 on they are shortened: 1500 gives "1.5K" and 2500000 gives "2.5M".
    if (value <= 999)
        return std::to_string(value);
    if (value > 999999)
        return formatOneDecimal(static_cast<float>(value) / 1000000.0f) + "M";
    return formatOneDecimal(static_cast<float>(value) / 1000.0f) + "K";
}

int Game::getNextUnlockFrameCost() {
    // Without prices the answer is 0. The check on an empty list also protects the size() - 1
    // below, which would wrap around.
    if (!Config() || Config()->UnlockFrameCosts().empty())
        return 0;
    const std::vector<int>& costs = Config()->UnlockFrameCosts();
    const size_t n = static_cast<size_t>(std::max(0, User().getUnlockedFrameCount()));
    // The price depends on how many frames are unlocked, and the last one repeats. With 100, 200,
    // 300 the first frame costs 100, the third 300, and so does the eighth.
    return costs[std::min(n, costs.size() - 1)];
}

void Game::showSquare(float x, float y, float width, float height) {
    PlinkoraSDK::CrossPromo().ShowSquare(engine::Rect(x, y, width, height));
}
void Game::removeSquare() {
    PlinkoraSDK::CrossPromo().HideSquare();
}
void Game::fetchSquare() {
    PlinkoraSDK::CrossPromo().RequestSquare();
}

const ::Config::MuseumDesc* Game::MainMuseumDesc() {
    // Null can mean that there is no configuration yet or that the content has no such museum; the
    // other museum lookups answer the same way.
    return Config() ? Config()->getMuseumDesc(::Config::MAIN_MUSEUM) : nullptr;
}

const ::Config::MuseumDesc* Game::SecretMuseumDesc() {
    return Config() ? Config()->getMuseumDesc(::Config::SECRET_MUSEUM) : nullptr;
}

const ::Config::MuseumDesc* Game::EventMuseumDesc() {
    return Config() ? Config()->getMuseumDesc(::Config::EVENT_MUSEUM) : nullptr;
}

const ::Config::MuseumDesc* Game::CurrentMuseumDesc() {
    return Config() ? Config()->getMuseumDesc(User().CurrentMuseumId()) : nullptr;
}

const ::Config::CollectionDesc* Game::CurrentCollectionDesc() {
    const ::Config::MuseumDesc* museum = CurrentMuseumDesc();
    return museum ? museum->getCollectionDesc(User().CurrentCollectionId()) : nullptr;
}

// The source is asked before the normal selection. An empty function switches it off, as
// resetValues() does.
void Game::setSpecialPictureSource(PictureSource source) {
    sSpecialPictureSource = std::move(source);
}

const ::Config::PictureDesc* Game::CurrentPictureDesc() {
    if (sSpecialPictureSource)
        if (const ::Config::PictureDesc* special = sSpecialPictureSource())
            return special;
    const ::Config::CollectionDesc* collection = CurrentCollectionDesc();
    if (!collection || collection->Pictures().empty())
        return nullptr;
    int selected = 0;
    // When the player has no record of this museum, the selection stays at 0.
    if (const ::User::Museum* museum = User().getMuseum(User().CurrentMuseumId(), false))
        selected = museum->getSelected(collection->CollectionId());
    // A stored selection can lie outside the collection; picture() then answers null and the first
    // picture is used. That one exists, because an empty collection has returned above.
    if (const ::Config::PictureDesc* picture = collection->picture(selected))
        return picture;
    return collection->picture(0);
}

int Game::PreviousGiftScore() {
    const ::Config::MuseumDesc* main = MainMuseumDesc();
    const int total = User().TotalProgress();
    // Before the first completed picture there is no previous score. With a progress of 5 the
    // score comes from index 4.
    if (!main || main->PictureArray().empty() || total - 1 < 0)
        return 0;
    const auto& pictures = main->PictureArray();
    const size_t at = std::min(static_cast<size_t>(total - 1), pictures.size() - 1);
    return pictures[at]->getGiftScore();
}

int Game::CurrentGiftScore() {
    const ::Config::MuseumDesc* main = MainMuseumDesc();
    if (!main || main->PictureArray().empty())
        return 0;
    const auto& pictures = main->PictureArray();
    const int last = static_cast<int>(pictures.size()) - 1;
    // Progress beyond the last picture stays on the last one.
    const int at = std::clamp(User().TotalProgress(), 0, last);
    const int score = pictures[static_cast<size_t>(at)]->getGiftScore();
    // A score counts only if it is higher than the one before: 40 then 60 gives 60, while 100 then
    // 20 gives 0. Once progress has passed the last picture, both sides look at the same picture,
    // so the result is 0 there too.
    return PreviousGiftScore() < score ? score : 0;
}

int Game::CurrentLevelIndex() {
    const ::Config::MuseumDesc* museum = CurrentMuseumDesc();
    const ::Config::PictureDesc* picture = CurrentPictureDesc();
    if (museum && museum->Secret())
        return (picture ? picture->IndexInMuseum() : 0) + 1000000;
    return picture ? picture->IndexInWorld() : 0;
}

void Game::onAdSdkInitialized(const std::string&) {
    setAdSdkInitialized(true);
}

void Game::resetForTests() {
    // Scenes and the platform's stand-ins are the test's own; everything the game keeps for
    // the process goes, the features' singletons with it.
    engine::StaticState::resetStage(engine::StaticState::Stage::Owners);
    // Runs second, so the configuration, user and texts, which resetValues() releases in this
    // stage, still exist while the owners are being reset.
    engine::StaticState::resetStage(engine::StaticState::Stage::Values);
}

// The list is kept by hand: a new process-wide value of Game has to be added here, or it carries
// over from one test to the next.
void Game::resetValues() {
    Cheats = false;
    AllowReplay = true;
    GuiExists = true;
    TutorialEnabled = true;
    FinalFrame = true;
    Confetti = true;
    ChromaKey = false;
    SessionStarted = false;
    CustomBounds = -1;
    CurrentLevelTime = 0.0f;
    CurrentLevelMoves = 0;
    LocalSessionLevelCounter = 0;
    GameLaunched = false;
    RateUsShown = false;
    InterstitialCount = 0;
    RewardedCount = 0;
    HardmodeAvailable = false;
    Hardmode = false;
    FreeMultipliers = 0;
    FreeSkips = 0;
    NoAds = false;
    AbTest = "";
    AbTestGroup = "Default";
    NoBoss = false;
    AgressiveAds = false;
    FocusShop = true;
    RichWindow = RichWindowMode::Off;
    sAdSdkInitialized = false;
    sSpecialPictureSource = nullptr;
    sSaveFileDamaged = false;
    SaveSections::reset();
    SoundSettings::SetDisabled(false);
    // Clearing the events drops their subscribers, so a handler from a finished test is not called
    // in the next one.
    OnGoldChanged.clear();
    EventDailyMissionProgress.clear();
    EventDailyMissionStateChanged.clear();
    EventDailyMissionExpired.clear();
    EventTilesMoved.clear();
    EventLevelComplete.clear();
    EventCollectionUnlocked.clear();
    EventFrameUnlocked.clear();
    EventFrameChanged.clear();
    // Releasing the configuration also makes the next checkInit() run the whole start-up again.
    // All description pointers end here.
    owned().config.reset();
    owned().localization.reset();
    owned().user.reset();
}

namespace {
// Built during static initialisation, so resetValues() is tied to the Values stage without any
// call from the start-up code.
const engine::StaticState::Registration registration{"Game", engine::StaticState::Stage::Values,
                                                     [] { Game::resetValues(); }};
} // namespace
