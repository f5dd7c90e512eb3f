// A clean engine for renderer tests: components registered, a 540x960 screen, the null device
// (counting draw calls), and no scenes, cached resources or screen target left behind.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rendertest {

// 2x2 RGBA PNG: top row red, green; bottom row blue, half-transparent white.
inline const uint8_t PNG_2X2[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x05, 0xc1, 0x01, 0x0d, 0x00, 0x00, 0x08, 0xc0, 0x20, 0xdc, 0x2c, 0x6e, 0xf2,
    0x0b, 0x22, 0x69, 0x47, 0xe2, 0x1e, 0x3f, 0x80, 0x06, 0x81, 0x35, 0xb4, 0x56, 0x15,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The size is passed explicitly because image data contains zero bytes. Built from the pointer
// alone, the string for `PNG_2X2` would end after its first 8 bytes.
inline std::string asText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

class RenderTest : public testing::Test {
  protected:
    // `reset` comes first so that a test does not depend on what ran before it. The screen size is
    // set last, since `reset` would undo it.
    void SetUp() override {
        reset();
        engine::Engine::initialize();
        engine::Screen::setSize(540, 960);
    }
    void TearDown() override { reset(); }
    // Runs before and after each test, the first time with no engine started, so every call here
    // must cope with having nothing to undo. The caches are cleared because tests reuse paths:
    // `mat/wall` has different content in two of them, and a cached parse would answer for the
    // wrong one.
    static void reset() {
        engine::Engine::shutdown();
        engine::Renderer::instance().shutdownGL();
        engine::Renderer::instance().setScreenTarget(nullptr);
        engine::Resources::clearMemory();
        engine::Template::clearCache();
        engine::Material::clearCache();
        engine::Sprite::clearCache();
        engine::Texture::clearCache();
        engine::Screen::reset();
    }
    // The cast is unchecked, so this is valid only while the renderer's device is the null one.
    static engine::NullRenderDevice& nullDevice() {
        return static_cast<engine::NullRenderDevice&>(engine::Renderer::instance().device());
    }
    // Returns a reference to the renderer's own statistics. Copy the numbers before drawing again
    // if two frames are to be compared.
    static const engine::Renderer::FrameStats& draw() {
        engine::Renderer::instance().renderFrame(engine::Screen::width(), engine::Screen::height());
        return engine::Renderer::instance().stats();
    }
    // A perspective camera at `position` looking down +z.
    static engine::Camera& makeCamera(engine::Vec3 position = {0, 0, -10}, bool ortho = false) {
        // The default position puts the origin ten units ahead of the camera. The returned
        // reference is valid only as long as this object lives.
        engine::GameObject* go = engine::GameObject::create("camera");
        go->transform().setPosition(position);
        auto& camera = go->addComponent<engine::Camera>();
        camera.setOrthographic(ortho);
        return camera;
    }
};

} // namespace rendertest
