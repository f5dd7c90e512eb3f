// The player's own photo: a good JPEG becomes the next level's picture at once; a file that is
// not an image, one that is too large and one that cannot be decoded each leave everything as
// it was (scene, level picture, save file) and put their reason on screen. The developer's
// photo picker lists the sample photos and plays the one tapped.
#include "GalleryFixture.h"

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/gallery/PhotoWindow.h"
#include "game/gallery/PlayerPhoto.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG that is only its signature and header: the size it claims, and no pixels.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<uint8_t>(v >> shift));
    for (uint8_t v : {8, 2, 0, 0, 0, 0, 0, 0, 0})
        b.push_back(v); // depth, colour type, methods, then a CRC left as zero
    return b;
}

} // namespace

class PlayerPhotoTest : public GalleryFixture {};

TEST_F(PlayerPhotoTest, AGoodPhotoIsPlayedAtOnceAndBadFilesChangeNothing) {
    restore("first", 1);
    Game::save();
    open("first", 1);
    const std::string before = mDisk->content("/data/savedata").value_or("");
    ASSERT_FALSE(before.empty());

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        PlayerPhoto::Result result;
    } bad[] = {
        {"notes.txt", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'}, PlayerPhoto::Result::NotImage},
        {"huge.png", pngHeader(8000, 6000), PlayerPhoto::Result::TooLarge},
        {"broken.png", pngHeader(4, 4), PlayerPhoto::Result::Unreadable},
        {"empty.jpg", {}, PlayerPhoto::Result::Unreadable},
    };
    for (Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerPhoto::offer(c.name, std::move(c.bytes)), c.result);
        step(2);
        EXPECT_EQ(GameScript::CustomTexture, nullptr);
        EXPECT_TRUE(loaded("gallery"));
        EXPECT_FALSE(loaded("main3d"));
        EXPECT_EQ(mDisk->content("/data/savedata").value_or(""), before);
        // The reason is on screen, in the player's language.
        GameObject* message = GameObject::findInScene("canvas")->find("photo_message");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->find("text")->getComponent<engine::Text>()->text(),
                  Game::Loc().getString(PlayerPhoto::messageKey(c.result)));
    }
    // The messages go by themselves.
    step(static_cast<int>(PhotoMessageScript::SHOW_SECONDS / DT) + 5);
    EXPECT_EQ(GameObject::findInScene("canvas")->find("photo_message"), nullptr);

    const auto jpeg =
        fileBytes(std::string(FRESCO_SOURCE_DIR) + "/assets/gfx/cheatphoto/photo_sunset.jpg");
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(PlayerPhoto::offer("sunset.jpg", jpeg), PlayerPhoto::Result::Accepted);
    ASSERT_NE(GameScript::CustomTexture, nullptr);
    EXPECT_EQ(GameScript::CustomTexture->width(), 720);
    step(2);
    EXPECT_TRUE(loaded("main3d"));
    EXPECT_EQ(mDisk->content("/data/savedata").value_or(""), before);
}

TEST_F(PlayerPhotoTest, PickerListsTheSamplePhotosAndPlaysTheOneTapped) {
    restore("first", 1);
    open("first", 1);
    const auto paths = PhotoWindow::photoPaths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths.front().rfind("gfx/cheatphoto/", 0), 0u);
    // The picker needs the host of a scene; the gallery's canvas serves.
    WindowHost<GalleryUI::WindowState> host;
    auto window = host.open(std::make_shared<PhotoWindow>(), GalleryUI::WindowState::Settings);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ItemCount(), paths.size());
    GameObject* content = window->CurrentPanel()->find("scroll/viewport/content");
    ASSERT_NE(content, nullptr);
    content->transform().child(1)->gameObject().getComponent<engine::Button>()->press();
    ASSERT_NE(GameScript::CustomTexture, nullptr);
    step(2);
    EXPECT_TRUE(loaded("main3d"));
}
