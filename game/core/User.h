// The player's progress: gold, keys, frame styles, first-time counters, the main collection
// queue, and per museum and collection what is restored, started, taken and still in fog.
// Records are made on first write; a query on a missing record answers a neutral value.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class XmlNode;
class XmlWriter;
} // namespace engine

class User {
  public:
    static constexpr const char* DEFAULT_USER_NAME = "default";
    // Frame styles are numbered 0..30 (Config::PICTURE_FRAMES).
    static constexpr int FRAME_STYLES = 31;

    enum class FoggedState { Unfogged = 0, Opened = 1, Closed = 2 };

    // One collection's progress. Every array has one entry per picture of the collection.
    class Collection {
      public:
        Collection(std::string museumId, std::string collectionId,
                   const std::vector<int>& defaultFrames, bool fogged);

        std::string MuseumId;
        std::string CollectionId;
        int Selected = 0;
        std::vector<int> Frames;
        std::vector<bool> LevelStarted;
        std::vector<bool> SecretKeyTaken;
        std::vector<bool> FrameChanged; // not saved
        std::vector<FoggedState> Fogged;
        bool Unlocked = false;
        int Progress = 0;

        int PictureCount() const { return static_cast<int>(Frames.size()); }
        bool isVirgin() const;
        bool validIndex(int index) const { return index >= 0 && index < PictureCount(); }
    };

    // One museum's progress. Operations take a collection of this museum's configuration and
    // a picture index in it; an unknown collection or an index out of range writes nothing
    // and reads the neutral value.
    class Museum {
      public:
        explicit Museum(std::string museumId);
        Museum(const Museum&) = delete;
        Museum& operator=(const Museum&) = delete;

        const std::string& MuseumId() const { return mMuseumId; }

        void setFrame(const std::string& id, int index, int style);
        int getFrame(const std::string& id, int index) const;
        int getFrameCount(const std::string& id, bool add);
        int getFrameCount(const std::string& id) const;
        bool isComplete(const std::string& id) const;
        void setProgress(const std::string& id, int value);
        int getProgress(const std::string& id) const;
        bool isFullProgress(const std::string& id) const;
        bool incProgress();
        bool decProgress() { return false; }
        void setSelected(const std::string& id, int index);
        int getSelected(const std::string& id) const;
        bool setUnlocked(const std::string& id, bool value);
        bool isUnlocked(const std::string& id) const;
        void setLevelStarted(const std::string& id, int index, bool value);
        bool isLevelStarted(const std::string& id, int index) const;
        int getLevelStartedCount(const std::string& id) const;
        void setSecretKeyTaken(const std::string& id, int index, bool value);
        bool isSecretKeyTaken(const std::string& id, int index) const;
        void setFrameChanged(const std::string& id, int index, bool value);
        bool isFrameChanged(const std::string& id, int index) const;
        void setFogged(const std::string& id, int index, FoggedState state);
        FoggedState getFogged(const std::string& id, int index) const;
        bool hasUnfogged(const std::string& id, bool allowOpened) const;
        int getUnfoggedCount(const std::string& id, bool allowOpened, bool add);
        int getFirstFogged(const std::string& id, bool allowOpened) const;
        void completeCollection(const std::string& id);
        void completeGame();
        std::string getCurrentCollectionId();
        // The stored identifier as it is (possibly "" or stale); written to the save file.
        const std::string& storedCurrentCollectionId() const { return mCurrentCollectionId; }
        void setCurrentCollectionId(const std::string& id) { mCurrentCollectionId = id; }
        std::string getNextCollectionId(const std::string& id);
        std::string getPrevCollectionId(const std::string& id) const;
        std::string getUncompletedCollection(const std::string& id);
        int getLockedCollectionCount() const;

        // The record, or none; no record is created.
        Collection* getCollection(std::string_view id) const;
        // The record, created from this museum's configuration when missing (unlocked at once
        // when it costs nothing); none when the configuration has no such collection.
        Collection* getOrCreateCollection(const std::string& id);
        const std::vector<std::unique_ptr<Collection>>& Collections() const { return mCollections; }

        void save(engine::XmlWriter& writer) const;
        // Reads a `museum` element of the save file over this (new) record.
        void load(const engine::XmlNode& node);

      private:
        // Stores a record, replacing one with the same identifier.
        void putCollection(std::unique_ptr<Collection> record);

        std::string mMuseumId;
        std::string mCurrentCollectionId;
        std::vector<std::unique_ptr<Collection>> mCollections;
    };

    User();
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    const std::string& Name() const { return mName; }
    int Gold() const { return mGold; }
    int SpentGold() const { return mSpentGold; }
    int TotalGold() const { return mTotalGold; }
    int KeyCount() const { return mKeyCount; }
    int TotalKeyCount() const { return mTotalKeyCount; }
    int ChestRoomIndex() const { return mChestRoomIndex; }
    int TotalProgress() const { return mTotalProgress; }
    int EnterShopCount() const { return mEnterShopCount; }
    int EnterSecretGalleryCount() const { return mEnterSecretGalleryCount; }

    bool hasGold(int amount) const;
    bool incGold(int amount);
    bool decGold(int amount);
    std::string GoldStr() const;

    void incKeys(int count);
    void decKeys();
    void incChestRoomIndex();
    void incTotalProgress();
    void incEnterShopCount();
    void incEnterSecretGalleryCount();

    void setFrame(int style, bool value, bool emitUnlock);
    bool getFrame(int style) const;
    bool hasLockedFrames() const;
    int getLockedFrameCount() const;
    int getUnlockedFrameCount() const;
    int getRandomLockedFrame() const;

    Museum* getMuseum(const std::string& museumId, bool add);
    const std::vector<std::unique_ptr<Museum>>& Museums() const { return mMuseums; }
    Museum& MainMuseum();
    Museum& SecretMuseum();

    std::string CurrentMuseumId();
    void setCurrentMuseumId(const std::string& museumId);
    Museum& CurrentMuseum();
    std::string CurrentCollectionId();
    void setCurrentCollectionId(const std::string& collectionId);
    int CurrentCollectionProgress();

    const std::vector<std::string>& MainCollectionQueue() const { return mMainCollectionQueue; }
    void validateMainCollectionQueue();

    void save(engine::XmlWriter& writer) const;
    bool load(const engine::XmlNode& node);

  private:
    std::string mName = DEFAULT_USER_NAME;
    int mGold = 0;
    int mSpentGold = 0;
    int mTotalGold = 0;
    int mKeyCount = 0;
    int mTotalKeyCount = 0;
    int mChestRoomIndex = 0;
    int mTotalProgress = 0;
    int mEnterShopCount = 0;
    int mEnterSecretGalleryCount = 0;
    std::bitset<FRAME_STYLES> mFrames;
    std::string mCurrentMuseum;
    std::vector<std::unique_ptr<Museum>> mMuseums;
    std::vector<std::string> mMainCollectionQueue;
};
