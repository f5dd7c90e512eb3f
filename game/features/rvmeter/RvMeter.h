// The rewarded-video meter: a ladder of rewards climbed one rung per watched video, the
// per-day counter of videos watched for gold, and its section of the save file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class XmlNode;
class XmlWriter;
} // namespace engine

class RvRewardBase;

class RvMeter {
  public:
    // When false the meter never loads, so it is never saved and every query answers 0.
    static inline bool ENABLED = true;
    static constexpr const char* DEFAULT_RESOURCE = "rv_meter_default";

    static RvMeter& Inst();
    // The "rvmeter" element of the save file, and the default ladder when it has none.
    static void registerSaveSection();
    // A fresh instance on next use, and ENABLED back on (tests).
    static void resetForTests();

    RvMeter();
    ~RvMeter();
    RvMeter(const RvMeter&) = delete;
    RvMeter& operator=(const RvMeter&) = delete;

    // A ladder is loaded. A loaded ladder always holds at least one item: one with no
    // readable item is treated as not loaded, so the default ladder takes its place.
    bool Initialized() const { return mInitialized; }
    void reset();
    void loadDefault();
    void loadDefaultFromText(std::string_view text);
    // Reads an "rvmeter" element (the save file's or the default ladder's).
    void load(const engine::XmlNode& node);
    // Writes the attributes and item children into the "rvmeter" element the caller (Game's
    // save) has already opened; the caller also closes it.
    void save(engine::XmlWriter& writer) const;

    void progress();
    void forceComplete();

    int Score() const { return mScore; }
    int GoldForAds() const { return mGoldForAds; }
    int64_t AdsTimestamp() const { return mAdsTimestamp; }
    int AdsInDay() const { return mAdsInDay; }
    int AdsCounter() const { return mAdsCounter; }
    const std::vector<std::unique_ptr<RvRewardBase>>& Items() const { return mItems; }

    int MaxScore() const;
    bool hasUnclaimed() const;
    bool Complete() const;
    int getReachedRewardCount() const;
    float ProgressScale01() const { return getProgressScale01(mScore); }
    float getProgressScale01(int score) const;
    int getAdsTillNextReward(int score) const;

    int getAdsCounter() const;
    int incAdsCounter();

    void testProgressScale01() const;
    void testAdsTillNextReward() const;

    // The reward kind named "RvReward" + className, or none for an unknown name.
    static std::unique_ptr<RvRewardBase> createReward(std::string_view className);

  private:
    bool mInitialized = false;
    int mScore = 0;
    int mGoldForAds = 999;
    int64_t mAdsTimestamp = 0;
    int mAdsInDay = 10;
    int mAdsCounter = 0;
    std::vector<std::unique_ptr<RvRewardBase>> mItems;
};
