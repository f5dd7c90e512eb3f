// The player's progress and its `user` element in the save file.
#include "game/core/User.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Xml.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/XUtils.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace {

using engine::Log;
using engine::logLine;

// Gives null both when no configuration is loaded and when the museum is unknown, so callers
// handle the two cases with one check.
const Config::MuseumDesc* museumDesc(std::string_view museumId) {
    const Config* config = Game::Config();
    return config ? config->getMuseumDesc(museumId) : nullptr;
}

// Looks only inside the named museum; a collection that another museum holds is not found here.
const Config::CollectionDesc* collectionDesc(std::string_view museumId,
                                             std::string_view collectionId) {
    const Config::MuseumDesc* museum = museumDesc(museumId);
    return museum ? museum->getCollectionDesc(collectionId) : nullptr;
}

// The number of pictures in the description fixes the length of all the per-picture lists,
// whatever a save file says. Unlocked is left for the caller to set: getOrCreateCollection takes
// it from the unlock cost, Museum::load from the saved attribute.
std::unique_ptr<User::Collection> newRecord(const std::string& museumId,
                                            const Config::CollectionDesc& desc) {
    std::vector<int> defaults;
    defaults.reserve(desc.Pictures().size());
    for (const auto& picture : desc.Pictures())
        defaults.push_back(picture->DefaultFrame());
    return std::make_unique<User::Collection>(museumId, desc.CollectionId(), defaults,
                                              desc.Fogged());
}

// Both ends are included: 0 stands for a picture without a frame, and PICTURE_FRAMES is itself a
// usable style.
bool validStyle(int style) {
    return style >= 0 && style <= Config::PICTURE_FRAMES;
}

// Accepts the same range as readCollection, so a state that was stored can be read back from a
// save.
bool validFog(User::FoggedState state) {
    const int value = static_cast<int>(state);
    return value >= 0 && value <= 2;
}

// The cast lets enum values such as FoggedState be written by number: 2, 0, 1 gives "2,0,1". An
// empty list gives "", which the readers treat like an absent attribute.
template <typename T> std::string joinInts(const std::vector<T>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(static_cast<int>(values[i]));
    }
    return out;
}

// Writes the flags true, false, true as "1,0,1", with commas, so that readFlagList can parse them
// as a list of integers.
std::string joinFlags(const std::vector<bool>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        out += values[i] ? '1' : '0';
    }
    return out;
}

// A comma-separated list of integers; none (logged) when any part does not parse, so the
// attribute counts as absent.
std::optional<std::vector<int>> readIntList(const std::string& value, std::string_view name,
                                            std::string_view where) {
    std::vector<int> out;
    for (const std::string& part : XUtils::split(value, ',')) {
        auto number = XUtils::parseInt(part);
        // Stops at the first bad part instead of skipping it. The position in the list is the
        // picture index, so leaving one out would shift all later values onto the wrong pictures.
        if (!number) {
            Log::warning(logLine("savedata: ", where, ": \"", name, "\" = \"", value,
                                 "\" is not a list of numbers; read as absent"));
            return std::nullopt;
        }
        out.push_back(*number);
    }
    return out;
}

// An absent attribute gives none silently, a malformed one gives none with a warning. Either way
// the caller can keep its own default.
std::optional<int> readInt(const engine::XmlNode& node, std::string_view name,
                           std::string_view where) {
    auto value = node.attribute(name);
    if (!value)
        return std::nullopt;
    auto number = XUtils::parseInt(*value);
    if (!number)
        Log::warning(logLine("savedata: ", where, ": \"", name, "\" = \"", *value,
                             "\" is not a number; read as absent"));
    return number;
}

// An absent, empty or malformed attribute clears all the flags. A parsed list only touches the
// positions it covers, and any nonzero number counts as set.
void readFlagList(const engine::XmlNode& node, std::string_view name, std::vector<bool>& flags,
                  std::string_view where) {
    auto value = node.attribute(name);
    std::optional<std::vector<int>> parts;
    if (value && !value->empty())
        parts = readIntList(*value, name, where);
    if (!parts) {
        std::fill(flags.begin(), flags.end(), false);
        return;
    }
    // The shorter of the two lists ends the copy. For four pictures and "1,0", flags 0 and 1 are
    // written while 2 and 3 keep what they had; surplus values from a longer list are ignored.
    for (size_t i = 0; i < parts->size() && i < flags.size(); ++i)
        flags[i] = (*parts)[i] != 0;
}

// Frame styles 4..30 form three shop pages; a random unlock tries them in this order.
constexpr std::array<std::pair<int, int>, 3> RANDOM_FRAME_PAGES = {
    std::pair{22, 30}, std::pair{4, 12}, std::pair{13, 21}};
// Styles below this are not counted as locked or unlocked. The counts run from here to
// PICTURE_FRAMES while the random pick walks the pages above, so a change to the range of styles
// has to be made in both.
constexpr int FIRST_SOLD_FRAME = 4;

} // namespace

// ---- Collection ----

User::Collection::Collection(std::string museumId, std::string collectionId,
                             const std::vector<int>& defaultFrames, bool fogged)
    : MuseumId(std::move(museumId)), CollectionId(std::move(collectionId)), Frames(defaultFrames),
      LevelStarted(defaultFrames.size(), false), SecretKeyTaken(defaultFrames.size(), false),
      FrameChanged(defaultFrames.size(), false),
      Fogged(defaultFrames.size(), fogged ? FoggedState::Closed : FoggedState::Unfogged) {
    // Progress ends up just past the last picture with a default frame, gaps included: defaults 1,
    // 0, 2, 0 give 3. With no default frames the member keeps its initial value.
    for (size_t i = 0; i < defaultFrames.size(); ++i)
        if (defaultFrames[i] != 0)
            Progress = static_cast<int>(i) + 1;
}

// A collection whose pictures come with default frames has progress from its construction, so it
// does not count as untouched even before the first play.
bool User::Collection::isVirgin() const {
    return Progress == 0 &&
           std::none_of(LevelStarted.begin(), LevelStarted.end(), [](bool b) { return b; });
}

// ---- Museum ----

User::Museum::Museum(std::string museumId) : mMuseumId(std::move(museumId)) {}

// The pointer belongs to the museum. Records sit behind unique_ptr, so adding others does not move
// them, but putCollection destroys the record it replaces and leaves earlier pointers to it
// dangling.
User::Collection* User::Museum::getCollection(std::string_view id) const {
    for (const auto& record : mCollections)
        if (record->CollectionId == id)
            return record.get();
    return nullptr;
}

// Keeps at most one record per collection id. A replacement takes the old record's position, so
// the order of the list stays stable. The record passed in must not be null.
void User::Museum::putCollection(std::unique_ptr<Collection> record) {
    for (auto& existing : mCollections) {
        if (existing->CollectionId == record->CollectionId) {
            existing = std::move(record);
            return;
        }
    }
    mCollections.push_back(std::move(record));
}

// Null means the collection is not in this museum's description, and nothing is added then. An
// existing record is returned as it is, without another look at the configuration.
User::Collection* User::Museum::getOrCreateCollection(const std::string& id) {
    if (Collection* record = getCollection(id))
        return record;
    const Config::CollectionDesc* desc = collectionDesc(mMuseumId, id);
    if (!desc)
        return nullptr;
    auto record = newRecord(mMuseumId, *desc);
    // A collection that costs nothing is open from the moment its record exists; a priced one
    // starts locked until setUnlocked.
    record->Unlocked = desc->UnlockCost() == 0;
    // The raw pointer is taken before the move, because `record` is null afterwards.
    Collection* raw = record.get();
    mCollections.push_back(std::move(record));
    return raw;
}

namespace {

// The record a write at picture `index` goes to, made on demand; none when the collection is
// unknown or the index is outside it, so a bad write changes nothing.
User::Collection* recordForWrite(User::Museum& museum, const std::string& id, int index) {
    // Stays at -1 for an unknown collection, which makes the range check below reject every index,
    // 0 included. An existing record's own count is preferred to the configured one, since its
    // lists are what the caller will index.
    int count = -1;
    if (const User::Collection* record = museum.getCollection(id))
        count = record->PictureCount();
    else if (const Config::CollectionDesc* desc = collectionDesc(museum.MuseumId(), id))
        count = desc->PictureCount();
    if (index < 0 || index >= count)
        return nullptr;
    // Creation comes after the range check, so a rejected write does not leave a new record
    // behind.
    return museum.getOrCreateCollection(id);
}

} // namespace

// Style 0 takes the frame off again. Progress is not adjusted, so the number of framed pictures
// and the progress can differ.
void User::Museum::setFrame(const std::string& id, int index, int style) {
    if (!validStyle(style))
        return;
    if (Collection* record = recordForWrite(*this, id, index))
        record->Frames[static_cast<size_t>(index)] = style;
}

// Reading does not create a record, so an untouched collection answers 0 even for a picture that
// has a default frame in the configuration.
int User::Museum::getFrame(const std::string& id, int index) const {
    const Collection* record = getCollection(id);
    return record && record->validIndex(index) ? record->Frames[static_cast<size_t>(index)] : 0;
}

// With `add` an untouched collection first gets its record, so its default frames are counted;
// without it the answer is 0.
int User::Museum::getFrameCount(const std::string& id, bool add) {
    if (add)
        getOrCreateCollection(id);
    // The cast selects the const overload, which does the counting and never creates a record.
    return static_cast<const Museum*>(this)->getFrameCount(id);
}

int User::Museum::getFrameCount(const std::string& id) const {
    const Collection* record = getCollection(id);
    if (!record)
        return 0;
    return static_cast<int>(
        std::count_if(record->Frames.begin(), record->Frames.end(), [](int f) { return f != 0; }));
}

// Goes by framed pictures, where isFullProgress goes by the progress counter. Five pictures all
// framed with progress 3 are complete but not at full progress.
bool User::Museum::isComplete(const std::string& id) const {
    const Config::CollectionDesc* desc = collectionDesc(mMuseumId, id);
    if (!desc)
        return false;
    return getFrameCount(id) >= desc->PictureCount();
}

// The value is stored as given. incProgress does not advance from a value outside the picture
// list, and readCollection clamps it to the list on load.
void User::Museum::setProgress(const std::string& id, int value) {
    if (Collection* record = getOrCreateCollection(id))
        record->Progress = value;
}

int User::Museum::getProgress(const std::string& id) const {
    const Collection* record = getCollection(id);
    return record ? record->Progress : 0;
}

bool User::Museum::isFullProgress(const std::string& id) const {
    const Config::CollectionDesc* desc = collectionDesc(mMuseumId, id);
    if (!desc)
        return false;
    return getProgress(id) >= desc->PictureCount();
}

// Progress is the index of the next picture to finish in the current collection. False means
// nothing moved: there is no current collection, it is already finished, or its progress does not
// point at a picture.
bool User::Museum::incProgress() {
    const std::string id = getCurrentCollectionId();
    if (id.empty() || isFullProgress(id))
        return false;
    Collection* record = getOrCreateCollection(id);
    // The full-progress check used the configured picture count; this one protects the access to
    // the record's own list, whose length was fixed when the record was made.
    if (!record || !record->validIndex(record->Progress))
        return false;
    int& frame = record->Frames[static_cast<size_t>(record->Progress)];
    // A frame already on the picture is kept; only a bare one gets style 1. With progress 2 and a
    // bare picture 2, that picture gets style 1 and progress becomes 3.
    if (frame == 0)
        frame = 1;
    ++record->Progress;
    return true;
}

void User::Museum::setSelected(const std::string& id, int index) {
    if (Collection* record = recordForWrite(*this, id, index))
        record->Selected = index;
}

// A stored selection that is no valid index, such as -1, reads as 0, and so does a missing record.
// The stored value itself is not corrected.
int User::Museum::getSelected(const std::string& id) const {
    const Collection* record = getCollection(id);
    return record && record->validIndex(record->Selected) ? record->Selected : 0;
}

// True only when the flag really changed. Creating the record can already unlock a free
// collection, so asking to unlock an untouched free one returns false.
bool User::Museum::setUnlocked(const std::string& id, bool value) {
    Collection* record = getOrCreateCollection(id);
    if (!record || record->Unlocked == value)
        return false;
    record->Unlocked = value;
    return true;
}

bool User::Museum::isUnlocked(const std::string& id) const {
    const Collection* record = getCollection(id);
    return record && record->Unlocked;
}

void User::Museum::setLevelStarted(const std::string& id, int index, bool value) {
    if (Collection* record = recordForWrite(*this, id, index))
        record->LevelStarted[static_cast<size_t>(index)] = value;
}

bool User::Museum::isLevelStarted(const std::string& id, int index) const {
    const Collection* record = getCollection(id);
    return record && record->validIndex(index) && record->LevelStarted[static_cast<size_t>(index)];
}

// Counts the flags themselves, so started levels need not be consecutive and may lie beyond the
// current progress.
int User::Museum::getLevelStartedCount(const std::string& id) const {
    const Collection* record = getCollection(id);
    if (!record)
        return 0;
    return static_cast<int>(
        std::count(record->LevelStarted.begin(), record->LevelStarted.end(), true));
}

void User::Museum::setSecretKeyTaken(const std::string& id, int index, bool value) {
    if (Collection* record = recordForWrite(*this, id, index))
        record->SecretKeyTaken[static_cast<size_t>(index)] = value;
}

bool User::Museum::isSecretKeyTaken(const std::string& id, int index) const {
    const Collection* record = getCollection(id);
    return record && record->validIndex(index) &&
           record->SecretKeyTaken[static_cast<size_t>(index)];
}

void User::Museum::setFrameChanged(const std::string& id, int index, bool value) {
    if (Collection* record = recordForWrite(*this, id, index))
        record->FrameChanged[static_cast<size_t>(index)] = value;
}

bool User::Museum::isFrameChanged(const std::string& id, int index) const {
    const Collection* record = getCollection(id);
    return record && record->validIndex(index) && record->FrameChanged[static_cast<size_t>(index)];
}

// The state is checked before the record is fetched, so an invalid one creates no record either.
void User::Museum::setFogged(const std::string& id, int index, FoggedState state) {
    if (!validFog(state))
        return;
    if (Collection* record = recordForWrite(*this, id, index))
        record->Fogged[static_cast<size_t>(index)] = state;
}

// Without a record, or for an index outside it, the answer is Closed; the description's own fog
// setting is not consulted.
User::FoggedState User::Museum::getFogged(const std::string& id, int index) const {
    const Collection* record = getCollection(id);
    return record && record->validIndex(index) ? record->Fogged[static_cast<size_t>(index)]
                                               : FoggedState::Closed;
}

namespace {
// Opened is the middle state: it counts as visible only when the caller allows it, while Closed
// never does.
bool visible(User::FoggedState state, bool allowOpened) {
    return state == User::FoggedState::Unfogged ||
           (allowOpened && state == User::FoggedState::Opened);
}
} // namespace

bool User::Museum::hasUnfogged(const std::string& id, bool allowOpened) const {
    const Collection* record = getCollection(id);
    return record && std::any_of(record->Fogged.begin(), record->Fogged.end(),
                                 [&](FoggedState s) { return visible(s, allowOpened); });
}

// `add` matters for a collection without a record. If its description has no fog and six pictures,
// the count is 6 with `add`, as the new record starts unfogged, and 0 without it.
int User::Museum::getUnfoggedCount(const std::string& id, bool allowOpened, bool add) {
    const Collection* record = add ? getOrCreateCollection(id) : getCollection(id);
    if (!record)
        return 0;
    return static_cast<int>(std::count_if(record->Fogged.begin(), record->Fogged.end(),
                                          [&](FoggedState s) { return visible(s, allowOpened); }));
}

int User::Museum::getFirstFogged(const std::string& id, bool allowOpened) const {
    const Collection* record = getCollection(id);
    // Without a record the collection shows its own fog: all hidden, or all visible.
    if (!record) {
        const Config::CollectionDesc* desc = collectionDesc(mMuseumId, id);
        // A new record of a fogged collection would start with every picture Closed, so the first
        // one is the answer, provided there is a picture at all.
        return desc && desc->Fogged() && desc->PictureCount() > 0 ? 0 : -1;
    }
    for (size_t i = 0; i < record->Fogged.size(); ++i) {
        FoggedState s = record->Fogged[i];
        // Here `allowOpened` widens the search instead of counting Opened as visible. For
        // Unfogged, Opened, Closed the result is 1 with it and 2 without it.
        if (s == FoggedState::Closed || (allowOpened && s == FoggedState::Opened))
            return static_cast<int>(i);
    }
    return -1;
}

// Every picture gets style 1, replacing any style chosen before. Unlocked, SecretKeyTaken and
// FrameChanged are left as they are.
void User::Museum::completeCollection(const std::string& id) {
    Collection* record = getOrCreateCollection(id);
    if (!record)
        return;
    std::fill(record->Frames.begin(), record->Frames.end(), 1);
    std::fill(record->LevelStarted.begin(), record->LevelStarted.end(), true);
    std::fill(record->Fogged.begin(), record->Fogged.end(), FoggedState::Unfogged);
    record->Progress = record->PictureCount();
    record->Selected = 0;
}

// Covers the collections of this museum only, creating records where needed, then makes the first
// collection current again.
void User::Museum::completeGame() {
    const Config::MuseumDesc* desc = museumDesc(mMuseumId);
    if (!desc)
        return;
    for (const auto& collection : desc->Collections())
        completeCollection(collection->CollectionId());
    if (!desc->Collections().empty())
        mCurrentCollectionId = desc->Collections().front()->CollectionId();
}

// Not const because it repairs the stored id: an empty one, or one that has left the content, is
// replaced by the first collection. Callers should ask here rather than rely on the stored member,
// which load fills without checking.
std::string User::Museum::getCurrentCollectionId() {
    const Config::MuseumDesc* desc = museumDesc(mMuseumId);
    if (!desc || desc->Collections().empty()) {
        mCurrentCollectionId.clear();
        return "";
    }
    if (mCurrentCollectionId.empty() || !desc->getCollectionDesc(mCurrentCollectionId))
        mCurrentCollectionId = desc->Collections().front()->CollectionId();
    return mCurrentCollectionId;
}

// Two passes: first any other unlocked collection with progress left, in configured order, then
// the ones after `id`. An empty string means there is nothing to move on to.
std::string User::Museum::getNextCollectionId(const std::string& id) {
    const Config::MuseumDesc* desc = museumDesc(mMuseumId);
    if (!desc || desc->Collections().empty())
        return "";
    const auto& collections = desc->Collections();
    if (id.empty())
        return collections.front()->CollectionId();
    // An unlocked collection with pictures left wins over whatever follows `id`.
    for (const auto& collection : collections) {
        const std::string& cid = collection->CollectionId();
        // The collection skipped is the museum's current one, not `id`, so the search can return
        // `id` itself when the two differ.
        if (cid != mCurrentCollectionId && isUnlocked(cid) && !isFullProgress(cid))
            return cid;
    }
    const int at = desc->indexOfCollection(id);
    if (at < 0)
        return "";
    // This pass ignores locks, so the answer may be a collection the player still has to unlock.
    for (size_t i = static_cast<size_t>(at) + 1; i < collections.size(); ++i)
        if (!isFullProgress(collections[i]->CollectionId()))
            return collections[i]->CollectionId();
    return "";
}

// Purely the configured neighbour: locks and progress play no part, and the first collection has
// none before it.
std::string User::Museum::getPrevCollectionId(const std::string& id) const {
    const Config::MuseumDesc* desc = museumDesc(mMuseumId);
    if (!desc || id.empty())
        return "";
    const int at = desc->indexOfCollection(id);
    if (at <= 0)
        return "";
    return desc->Collections()[static_cast<size_t>(at) - 1]->CollectionId();
}

// Returns `id` itself when it is not complete, which includes an id this museum does not know.
// Empty means the walk ran out or came back to a collection it had already visited.
std::string User::Museum::getUncompletedCollection(const std::string& id) {
    // The first pass of getNextCollectionId can name a complete collection that is not fully
    // progressed again and again; a collection seen twice ends the walk.
    std::set<std::string> seen;
    std::string current = id;
    while (!current.empty() && isComplete(current)) {
        if (!seen.insert(current).second)
            return "";
        current = getNextCollectionId(current);
    }
    return current;
}

int User::Museum::getLockedCollectionCount() const {
    const Config::MuseumDesc* main = museumDesc(Config::MAIN_MUSEUM);
    const int configured = main ? static_cast<int>(main->Collections().size()) : 0;
    return configured - static_cast<int>(mCollections.size());
}

namespace {
// A record is written when it holds something the player would miss: the collection unlocked,
// a picture framed, a level started, a picture chosen, or a fogged picture revealed.
bool worthSaving(const User::Collection& record, const Config::CollectionDesc& desc) {
    const bool framed =
        std::any_of(record.Frames.begin(), record.Frames.end(), [](int f) { return f != 0; });
    const bool started = std::any_of(record.LevelStarted.begin(), record.LevelStarted.end(),
                                     [](bool b) { return b; });
    // The description has to be fogged for this to count: a collection without fog starts with all
    // its pictures visible, which would make every untouched record look worth saving.
    const bool revealed =
        desc.Fogged() && std::any_of(record.Fogged.begin(), record.Fogged.end(),
                                     [](User::FoggedState s) { return visible(s, true); });
    return record.Unlocked || framed || started || record.Selected > 0 || revealed;
}
} // namespace

// The records are gathered before anything is written, because the museum element must not be
// opened when none of them qualifies. Records whose collection is not in this museum's description
// are passed over.
void User::Museum::save(engine::XmlWriter& writer) const {
    std::vector<const Collection*> records;
    for (const auto& record : mCollections) {
        const Config::CollectionDesc* desc = collectionDesc(mMuseumId, record->CollectionId);
        if (desc && worthSaving(*record, *desc))
            records.push_back(record.get());
    }
    // A museum is read back only with a collection in it.
    if (records.empty())
        return;
    writer.startElement("museum");
    writer.attribute("id", mMuseumId);
    writer.attribute("current_collection", mCurrentCollectionId);
    for (const Collection* record : records) {
        writer.startElement("collection");
        writer.attribute("museum", mMuseumId);
        writer.attribute("id", record->CollectionId);
        writer.attribute("unlocked", record->Unlocked ? "1" : "0");
        writer.attribute("frames", joinInts(record->Frames));
        // When an optional attribute is left out, loading keeps the value a new record starts
        // with.
        if (record->Selected != -1)
            writer.attribute("selected", record->Selected);
        if (record->Progress > 0)
            writer.attribute("progress", record->Progress);
        // FrameChanged is not among the attributes, so those flags are false again after a load.
        writer.attribute("level_started", joinFlags(record->LevelStarted));
        writer.attribute("secret_key_taken", joinFlags(record->SecretKeyTaken));
        writer.attribute("fogged", joinInts(record->Fogged));
        writer.endElement();
    }
    writer.endElement();
}

namespace {

// Lays the saved attributes over a record fresh from newRecord. Each attribute is judged on its
// own, so one bad value does not cost the others, and the list lengths stay those of the current
// content even if the save has more or fewer pictures.
void readCollection(const engine::XmlNode& node, User::Collection& record) {
    const std::string where = logLine("collection ", record.MuseumId, "/", record.CollectionId);
    const size_t n = record.Frames.size();

    // A missing attribute reads as unlocked; any text other than "1" reads as locked.
    record.Unlocked = node.attribute("unlocked", "1") == "1";

    auto frames = node.attribute("frames");
    std::optional<std::vector<int>> frameList;
    if (frames && !frames->empty())
        frameList = readIntList(*frames, "frames", where);
    if (!frameList) {
        // With no usable list even the default frames are cleared. A list that is merely short
        // behaves differently: for five pictures and "2,3", pictures 2 to 4 keep their defaults.
        std::fill(record.Frames.begin(), record.Frames.end(), 0);
    } else {
        for (size_t i = 0; i < frameList->size() && i < n; ++i) {
            int style = (*frameList)[i];
            if (style < 0) {
                Log::warning(logLine("savedata: ", where, ": frame ", i, " = ", style,
                                     " is below 0; read as 0"));
                style = 0;
            } else if (style > Config::PICTURE_FRAMES) {
                Log::warning(logLine("savedata: ", where, ": frame ", i, " = ", style,
                                     " is not a frame style; read as 1"));
                // A style above the range becomes 1 rather than 0, so the picture still counts as
                // framed.
                style = 1;
            }
            record.Frames[i] = style;
        }
    }

    if (auto selected = readInt(node, "selected", where))
        record.Selected = *selected;
    // Runs even when the attribute was absent, so the record leaves here with a valid index, or
    // with 0.
    if (!record.validIndex(record.Selected)) {
        Log::warning(logLine("savedata: ", where, ": selected picture ", record.Selected,
                             " is outside the collection; read as 0"));
        record.Selected = 0;
    }

    if (auto progress = readInt(node, "progress", where))
        record.Progress = *progress;
    // The upper end is n, not n - 1, because progress equal to the number of pictures means
    // finished. With ten pictures a saved 12 becomes 10 and a saved -3 becomes 0.
    const int clamped = std::clamp(record.Progress, 0, static_cast<int>(n));
    if (clamped != record.Progress) {
        Log::warning(logLine("savedata: ", where, ": progress ", record.Progress, " is outside 0..",
                             n, "; read as ", clamped));
        record.Progress = clamped;
    }

    readFlagList(node, "level_started", record.LevelStarted, where);
    readFlagList(node, "secret_key_taken", record.SecretKeyTaken, where);

    // Unlike the frames, an absent or malformed list clears nothing: the pictures keep the fog
    // that the description gave them.
    if (auto fogged = node.attribute("fogged"); fogged && !fogged->empty()) {
        if (auto states = readIntList(*fogged, "fogged", where)) {
            for (size_t i = 0; i < states->size() && i < n; ++i) {
                const int state = (*states)[i];
                if (state < 0 || state > 2) {
                    Log::warning(logLine("savedata: ", where, ": fog ", i, " = ", state,
                                         " is not a fog state; kept as it was"));
                    // Skips only this picture, which keeps its initial fog; the values after it
                    // still go to their own positions.
                    continue;
                }
                record.Fogged[i] = static_cast<User::FoggedState>(state);
            }
        }
    }
}

} // namespace

void User::Museum::load(const engine::XmlNode& node) {
    // Taken over unchecked; getCurrentCollectionId replaces it if the content no longer has such a
    // collection.
    mCurrentCollectionId = node.attribute("current_collection", "");
    for (const engine::XmlNode& child : node.children("collection")) {
        const std::string id = child.attribute("id", "");
        if (id.empty())
            continue;
        const Config::CollectionDesc* desc = collectionDesc(mMuseumId, id);
        // The event museum is the fallback for a collection that this museum's description lacks.
        // Its description then sizes the record, which is still filed under this museum's id.
        if (!desc)
            desc = collectionDesc(Config::EVENT_MUSEUM, id);
        if (!desc) {
            Log::info(logLine("savedata: collection ", mMuseumId, "/", id,
                              " is no longer in the content; dropped"));
            continue;
        }
        auto record = newRecord(mMuseumId, *desc);
        readCollection(child, *record);
        // If the same collection appears twice in the file, the later element replaces the earlier
        // one entirely.
        putCollection(std::move(record));
    }
}

// ---- User ----

User::User() = default;
User::~User() = default;

// An amount of 0 is affordable whatever the balance holds.
bool User::hasGold(int amount) const {
    return amount == 0 || mGold >= amount;
}

// Raises the balance and the lifetime total together, each stopping at the limit of its type
// instead of wrapping. The event comes last, so its handlers see the new balance. Zero and
// negative amounts change nothing and raise nothing.
bool User::incGold(int amount) {
    if (amount <= 0)
        return false;
    mGold = XUtils::addSaturated(mGold, amount);
    mTotalGold = XUtils::addSaturated(mTotalGold, amount);
    Game::OnGoldChanged.raise(amount);
    return true;
}

// All or nothing: with 50 gold, a price of 80 returns false and leaves the balance alone. A
// successful payment adds to the spent total, does not touch the lifetime total, and raises the
// event with a negative amount.
bool User::decGold(int amount) {
    if (amount <= 0 || mGold < amount)
        return false;
    mGold -= amount;
    mSpentGold = XUtils::addSaturated(mSpentGold, amount);
    Game::OnGoldChanged.raise(-amount);
    return true;
}

std::string User::GoldStr() const {
    return Game::currencyStr(mGold);
}

void User::incKeys(int count) {
    mKeyCount = XUtils::addSaturated(mKeyCount, count);
    mTotalKeyCount = XUtils::addSaturated(mTotalKeyCount, count);
}

// Does nothing at zero, so the count cannot go negative here. The lifetime total is not reduced by
// using a key.
void User::decKeys() {
    if (mKeyCount > 0)
        --mKeyCount;
}

void User::incChestRoomIndex() {
    mChestRoomIndex = XUtils::addSaturated(mChestRoomIndex, 1);
}
void User::incTotalProgress() {
    mTotalProgress = XUtils::addSaturated(mTotalProgress, 1);
}
void User::incEnterShopCount() {
    mEnterShopCount = XUtils::addSaturated(mEnterShopCount, 1);
}
void User::incEnterSecretGalleryCount() {
    mEnterSecretGalleryCount = XUtils::addSaturated(mEnterSecretGalleryCount, 1);
}

void User::setFrame(int style, bool value, bool emitUnlock) {
    if (!validStyle(style))
        return;
    // The old state must be read before the bit is set: the event is meant only for a style going
    // from locked to unlocked, so unlocking an owned style again stays silent.
    const bool before = mFrames.test(static_cast<size_t>(style));
    mFrames.set(static_cast<size_t>(style), value);
    if (value && emitUnlock && !before)
        Game::EventFrameUnlocked.raise();
}

// The range is checked first because bitset::test throws on a position beyond its size. An invalid
// style counts as locked.
bool User::getFrame(int style) const {
    return validStyle(style) && mFrames.test(static_cast<size_t>(style));
}

bool User::hasLockedFrames() const {
    return getLockedFrameCount() > 0;
}

int User::getLockedFrameCount() const {
    int count = 0;
    for (int style = FIRST_SOLD_FRAME; style <= Config::PICTURE_FRAMES; ++style)
        if (!getFrame(style))
            ++count;
    return count;
}

// The sold styles minus the locked ones. With PICTURE_FRAMES at 30 there are 27 sold, so 20 locked
// leaves 7.
int User::getUnlockedFrameCount() const {
    return Config::PICTURE_FRAMES - FIRST_SOLD_FRAME + 1 - getLockedFrameCount();
}

// The first page with a locked style decides, so a later page is not drawn from until every style
// of the earlier ones is unlocked.
int User::getRandomLockedFrame() const {
    for (auto [first, last] : RANDOM_FRAME_PAGES) {
        std::vector<int> locked;
        for (int style = first; style <= last; ++style)
            if (!getFrame(style))
                locked.push_back(style);
        // A single candidate needs no draw, which leaves the shared random generator's sequence
        // untouched.
        if (locked.size() == 1)
            return locked.front();
        if (!locked.empty())
            return locked[static_cast<size_t>(
                engine::Random::shared().below(static_cast<int>(locked.size())))];
    }
    // Not a style: it tells the caller that every page is fully unlocked.
    return -1;
}

// With `add` the result is never null, which the functions returning references depend on. The id
// is not checked against the configuration. Pointers and references stay valid as museums are
// added, but not across load, which replaces them all.
User::Museum* User::getMuseum(const std::string& museumId, bool add) {
    for (const auto& museum : mMuseums)
        if (museum->MuseumId() == museumId)
            return museum.get();
    if (!add)
        return nullptr;
    mMuseums.push_back(std::make_unique<Museum>(museumId));
    return mMuseums.back().get();
}

User::Museum& User::MainMuseum() {
    return *getMuseum(Config::MAIN_MUSEUM, true);
}
User::Museum& User::SecretMuseum() {
    return *getMuseum(Config::SECRET_MUSEUM, true);
}

// Corrects the stored id as it reads: an empty or unknown one becomes the default museum. Without
// a configuration the stored text is returned unchanged.
std::string User::CurrentMuseumId() {
    const Config* config = Game::Config();
    if (config && (mCurrentMuseum.empty() || !config->getMuseumDesc(mCurrentMuseum)))
        mCurrentMuseum = config->DefaultMuseum();
    return mCurrentMuseum;
}

// An unknown id, or any id while no configuration is loaded, leaves the current museum as it was.
void User::setCurrentMuseumId(const std::string& museumId) {
    const Config* config = Game::Config();
    if (config && config->getMuseumDesc(museumId))
        mCurrentMuseum = museumId;
}

User::Museum& User::CurrentMuseum() {
    return *getMuseum(CurrentMuseumId(), true);
}

// Answers without creating a museum record: when there is none yet, the first configured
// collection is what a new record would report.
std::string User::CurrentCollectionId() {
    const std::string museumId = CurrentMuseumId();
    if (Museum* museum = getMuseum(museumId, false))
        return museum->getCurrentCollectionId();
    const Config::MuseumDesc* desc = museumDesc(museumId);
    if (!desc || desc->Collections().empty())
        return "";
    return desc->Collections().front()->CollectionId();
}

void User::setCurrentCollectionId(const std::string& collectionId) {
    CurrentMuseum().setCurrentCollectionId(collectionId);
}

int User::CurrentCollectionProgress() {
    Museum* museum = getMuseum(CurrentMuseumId(), false);
    if (!museum)
        return 0;
    const std::string id = museum->getCurrentCollectionId();
    return id.empty() ? 0 : museum->getProgress(id);
}

// Brings the queue up to date with the content: missing main collections go to the end, available
// event collections go in just before the first locked entry. Nothing is removed or reordered, so
// a repeated call with unchanged content adds nothing.
void User::validateMainCollectionQueue() {
    auto queued = [this](const std::string& id) {
        return std::find(mMainCollectionQueue.begin(), mMainCollectionQueue.end(), id) !=
               mMainCollectionQueue.end();
    };
    if (const Config::MuseumDesc* main = museumDesc(Config::MAIN_MUSEUM))
        for (const auto& collection : main->Collections())
            if (!queued(collection->CollectionId()))
                mMainCollectionQueue.push_back(collection->CollectionId());

    // Gathered before the position is worked out, so that the queue is left alone when there is no
    // new event.
    std::vector<std::string> events;
    if (const Config::MuseumDesc* event = museumDesc(Config::EVENT_MUSEUM))
        for (const auto& collection : event->Collections())
            if (collection->Available() && !queued(collection->CollectionId()))
                events.push_back(collection->CollectionId());
    if (events.empty())
        return;

    const Museum* mainRecord = getMuseum(Config::MAIN_MUSEUM, false);
    size_t at = mMainCollectionQueue.size();
    for (size_t i = 0; i < mMainCollectionQueue.size(); ++i) {
        if (!mainRecord || !mainRecord->isUnlocked(mMainCollectionQueue[i])) {
            // Position 1 is the earliest allowed, which keeps the first entry in front. With A, B,
            // C, D queued and A and B unlocked, the position is 2 and an event E gives A, B, E, C,
            // D.
            at = i == 0 ? 1 : i;
            break;
        }
    }
    at = std::min(at, mMainCollectionQueue.size());
    // Each insert uses the same position and pushes the previous one back, so the events X and Y
    // end up as Y, X.
    for (const std::string& id : events)
        mMainCollectionQueue.insert(mMainCollectionQueue.begin() + static_cast<std::ptrdiff_t>(at),
                                    id);
}

// The attributes of the user element come before the first startElement, since those written after
// it would belong to the child.
void User::save(engine::XmlWriter& writer) const {
    writer.attribute("name", mName);
    writer.attribute("gold", mGold);
    writer.attribute("spent_gold", mSpentGold);
    writer.attribute("total_gold", mTotalGold);
    writer.attribute("keys", mKeyCount);
    writer.attribute("total_keys", mTotalKeyCount);
    writer.attribute("chest_room", mChestRoomIndex);
    writer.attribute("total_progress", mTotalProgress);
    writer.attribute("enter_shop", mEnterShopCount);
    writer.attribute("enter_secret_gallery_count", mEnterSecretGalleryCount);
    // One character per style with no separators, unlike the per-picture lists; load reads it back
    // by position.
    std::string frames(FRAME_STYLES, '0');
    for (size_t i = 0; i < FRAME_STYLES; ++i)
        if (mFrames.test(i))
            frames[i] = '1';
    writer.attribute("frames", frames);

    writer.startElement("main_collection_queue");
    std::string queue;
    for (size_t i = 0; i < mMainCollectionQueue.size(); ++i) {
        if (i > 0)
            queue += ',';
        // The ids are joined with commas and split at commas on load, so a collection id must not
        // contain one.
        queue += mMainCollectionQueue[i];
    }
    writer.attribute("value", queue);
    writer.endElement();

    for (const auto& museum : mMuseums)
        museum->save(writer);
}

// Bad values are replaced by defaults rather than failing the load, so the result is true. No gold
// or frame event is raised for the new values.
bool User::load(const engine::XmlNode& node) {
    // Everything is read into locals first and swapped in at the end.
    const std::string where = "user";
    // Counts are never negative; a negative one is read as 0.
    auto counter = [&](std::string_view name) {
        const int value = readInt(node, name, where).value_or(0);
        if (value >= 0)
            return value;
        Log::warning(
            logLine("savedata: ", where, ": \"", name, "\" = ", value, " is below 0; read as 0"));
        return 0;
    };

    std::string name = node.attribute("name", mName);
    const int gold = counter("gold");
    const int spentGold = counter("spent_gold");
    const int totalGold = counter("total_gold");
    const int keys = counter("keys");
    const int totalKeys = counter("total_keys");
    const int chestRoom = counter("chest_room");
    // A stored -1 means "not counted"; it is counted below like an absent value, and so is
    // any other negative count.
    int totalProgress = readInt(node, "total_progress", where).value_or(-1);
    if (totalProgress < -1) {
        Log::warning(logLine("savedata: ", where, ": \"total_progress\" = ", totalProgress,
                             " is below 0; counted again"));
        totalProgress = -1;
    }
    const int enterShop = counter("enter_shop");
    const int enterSecret = counter("enter_secret_gallery_count");

    // Starts from the current bits because a short text only covers its own positions: "0101" sets
    // styles 1 and 3, clears 0 and 2, and leaves the rest. A missing attribute clears them all.
    std::bitset<FRAME_STYLES> frameBits = mFrames;
    if (auto frames = node.attribute("frames")) {
        for (size_t i = 0; i < frames->size() && i < FRAME_STYLES; ++i)
            frameBits.set(i, (*frames)[i] == '1');
    } else {
        frameBits.reset();
    }

    // An absent or empty saved value leaves the current queue in place;
    // validateMainCollectionQueue can add what it lacks.
    std::vector<std::string> queue = mMainCollectionQueue;
    std::vector<std::unique_ptr<Museum>> museums;
    for (const engine::XmlNode& child : node.children()) {
        if (child.name() == "main_collection_queue") {
            const std::string value = child.attribute("value", "");
            if (!value.empty())
                queue = XUtils::split(value, ',');
        } else if (child.name() == "museum") {
            const std::string id = child.attribute("id", "");
            if (id.empty())
                continue;
            auto museum = std::make_unique<Museum>(id);
            museum->load(child);
            // A museum whose collections were all dropped is not kept; getMuseum creates it again
            // on demand.
            if (museum->Collections().empty())
                continue;
            auto same = std::find_if(museums.begin(), museums.end(),
                                     [&](const auto& m) { return m->MuseumId() == id; });
            // A second element for the same museum replaces the first as a whole; their
            // collections are not merged.
            if (same != museums.end())
                *same = std::move(museum);
            else
                museums.push_back(std::move(museum));
        }
    }

    mName = std::move(name);
    mGold = gold;
    mSpentGold = spentGold;
    mTotalGold = totalGold;
    mKeyCount = keys;
    mTotalKeyCount = totalKeys;
    mChestRoomIndex = chestRoom;
    mEnterShopCount = enterShop;
    mEnterSecretGalleryCount = enterSecret;
    mFrames = frameBits;
    mMainCollectionQueue = std::move(queue);
    // Destroys the previous museums, so no Museum or Collection pointer obtained before the load
    // may be used after it.
    mMuseums = std::move(museums);
    if (totalProgress != -1) {
        mTotalProgress = totalProgress;
    } else {
        // Has to come after the museums are swapped in, because getMuseum searches the member
        // list. The sum covers the main museum only: records with progress 3 and 5 give 8, and no
        // main museum gives 0.
        int sum = 0;
        if (const Museum* main = getMuseum(Config::MAIN_MUSEUM, false))
            for (const auto& record : main->Collections())
                sum = XUtils::addSaturated(sum, record->Progress);
        mTotalProgress = sum;
    }
    return true;
}
