// The headless loop: it runs the frames it is told to, feeds scripted touches through the
// engine's frames, and keeps sound in game time; the screenshot writer flips GL's rows.
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <unistd.h>

using namespace engine;

TEST(HeadlessPlatform, RunsTheFramesWithScriptAndSound) {
    Engine::initialize();
    Input::reset();
    Platform::clearQuit();
    Input::setScript(InputScript::parse("2 down 270 480\n", "t"));
    AudioMixer& mixer = AudioMixer::instance();
    mixer.stopAll();
    const auto clip = AudioClip::fromSamples("beep", 22050, 1, std::vector<float>(2205, 0.5f));
    const auto voice = mixer.play(clip, 1.0f, false, 1);

    const long long before = Engine::frames();
    Platform::RunSettings settings;
    settings.frames = 4;
    settings.dt = 0.02f;
    EXPECT_EQ(HeadlessPlatform::run(settings), 0);
    EXPECT_EQ(Engine::frames() - before, 4);
    // The touch went down in the third frame and is held in the fourth.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 480.0f);
    // A 0.1 s sound still plays after 0.08 s of frames and is over after 0.12 s.
    EXPECT_TRUE(mixer.isPlaying(voice));
    settings.frames = 2;
    HeadlessPlatform::run(settings);
    EXPECT_FALSE(mixer.isPlaying(voice));

    // The game may end the run early.
    Platform::requestQuit();
    const long long atQuit = Engine::frames();
    settings.frames = 50;
    HeadlessPlatform::run(settings);
    EXPECT_EQ(Engine::frames(), atQuit);
    Platform::clearQuit();
    Input::reset();
    Engine::shutdown();
}

TEST(Screenshot, WritesTheTopRowFirst) {
    // GL reads bottom-up: the first row read is the bottom of the picture (red), the second
    // the top (blue).
    const std::vector<uint8_t> rgba = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 7, 0, 0, 255, 7};
    char path[] = "/tmp/fresco-shot-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(Screenshot::writePng(path, 2, 2, rgba));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path, &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(png[2], 255); // top-left is blue
    EXPECT_EQ(png[3], 255); // and opaque
    EXPECT_EQ(png[8], 255); // bottom-left is red
    stbi_image_free(png);
    std::remove(path);

    LogCapture log;
    EXPECT_FALSE(Screenshot::writePng("/tmp/x.png", 4, 4, rgba)); // too few pixels
    EXPECT_FALSE(Screenshot::capture("/tmp/x.png", 540, 960));    // no GL context
    // A device that takes nothing: the failed writes must not pass for a picture.
    EXPECT_FALSE(Screenshot::writePng("/dev/full", 2, 2, rgba));
    EXPECT_TRUE(log.contains("screenshot /dev/full: cannot be written")) << log.text();
    EXPECT_FALSE(log.contains("screenshot written"));
}

TEST(SdlPlatform, KeysMapAcrossTheirRanges) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_KP_PLUS, KeyCode::KeypadPlus},
        {SDLK_KP_MINUS, KeyCode::KeypadMinus},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_F13, KeyCode::None},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, key] : cases)
        EXPECT_EQ(SdlPlatform::keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}
