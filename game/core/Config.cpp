// Reading the content tree from "config" and the per-museum picture numbering.
#include "game/core/Config.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/XUtils.h"

#include <array>

namespace {

using engine::Log;
using engine::logLine;

// Where a value sits, for the log; spelled out only when something is wrong.
struct Where {
    // The index counts from 0, and -1 means there is no position to print. The two views borrow
    // their text, so a Where must not outlive the id it was built from.
    std::string_view kind;
    std::string_view id;
    int index = -1;
};

// {"picture", "monet", 3} prints as "picture 3 of monet", {"collection", "monet", -1} as
// "collection monet", and an empty id with -1 leaves just the kind.
std::ostream& operator<<(std::ostream& out, const Where& where) {
    out << where.kind;
    if (where.index >= 0)
        out << " " << where.index << " of";
    if (!where.id.empty())
        out << " " << where.id;
    return out;
}

// A number that does not parse keeps the default, so one typo in the content does not stop
// the game; the log names the place.
int readInt(const engine::XmlNode& node, std::string_view name, int def, const Where& where) {
    // An absent attribute is normal and gives the default silently; a log line appears just for
    // text that is present but does not parse.
    auto value = node.attribute(name);
    if (!value)
        return def;
    if (auto parsed = XUtils::parseInt(*value))
        return *parsed;
    Log::error(logLine("config: ", where, ": \"", name, "\" = \"", *value,
                       "\" is not a number, using ", def));
    return def;
}

// Flags in the content are numbers: 0 is false and any other number, 2 or -1 included, is true.
// The default travels through readInt as 1 or 0 and is turned back here.
bool readFlag(const engine::XmlNode& node, std::string_view name, bool def, const Where& where) {
    return readInt(node, name, def ? 1 : 0, where) != 0;
}

// Position gives the month number (entry 0 is month 1), and the names are lower case because
// parseMonthDay lowers its input before comparing.
constexpr std::array<std::string_view, 12> MONTHS = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// "MMMM dd": a full English month name, one space, a two-digit day.
bool parseMonthDay(std::string_view text, int year, int& month, int& day) {
    // Exactly two characters must follow the first space, which also keeps the two digit reads
    // below in bounds. "January 10" has its space at 7 and a size of 10, so it passes; "May 5" is
    // rejected.
    size_t space = text.find(' ');
    if (space == std::string_view::npos || text.size() != space + 3)
        return false;
    const std::string name = XUtils::toLower(text.substr(0, space));
    // 0 marks an unknown name and is tested below together with the digits.
    month = 0;
    for (size_t i = 0; i < MONTHS.size(); ++i)
        if (name == MONTHS[i])
            month = static_cast<int>(i) + 1;
    const char d1 = text[space + 1], d2 = text[space + 2];
    if (month == 0 || d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9')
        return false;
    day = (d1 - '0') * 10 + (d2 - '0');
    // The day is checked against the given year, so "June 31" fails in any year and "February 29"
    // passes just in a leap year.
    return engine::Clock::isValidDate(year, month, day);
}

// The month and day have already passed parseMonthDay for the current year, so moving the year by
// one can invalidate nothing but 29 February.
int64_t midnight(int year, int month, int day) {
    // A 29 February moved into a common year lands on the 28th.
    if (!engine::Clock::isValidDate(year, month, day))
        day = 28;
    return engine::Clock::toLocalSeconds({year, month, day, 0, 0, 0});
}

} // namespace

// ---- PictureDesc ----

Config::PictureDesc::PictureDesc(std::string collectionId, int indexInCollection, int indexInMuseum,
                                 int indexInWorld)
    : mCollectionId(std::move(collectionId)), mIndexInCollection(indexInCollection),
      mIndexInMuseum(indexInMuseum), mIndexInWorld(indexInWorld) {}

// Game::NoBoss turns all bosses off without touching the loaded content; Boss() still answers the
// raw flag.
bool Config::PictureDesc::IsBoss() const {
    return mBoss && !Game::NoBoss;
}

std::string Config::PictureDesc::FileName() const {
    // "a/b/monet_water" gives "monet_water", and a path without a slash is returned whole.
    size_t slash = mPath.find_last_of('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

// The indices and the collection id come from the constructor and are left alone here. The
// fallbacks repeat the member initialisers, so change a default, such as the cost of 100, in both
// places.
void Config::PictureDesc::load(const engine::XmlNode& node) {
    const Where where{"picture", mCollectionId, mIndexInCollection};
    mPath = node.attribute("path", "");
    mCost = readInt(node, "cost", 100, where);
    mAuthor = node.attribute("author", "");
    mName = node.attribute("name", "");
    mBoss = readFlag(node, "boss", false, where);
    mSecretKey = readFlag(node, "secret_key", false, where);
    mGiftScore = readInt(node, "gift_score", 0, where);
    mYear = node.attribute("year", "");
    mDefaultFrame = readInt(node, "default_frame", 0, where);
}

// ---- CollectionDesc ----

Config::CollectionDesc::CollectionDesc(std::string collectionId, std::string showTitle,
                                       int collectionIndex)
    : mCollectionId(std::move(collectionId)), mShowTitle(std::move(showTitle)),
      mCollectionIndex(collectionIndex) {}

// Written by hand because a vector of unique_ptr cannot be copied. A new field must be added to
// this list too, or copies will silently carry its default.
Config::CollectionDesc::CollectionDesc(const CollectionDesc& other)
    : GameItemDesc(other), mCollectionId(other.mCollectionId), mShowTitle(other.mShowTitle),
      mWall(other.mWall), mWallDetail(other.mWallDetail), mUnlockCost(other.mUnlockCost),
      mPriority(other.mPriority), mAllowNext(other.mAllowNext), mFogged(other.mFogged),
      mCollectionIndex(other.mCollectionIndex), mAvailable(other.mAvailable) {
    mPictures.reserve(other.mPictures.size());
    // Each copied picture keeps the source's indices until someone renumbers it, as
    // Game::patchMainConfig() does.
    for (const auto& picture : other.mPictures)
        mPictures.push_back(std::make_unique<PictureDesc>(*picture));
}

bool Config::CollectionDesc::isExisting(const User::Museum&) const {
    return true;
}

// The description holds static content; progress lives in the player's museum and is looked up
// there by collection id.
bool Config::CollectionDesc::isUnlocked(const User::Museum& museum) const {
    return museum.isUnlocked(mCollectionId);
}

int Config::CollectionDesc::getFrameCount(const User::Museum& museum) const {
    return museum.getFrameCount(mCollectionId);
}

std::string Config::CollectionDesc::Banner() const {
    if (mPictures.empty())
        return "";
    // The first picture names the banner: "monet_water" gives "banner_monet". An empty collection
    // has returned "" above without a warning.
    const std::string file = mPictures.front()->FileName();
    size_t underscore = file.find('_');
    if (underscore == std::string::npos) {
        Log::warning(logLine("no banner name for collection ", mCollectionId, ": \"", file,
                             "\" has no \"_\""));
        return "";
    }
    return "banner_" + file.substr(0, underscore);
}

std::string Config::CollectionDesc::TitleKey() const {
    return "coll." + mCollectionId;
}

Config::PictureDesc* Config::CollectionDesc::picture(int index) const {
    // The negative check has to come before the cast to size_t, where -1 would become a huge
    // index.
    if (index < 0 || index >= PictureCount())
        return nullptr;
    return mPictures[static_cast<size_t>(index)].get();
}

// Takes ownership but sets no indices and does not touch the museum's picture array; call
// makePictureArray() on the museum afterwards.
void Config::CollectionDesc::addPicture(std::unique_ptr<PictureDesc> picture) {
    mPictures.push_back(std::move(picture));
}

// Both running indices are references so that the next collection carries on where this one
// stopped: three pictures starting at 5 take 5, 6 and 7 and leave 8.
int Config::CollectionDesc::load(const engine::XmlNode& node, int& indexInMuseum,
                                 int& indexInWorld) {
    int position = 0;
    // The children are not filtered by name, so each child element becomes a picture.
    for (const engine::XmlNode& child : node.children()) {
        auto picture =
            std::make_unique<PictureDesc>(mCollectionId, position, indexInMuseum, indexInWorld);
        picture->load(child);
        mPictures.push_back(std::move(picture));
        ++position;
        ++indexInMuseum;
        ++indexInWorld;
    }
    // The caller drops a collection without pictures, so its attributes are not read.
    if (mPictures.empty())
        return 0;

    const Where where{"collection", mCollectionId, -1};
    mWall = readInt(node, "wall", 1, where);
    mWallDetail = readInt(node, "wall_detail", 0, where);
    mUnlockCost = readInt(node, "unlock_cost", 100, where);
    mPriority = readInt(node, "priority", 0, where);
    mAllowNext = readFlag(node, "allow_next", true, where);
    mFogged = readFlag(node, "fogged", false, where);
    // Availability is decided here against the clock at load time and is not worked out again as
    // time passes. Without a date the collection stays available.
    if (auto date = node.attribute("date"))
        mAvailable = Config::dateWindowContains(*date, engine::Clock::localNow());
    return PictureCount();
}

// ---- MuseumDesc ----

Config::MuseumDesc::MuseumDesc(std::string museumId) : mMuseumId(std::move(museumId)) {}

// Any id containing "secret" in any letter case counts, "mainsecret" among them.
// Game::CurrentLevelIndex() relies on this to keep such levels in a range of their own.
bool Config::MuseumDesc::Secret() const {
    return XUtils::toLower(mMuseumId).find("secret") != std::string::npos;
}

// The museum keeps ownership of the result. If two collections share an id, the first one is
// found.
Config::CollectionDesc* Config::MuseumDesc::getCollectionDesc(std::string_view id) const {
    for (const auto& collection : mCollections)
        if (collection->CollectionId() == id)
            return collection.get();
    return nullptr;
}

int Config::MuseumDesc::indexOfCollection(std::string_view id) const {
    for (size_t i = 0; i < mCollections.size(); ++i)
        if (mCollections[i]->CollectionId() == id)
            return static_cast<int>(i);
    return -1;
}

int Config::MuseumDesc::getPictureCount() const {
    int count = 0;
    for (const auto& collection : mCollections)
        count += collection->PictureCount();
    return count;
}

// The array borrows pointers from the collections. Inserting a collection does not move the
// pictures, but the array misses the new ones until it is rebuilt here.
void Config::MuseumDesc::makePictureArray() {
    mPictureArray.clear();
    mPictureArray.reserve(static_cast<size_t>(getPictureCount()));
    for (const auto& collection : mCollections)
        for (const auto& picture : collection->Pictures())
            mPictureArray.push_back(picture.get());
}

void Config::MuseumDesc::addCollection(std::unique_ptr<CollectionDesc> collection) {
    mCollections.push_back(std::move(collection));
}

void Config::MuseumDesc::insertCollection(size_t index,
                                          std::unique_ptr<CollectionDesc> collection) {
    // An index past the end appends; an iterator beyond end() would be undefined behaviour.
    if (index > mCollections.size())
        index = mCollections.size();
    mCollections.insert(mCollections.begin() + static_cast<std::ptrdiff_t>(index),
                        std::move(collection));
}

void Config::MuseumDesc::load(const engine::XmlNode& node, int worldOffset) {
    // The museum index restarts at 0 while the world index continues from the offset. With an
    // offset of 40 and a first collection of three pictures, the second collection starts at 3 in
    // the museum and 43 in the world.
    int indexInMuseum = 0;
    int indexInWorld = worldOffset;
    int collectionIndex = 0;
    for (const engine::XmlNode& child : node.children("collection")) {
        const std::string id = child.attribute("id", "");
        if (id.empty())
            continue;
        // The number starts at 1 and is taken before the pictures are read, so a collection
        // dropped for being empty leaves a gap.
        ++collectionIndex;
        auto collection = std::make_unique<CollectionDesc>(id, child.attribute("show_title", id),
                                                           collectionIndex);
        if (collection->load(child, indexInMuseum, indexInWorld) > 0)
            mCollections.push_back(std::move(collection));
    }
    // Has to run after the last collection is in, because the array is a snapshot.
    makePictureArray();
}

// ---- Config ----

Config::Config() = default;
Config::~Config() = default;

void Config::load() {
    auto text = engine::Resources::text(RESOURCE);
    if (!text) {
        Log::error("config: the content configuration is missing; starting with no museums");
        return;
    }
    loadFromText(*text);
}

void Config::loadFromText(std::string_view text) {
    // Clearing first means that a text that fails to parse leaves no museums behind. It also ends
    // the life of each description pointer handed out earlier; the economy values are not reset.
    mMuseums.clear();
    engine::XmlDocument document;
    if (!document.parse(text, {engine::Resources::MAX_RESOURCE_BYTES, 64})) {
        Log::error(
            logLine("config: not readable (", document.error(), "); starting with no museums"));
        return;
    }
    engine::XmlNode root = document.child("gamedata");
    if (!root) {
        Log::error("config: no gamedata root; starting with no museums");
        return;
    }

    // The current value serves as the default, so an absent or misspelt number leaves the member
    // as it was.
    mVersion = readInt(root, "version", mVersion, {"gamedata", "", -1});
    mBonusReward = readInt(root, "bonus_reward", mBonusReward, {"gamedata", "", -1});
    mFrameCost = readInt(root, "frame_cost", mFrameCost, {"gamedata", "", -1});
    if (auto shop = root.attribute("shop_enabled")) {
        if (auto flag = XUtils::parseBool(*shop))
            mShopEnabled = *flag;
        else
            Log::error(logLine("config: gamedata: \"shop_enabled\" = \"", *shop,
                               "\" is not true or false, keeping ",
                               mShopEnabled ? "true" : "false"));
    }
    if (auto costs = root.attribute("unlock_frame_costs"); costs && !costs->empty()) {
        std::vector<int> parsed;
        // The list is taken whole or not at all: "100,abc,300" stops at "abc" and the 100 already
        // parsed is thrown away with it.
        bool sound = true;
        for (const std::string& part : XUtils::split(*costs, ',')) {
            auto value = XUtils::parseInt(part);
            if (!value) {
                sound = false;
                break;
            }
            parsed.push_back(*value);
        }
        if (sound)
            mUnlockFrameCosts = std::move(parsed);
        else
            Log::error(logLine("config: gamedata: \"unlock_frame_costs\" = \"", *costs,
                               "\" is not a list of numbers, keeping the default prices"));
    }

    for (const engine::XmlNode& child : root.children("museum")) {
        const std::string id = child.attribute("id", "");
        if (id.empty())
            continue;
        if (getMuseumDesc(id)) {
            Log::error(
                logLine("config: museum \"", id, "\" is defined twice; the second one is skipped"));
            continue;
        }
        // Counted before this museum joins the list, so world indices run on without a gap: after
        // museums of 40 and 25 pictures, the third starts at 65.
        const int worldOffset = getPictureCount();
        auto museum = std::make_unique<MuseumDesc>(id);
        museum->load(child, worldOffset);
        mMuseums.push_back(std::move(museum));
    }
}

Config::MuseumDesc* Config::getMuseumDesc(std::string_view museumId) const {
    for (const auto& museum : mMuseums)
        if (museum->MuseumId() == museumId)
            return museum.get();
    return nullptr;
}

// The default is the first museum in the order of the content file, or "" when there is none.
std::string Config::DefaultMuseum() const {
    return mMuseums.empty() ? std::string() : mMuseums.front()->MuseumId();
}

int Config::getPictureCount() const {
    int count = 0;
    for (const auto& museum : mMuseums)
        count += museum->getPictureCount();
    return count;
}

bool Config::dateWindowContains(std::string_view window, int64_t now) {
    const std::vector<std::string> parts = XUtils::split(window, ',');
    // Fewer than two parts is no window and puts no limit on the date; parts after the second are
    // ignored.
    if (parts.size() < 2)
        return true;
    // Both ends are first placed in the year of `now`, then one of them is moved if they come out
    // reversed.
    const int year = engine::Clock::fromLocalSeconds(now).year;
    int startMonth = 0, startDay = 0, endMonth = 0, endDay = 0;
    if (!parseMonthDay(XUtils::trim(parts[0]), year, startMonth, startDay) ||
        !parseMonthDay(XUtils::trim(parts[1]), year, endMonth, endDay))
        return true;
    int64_t start = midnight(year, startMonth, startDay);
    int64_t end = midnight(year, endMonth, endDay);
    // Take "December 20, January 10". On 5 January 2024 the end is still ahead, so the start moves
    // to December 2023 and the window holds. On 25 December 2024 the end is past and moves to
    // January 2025, so it holds again. In June the end moves too, but the start is still ahead, so
    // the answer is false.
    if (end < start) {
        // The window crosses the new year: it is either the one that began last year or the
        // one that ends next year.
        if (end > now)
            start = midnight(year - 1, startMonth, startDay);
        else
            end = midnight(year + 1, endMonth, endDay);
    }
    // Both ends are midnights and both are included, so a window ending on "January 10" closes
    // once 10 January 00:00:00 has passed.
    return start <= now && now <= end;
}
