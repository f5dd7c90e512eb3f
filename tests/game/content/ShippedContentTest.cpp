// Checks the content the game ships with: the configuration loads cleanly and every text the
// game builds from it exists in every language. Catches a picture added without its titles or
// a key translated into only some languages. Reads the repository's assets, never the imported
// images.
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"
#include "game/core/Config.h"
#include "game/core/Localization.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ShippedContentTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldRoot = engine::Resources::root();
        engine::Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
        engine::LogCapture log;
        mConfig.load();
        mLoc.load();
        mLoadLog = log.text();
    }
    void TearDown() override { engine::Resources::setRoot(mOldRoot); }

    const Localization::Language* language(const std::string& name) {
        mLoc.selectLanguage(name);
        return mLoc.CurrentLanguage() && mLoc.CurrentLanguage()->Name() == name
                   ? mLoc.CurrentLanguage()
                   : nullptr;
    }

    std::string mOldRoot;
    Config mConfig;
    Localization mLoc;
    std::string mLoadLog;
};

const char* const LANGUAGES[] = {"en", "ru", "de", "fr"};

TEST_F(ShippedContentTest, LoadsWithoutComplaintsAndHasTheFixedMuseums) {
    EXPECT_EQ(mLoadLog.find("error"), std::string::npos) << mLoadLog;
    EXPECT_EQ(mLoadLog.find("warning"), std::string::npos) << mLoadLog;
    for (const char* id : {"main", "mainsecret", "event"})
        EXPECT_NE(mConfig.getMuseumDesc(id), nullptr) << id;
    ASSERT_NE(mConfig.getMuseumDesc("main"), nullptr);
    // Grids grow with progress up to the largest normal size after 37 pictures.
    EXPECT_GE(mConfig.getMuseumDesc("main")->getPictureCount(), 40);
    EXPECT_EQ(mConfig.DefaultMuseum(), "main");
}

TEST_F(ShippedContentTest, EveryCollectionAndPictureHasItsTextsInEveryLanguage) {
    for (const char* lang : LANGUAGES) {
        const Localization::Language* l = language(lang);
        ASSERT_NE(l, nullptr) << lang;
        for (const auto& museum : mConfig.Museums())
            for (const auto& collection : museum->Collections()) {
                EXPECT_TRUE(l->Strings().count(collection->TitleKey()))
                    << lang << ": " << collection->TitleKey();
                for (const auto& picture : collection->Pictures()) {
                    const std::string file = picture->FileName();
                    // The collection banner is named after the part before the underscore.
                    EXPECT_NE(file.find('_'), std::string::npos) << file;
                    for (const char* suffix : {".name", ".author", ".year"})
                        EXPECT_TRUE(l->Strings().count(file + suffix))
                            << lang << ": " << file << suffix;
                }
            }
    }
}

TEST_F(ShippedContentTest, EveryLanguageHasTheSameKeys) {
    const Localization::Language* en = language("en");
    ASSERT_NE(en, nullptr);
    std::set<std::string> english;
    for (const auto& [key, text] : en->Strings())
        english.insert(key);
    for (const char* lang : {"ru", "de", "fr"}) {
        const Localization::Language* l = language(lang);
        ASSERT_NE(l, nullptr) << lang;
        std::set<std::string> keys;
        for (const auto& [key, text] : l->Strings()) {
            keys.insert(key);
            EXPECT_FALSE(text.empty()) << lang << ": " << key;
            // A format pattern must keep its placeholder in translation.
            auto it = en->Strings().find(key);
            if (it != en->Strings().end() && it->second.find("{0}") != std::string::npos) {
                EXPECT_NE(text.find("{0}"), std::string::npos) << lang << ": " << key;
            }
        }
        EXPECT_EQ(keys, english) << lang;
    }
}

TEST_F(ShippedContentTest, SecretKeysAvoidBossesAndGiftMilestones) {
    const Config::MuseumDesc* main = mConfig.getMuseumDesc("main");
    ASSERT_NE(main, nullptr);
    int milestones = 0, keys = 0, bosses = 0;
    for (const Config::PictureDesc* p : main->PictureArray()) {
        milestones += p->GiftScore() == 100;
        keys += p->SecretKey();
        bosses += p->Boss();
        EXPECT_FALSE(p->SecretKey() && (p->Boss() || p->GiftScore() == 100)) << p->Path();
    }
    EXPECT_GT(milestones, 0);
    EXPECT_GT(keys, 0);
    EXPECT_GT(bosses, 0);
}

TEST_F(ShippedContentTest, SomeEventCollectionHasADateWindowThatParses) {
    auto text = engine::Resources::text("config");
    ASSERT_TRUE(text);
    engine::XmlDocument doc;
    ASSERT_TRUE(doc.parse(*text));
    int windows = 0;
    for (auto museum : doc.root().children("museum")) {
        if (museum.attribute("id", "") != "event")
            continue;
        for (auto collection : museum.children("collection"))
            if (auto date = collection.attribute("date")) {
                ++windows;
                // A window that does not parse holds all year: it must hold on some days
                // and not on others.
                int open = 0;
                for (int day = 0; day < 365; ++day)
                    open += Config::dateWindowContains(*date, int64_t(day) * 86400 +
                                                                  int64_t(20089) * 86400);
                EXPECT_GT(open, 0) << *date;
                EXPECT_LT(open, 365) << *date;
            }
    }
    EXPECT_GT(windows, 0);
}

} // namespace
