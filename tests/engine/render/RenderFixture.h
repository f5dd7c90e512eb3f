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

namespace rendertest {

class RenderTest : public testing::Test {
  protected:
    void SetUp() override {
        reset();
        engine::Engine::initialize();
        engine::Screen::setSize(540, 960);
    }
    void TearDown() override { reset(); }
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
    static engine::NullRenderDevice& nullDevice() {
        return static_cast<engine::NullRenderDevice&>(engine::Renderer::instance().device());
    }
    static const engine::Renderer::FrameStats& draw() {
        engine::Renderer::instance().renderFrame(engine::Screen::width(), engine::Screen::height());
        return engine::Renderer::instance().stats();
    }
    // A perspective camera at `position` looking down +z.
    static engine::Camera& makeCamera(engine::Vec3 position = {0, 0, -10}, bool ortho = false) {
        engine::GameObject* go = engine::GameObject::create("camera");
        go->transform().setPosition(position);
        auto& camera = go->addComponent<engine::Camera>();
        camera.setOrthographic(ortho);
        return camera;
    }
};

} // namespace rendertest
