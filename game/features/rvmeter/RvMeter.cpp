// The meter's ladder arithmetic, its daily gold-video counter and its save-file section.
#include "game/features/rvmeter/RvMeter.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/SaveSections.h"
#include "game/core/XUtils.h"
#include "game/features/rvmeter/RvRewardBase.h"
#include "game/features/rvmeter/RvRewardFreeMultiplier.h"
#include "game/features/rvmeter/RvRewardFreeSkip.h"
#include "game/features/rvmeter/RvRewardHardMode.h"
#include "game/features/rvmeter/RvRewardNoAds.h"
#include "game/features/rvmeter/RvRewardSecretCollection.h"
#include "game/features/rvmeter/RvRewardSecretPainting.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
// Keeps one score against a ladder of reward items, tells how far the next reward is, and counts
// the videos of the current day. The single meter lives in this static pointer, which Inst fills
// on first use and resetForTests empties. The save section drives the order: clear, read the saved
// ladder, then fall back to the default one if nothing usable came through. Until a ladder has
// loaded, the top score is 0 and the meter does not count as complete.
std::unique_ptr<RvMeter>& instance() {
    static std::unique_ptr<RvMeter> created;
    return created;
}
} // namespace

RvMeter& RvMeter::Inst() {
    std::unique_ptr<RvMeter>& created = instance();
    if (!created)
        created = std::make_unique<RvMeter>();
    return *created;
}

// Destroys the meter, so a reference kept from Inst dangles afterwards; the next Inst call builds
// an empty one. ENABLED is static and outlives the object, so it is set back separately.
void RvMeter::resetForTests() {
    instance().reset();
    ENABLED = true;
}

void RvMeter::registerSaveSection() {
    SaveSection section;
    section.name = "rvmeter";
    // These callbacks ask Inst on each call instead of holding a reference, so they reach the
    // current meter even after a reset replaced it.
    section.beforeLoad = [] { Inst().reset(); };
    section.load = [](const engine::XmlNode& node) { Inst().load(node); };
    section.afterLoad = [](bool fileRead) {
        RvMeter& meter = Inst();
        // Covers a save without this section as well as one whose items were all unreadable.
        if (!meter.Initialized())
            meter.loadDefault();
        // With advertising off the meter has nothing left to fill.
        if (fileRead && Game::NoAds && !meter.Complete())
            meter.forceComplete();
    };
    // An uninitialized meter writes no section, so the next load gets the default ladder rather
    // than an empty one.
    section.shouldSave = [] { return Inst().Initialized(); };
    section.save = [](engine::XmlWriter& writer) { Inst().save(writer); };
    SaveSections::add(std::move(section));
}

RvMeter::RvMeter() = default;
RvMeter::~RvMeter() = default;

// Matches the name exactly, case included, and gives null for an unknown one, which load skips. A
// new reward kind needs a row in this table, or its items are dropped on load.
std::unique_ptr<RvRewardBase> RvMeter::createReward(std::string_view className) {
    using Factory = std::unique_ptr<RvRewardBase> (*)();
    static const std::pair<std::string_view, Factory> KINDS[] = {
        {"FreeMultiplier",
         [] { return std::unique_ptr<RvRewardBase>(new RvRewardFreeMultiplier); }},
        {"FreeSkip", [] { return std::unique_ptr<RvRewardBase>(new RvRewardFreeSkip); }},
        {"HardMode", [] { return std::unique_ptr<RvRewardBase>(new RvRewardHardMode); }},
        {"NoAds", [] { return std::unique_ptr<RvRewardBase>(new RvRewardNoAds); }},
        {"SecretCollection",
         [] { return std::unique_ptr<RvRewardBase>(new RvRewardSecretCollection); }},
        {"SecretPainting",
         [] { return std::unique_ptr<RvRewardBase>(new RvRewardSecretPainting); }},
    };
    for (const auto& [name, factory] : KINDS) {
        if (name == className)
            return factory();
    }
    return nullptr;
}

void RvMeter::reset() {
    mInitialized = false;
    mItems.clear();
    mScore = 0;
    mAdsTimestamp = 0;
    mAdsCounter = 0;
}

void RvMeter::loadDefault() {
    if (!ENABLED)
        return;
    auto text = engine::Resources::text(DEFAULT_RESOURCE);
    if (!text) {
        engine::Log::error(engine::logLine("rvmeter: no ", DEFAULT_RESOURCE, " resource"));
        return;
    }
    loadDefaultFromText(*text);
}

void RvMeter::loadDefaultFromText(std::string_view text) {
    if (!ENABLED)
        return;
    engine::XmlDocument doc;
    if (!doc.parse(text)) {
        engine::Log::error(engine::logLine("rvmeter: default ladder unreadable: ", doc.error()));
        return;
    }
    engine::XmlNode node = doc.child("rvmeter");
    if (!node) {
        engine::Log::error("rvmeter: default ladder has no rvmeter element");
        return;
    }
    load(node);
}

void RvMeter::load(const engine::XmlNode& node) {
    if (!ENABLED)
        return;
    // Clears the old ladder first, so a node without usable items leaves the meter uninitialized,
    // not holding earlier rewards.
    reset();

    // A missing or unparsable number leaves the field as it was; only the unparsable one is
    // logged.
    auto readInt = [&node](std::string_view name, int& value) {
        if (auto text = node.attribute(name)) {
            if (auto parsed = XUtils::parseInt(*text))
                value = *parsed;
            else
                engine::Log::warning(engine::logLine("rvmeter: bad ", name, " \"", *text, "\""));
        }
    };
    readInt("score", mScore);
    readInt("gold_for_ads", mGoldForAds);
    if (auto text = node.attribute("ads_time")) {
        if (auto parsed = XUtils::parseInt64(*text))
            mAdsTimestamp = *parsed;
        else
            engine::Log::warning(engine::logLine("rvmeter: bad ads_time \"", *text, "\""));
    }
    readInt("ads_in_day", mAdsInDay);
    readInt("ads_counter", mAdsCounter);

    std::vector<std::unique_ptr<RvRewardBase>> items;
    for (const engine::XmlNode& child : node.children("item")) {
        const std::string className = child.attribute("class", "");
        std::unique_ptr<RvRewardBase> item = createReward(className);
        if (!item) {
            engine::Log::warning(
                engine::logLine("rvmeter: unknown item class \"", className, "\" skipped"));
            continue;
        }
        // A bad item costs only itself. If it was the last one, the item before it becomes the top
        // and the score is clamped to that.
        if (!item->loadFromXml(child)) {
            engine::Log::warning(
                engine::logLine("rvmeter: item \"", className, "\" with a bad attribute skipped"));
            continue;
        }
        items.push_back(std::move(item));
    }
    // A ladder without items has no top score; leaving the meter uninitialized lets the
    // default ladder replace it instead of stranding the player on an empty bar.
    if (items.empty()) {
        engine::Log::warning("rvmeter: ladder without a readable item ignored");
        return;
    }
    mItems = std::move(items);
    // Must be set before the clamp: MaxScore answers 0 while the meter is uninitialized, which
    // would wipe the saved score.
    mInitialized = true;
    // The score only climbs to the last rung; a saved one outside the ladder is brought in.
    const int clamped = std::clamp(mScore, 0, MaxScore());
    if (clamped != mScore) {
        engine::Log::warning(engine::logLine("rvmeter: score ", mScore, " is outside 0..",
                                             MaxScore(), "; read as ", clamped));
        mScore = clamped;
    }
    if (mAdsCounter < 0) {
        engine::Log::warning(
            engine::logLine("rvmeter: ads_counter ", mAdsCounter, " is below 0; read as 0"));
        mAdsCounter = 0;
    }
}

void RvMeter::save(engine::XmlWriter& writer) const {
    writer.attribute("score", mScore);
    writer.attribute("gold_for_ads", mGoldForAds);
    writer.attribute("ads_time", mAdsTimestamp);
    writer.attribute("ads_in_day", mAdsInDay);
    writer.attribute("ads_counter", mAdsCounter);
    // Items follow the attributes because XML attributes belong to the start tag. They keep their
    // ladder order, which load relies on.
    for (const auto& item : mItems) {
        writer.startElement("item");
        item->saveToXml(writer);
        writer.endElement();
    }
}

void RvMeter::progress() {
    // The saturating add cannot overflow before the cap applies. Without a ladder the cap is 0, so
    // the score stays 0.
    mScore = std::min(XUtils::addSaturated(mScore, 1), MaxScore());
}

// Moves only the score. Rewards keep their claimed marks, so Complete stays false until the last
// one is claimed.
void RvMeter::forceComplete() {
    mScore = MaxScore();
}

int RvMeter::MaxScore() const {
    // Takes the last item as the top without sorting, so a ladder must list its items by rising
    // score. An initialized meter has at least one item, which back() needs.
    return mInitialized ? mItems.back()->Score() : 0;
}

bool RvMeter::hasUnclaimed() const {
    for (const auto& item : mItems) {
        if (item->Score() <= mScore && !item->Claimed())
            return true;
    }
    return false;
}

bool RvMeter::Complete() const {
    return mInitialized && mScore == MaxScore() && !hasUnclaimed();
}

int RvMeter::getReachedRewardCount() const {
    int count = 0;
    for (const auto& item : mItems) {
        if (item->Score() <= mScore)
            ++count;
    }
    return count;
}

// Gives each item an equal share of the bar, however far apart the scores are, and fills the
// current share linearly. With items at 5, 15 and 30, a score of 10 lies halfway through the
// second share: k is 1, low is 5, and (1 + 0.5) / 3 gives 0.5.
float RvMeter::getProgressScale01(int score) const {
    if (!mInitialized)
        return 0.0f;
    if (score >= MaxScore())
        return 1.0f;
    const int n = static_cast<int>(mItems.size());
    int k = 0;
    int low = 0;
    // The strict comparison keeps a score equal to a threshold in the share it ends, which then
    // reads as full: 15 in that ladder gives 2/3.
    for (int i = n - 2; i >= 0; --i) {
        if (mItems[i]->Score() < score) {
            k = i + 1;
            low = mItems[i]->Score();
            break;
        }
    }
    // Equal thresholds (or a first one at 0) make a segment of no width: it counts as full.
    const double width = static_cast<double>(mItems[k]->Score()) - low;
    const double within = width > 0 ? (static_cast<double>(score) - low) / width : 1.0;
    return static_cast<float>((k + within) / n);
}

int RvMeter::getAdsTillNextReward(int score) const {
    if (!mInitialized || score >= MaxScore())
        return 0;
    int a = static_cast<int>(mItems.size()) - 1;
    // Walks down to the first item above the score. With items at 5, 15 and 30, a score of 5 stops
    // at 15 and answers 10, since the item at 5 is already reached.
    while (a > 0 && mItems[a - 1]->Score() > score)
        --a;
    return mItems[a]->Score() - score;
}

// Only reads: a count from another day shows as 0 but stays stored until incAdsCounter replaces
// it.
int RvMeter::getAdsCounter() const {
    const int today = XUtils::getDay(XUtils::getCurrentTimestamp());
    return today == XUtils::getDay(mAdsTimestamp) ? mAdsCounter : 0;
}

int RvMeter::incAdsCounter() {
    const int64_t now = XUtils::getCurrentTimestamp();
    // A count of 4 stored yesterday becomes 1, not 5. The day is compared before the timestamp is
    // overwritten, or it would always match.
    const int count = XUtils::getDay(now) == XUtils::getDay(mAdsTimestamp)
                          ? XUtils::addSaturated(mAdsCounter, 1)
                          : 1;
    mAdsTimestamp = now;
    mAdsCounter = count;
    return count;
}

void RvMeter::testProgressScale01() const {
    for (int score = 0; score <= MaxScore(); ++score)
        engine::Log::info(
            engine::logLine("progress = ", score, ", scale = ", getProgressScale01(score)));
}

void RvMeter::testAdsTillNextReward() const {
    for (int score = 0; score <= MaxScore(); ++score)
        engine::Log::info(engine::logLine("progress = ", score,
                                          ", adsTillNextReward = ", getAdsTillNextReward(score)));
}

namespace {
// Built during static initialization, so the reset is registered without any explicit call.
const engine::StaticState::Registration registration{"RvMeter", engine::StaticState::Stage::Owners,
                                                     [] { RvMeter::resetForTests(); }};
} // namespace
