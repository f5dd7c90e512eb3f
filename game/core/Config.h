// The game's static content: museums, their collections and pictures, and the economy values,
// read once from the "config" resource. Only the main-museum patch changes it afterwards.
#pragma once

#include "game/core/User.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class XmlNode;
}

class Config {
  public:
    static constexpr int PICTURE_FRAMES = 30;
    static constexpr int FRAME_PAGE = 9;

    static constexpr const char* RESOURCE = "config";
    static constexpr const char* MAIN_MUSEUM = "main";
    static constexpr const char* SECRET_MUSEUM = "mainsecret";
    static constexpr const char* EVENT_MUSEUM = "event";

    class PictureDesc {
      public:
        PictureDesc() = default;
        PictureDesc(std::string collectionId, int indexInCollection, int indexInMuseum,
                    int indexInWorld);
        PictureDesc(const PictureDesc& other) = default;
        PictureDesc& operator=(const PictureDesc& other) = default;

        const std::string& CollectionId() const { return mCollectionId; }
        const std::string& Path() const { return mPath; }
        int Cost() const { return mCost; }
        const std::string& Author() const { return mAuthor; }
        const std::string& Name() const { return mName; }
        bool Boss() const { return mBoss; }
        bool IsBoss() const;
        bool SecretKey() const { return mSecretKey; }
        void setSecretKey(bool value) { mSecretKey = value; }
        int GiftScore() const { return mGiftScore; }
        int getGiftScore() const { return mGiftScore; }
        int setGiftScore(int score) { return mGiftScore = score; }
        const std::string& Year() const { return mYear; }
        int DefaultFrame() const { return mDefaultFrame; }
        int IndexInCollection() const { return mIndexInCollection; }
        int IndexInMuseum() const { return mIndexInMuseum; }
        void setIndexInMuseum(int value) { mIndexInMuseum = value; }
        int IndexInWorld() const { return mIndexInWorld; }
        void setIndexInWorld(int value) { mIndexInWorld = value; }
        // The last component of Path; localized texts hang off it ("monet_water.name").
        std::string FileName() const;

        // Reads the picture's optional attributes over the defaults.
        void load(const engine::XmlNode& node);

      private:
        std::string mCollectionId;
        std::string mPath;
        int mCost = 100;
        std::string mAuthor;
        std::string mName;
        bool mBoss = false;
        bool mSecretKey = false;
        int mGiftScore = 0;
        std::string mYear;
        int mDefaultFrame = 0;
        int mIndexInCollection = 0;
        int mIndexInMuseum = 0;
        int mIndexInWorld = 0;
    };

    // What the collections window lists; today only collections are such items.
    class GameItemDesc {
      public:
        virtual ~GameItemDesc() = default;
        virtual bool isExisting(const User::Museum& museum) const = 0;
        virtual bool isUnlocked(const User::Museum& museum) const = 0;
        virtual int getFrameCount(const User::Museum& museum) const = 0;
        virtual int getPriority() const = 0;
        // "" when the first picture's file name has no "_" to cut the banner name at.
        virtual std::string Banner() const = 0;
        virtual std::string TitleKey() const = 0;
        virtual int PictureCount() const = 0;
        virtual const std::string& GameItemId() const = 0;
    };

    class CollectionDesc : public GameItemDesc {
      public:
        CollectionDesc(std::string collectionId, std::string showTitle, int collectionIndex);
        // Deep copy: the pictures are copied too, so the copy can be renumbered on its own.
        CollectionDesc(const CollectionDesc& other);
        CollectionDesc& operator=(const CollectionDesc&) = delete;

        bool isExisting(const User::Museum& museum) const override;
        bool isUnlocked(const User::Museum& museum) const override;
        int getFrameCount(const User::Museum& museum) const override;
        int getPriority() const override { return mPriority; }
        std::string Banner() const override;
        std::string TitleKey() const override;
        int PictureCount() const override { return static_cast<int>(mPictures.size()); }
        const std::string& GameItemId() const override { return mCollectionId; }

        const std::string& CollectionId() const { return mCollectionId; }
        const std::string& ShowTitle() const { return mShowTitle; }
        const std::vector<std::unique_ptr<PictureDesc>>& Pictures() const { return mPictures; }
        // Picture i, or none when i is out of range.
        PictureDesc* picture(int index) const;
        int Wall() const { return mWall; }
        int WallDetail() const { return mWallDetail; }
        int UnlockCost() const { return mUnlockCost; }
        int Priority() const { return mPriority; }
        bool AllowNext() const { return mAllowNext; }
        bool Fogged() const { return mFogged; }
        int CollectionIndex() const { return mCollectionIndex; }
        void setCollectionIndex(int value) { mCollectionIndex = value; }
        bool Available() const { return mAvailable; }
        void setAvailable(bool value) { mAvailable = value; }

        // Reads the pictures (numbered from the running indices, which advance) and then the
        // collection's own attributes. Answers the number of pictures read.
        int load(const engine::XmlNode& node, int& indexInMuseum, int& indexInWorld);
        void addPicture(std::unique_ptr<PictureDesc> picture);

      private:
        std::string mCollectionId;
        std::string mShowTitle;
        std::vector<std::unique_ptr<PictureDesc>> mPictures;
        int mWall = 1;
        int mWallDetail = 0;
        int mUnlockCost = 100;
        int mPriority = 0;
        bool mAllowNext = true;
        bool mFogged = false;
        int mCollectionIndex = 0;
        bool mAvailable = true;
    };

    class MuseumDesc {
      public:
        explicit MuseumDesc(std::string museumId);
        MuseumDesc(const MuseumDesc&) = delete;
        MuseumDesc& operator=(const MuseumDesc&) = delete;

        const std::string& MuseumId() const { return mMuseumId; }
        bool Secret() const;
        const std::vector<std::unique_ptr<CollectionDesc>>& Collections() const {
            return mCollections;
        }
        // Every picture of every collection, collection by collection.
        const std::vector<PictureDesc*>& PictureArray() const { return mPictureArray; }

        CollectionDesc* getCollectionDesc(std::string_view collectionId) const;
        // Position of the collection in the list, or -1.
        int indexOfCollection(std::string_view collectionId) const;
        int getPictureCount() const;
        void makePictureArray();

        // Loads the museum's collections; pictures are numbered in the world from worldOffset.
        void load(const engine::XmlNode& node, int worldOffset);
        void addCollection(std::unique_ptr<CollectionDesc> collection);
        void insertCollection(size_t index, std::unique_ptr<CollectionDesc> collection);

      private:
        std::string mMuseumId;
        std::vector<std::unique_ptr<CollectionDesc>> mCollections;
        std::vector<PictureDesc*> mPictureArray;
    };

    Config();
    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Reads the "config" resource. Damaged content is logged and what is sound is kept; the
    // game always gets a configuration, possibly an empty one.
    void load();
    // The same from text (the fuzzer and tests feed it directly).
    void loadFromText(std::string_view text);

    int Version() const { return mVersion; }
    int BonusReward() const { return mBonusReward; }
    int FrameCost() const { return mFrameCost; }
    bool ShopEnabled() const { return mShopEnabled; }
    const std::vector<int>& UnlockFrameCosts() const { return mUnlockFrameCosts; }

    MuseumDesc* getMuseumDesc(std::string_view museumId) const;
    const std::vector<std::unique_ptr<MuseumDesc>>& Museums() const { return mMuseums; }
    std::string DefaultMuseum() const;
    int getPictureCount() const;

    // Whether a "date" window ("December 20, January 10") holds at the local time `now`
    // (local seconds); a window that does not parse holds always.
    static bool dateWindowContains(std::string_view window, int64_t now);

  private:
    int mVersion = 0;
    int mBonusReward = 0;
    int mFrameCost = 100;
    bool mShopEnabled = false;
    std::vector<int> mUnlockFrameCosts{100, 200, 300};
    std::vector<std::unique_ptr<MuseumDesc>> mMuseums;
};
