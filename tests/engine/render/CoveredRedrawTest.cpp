// What an opaque window over the game does to the redraw check: whatever moves wholly under
// a solid interface rectangle cannot change the picture and asks for no frame, while anything
// that shows past its edge, or through a translucent one, still does.
#include "RenderFixture.h"

#include "engine/core/Engine.h"
#include "engine/platform/FrameRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <optional>

using namespace engine;
using rendertest::RenderTest;

namespace {

MeshRenderer& smallQuad(Vec3 position) {
    GameObject* go = GameObject::create("quad");
    go->transform().setPosition(position);
    auto& r = go->addComponent<MeshRenderer>();
    r.setMesh(Mesh::quad(0.2f, 0.2f));
    r.setMaterial(Material("unlit/texture"));
    return r;
}

UiDrawList panel(Rect r, Color color, std::shared_ptr<Texture> texture = nullptr) {
    UiMesh mesh;
    if (texture)
        mesh.setTexture(texture);
    mesh.addQuad(r.min(), r.max(), Vec2{0, 0}, Vec2{1, 1}, color);
    UiDrawList list;
    list.sortingOrder = 100;
    list.append(mesh, Mat4::identity(), Color::white(), nullptr);
    return list;
}

class CoveredRedrawTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        mToolkit = Renderer::instance().uiProvider();
        Renderer::instance().setUiProvider([this](std::vector<const UiDrawList*>& out) {
            for (const UiDrawList& l : mLists)
                out.push_back(&l);
        });
    }
    void TearDown() override {
        Renderer::instance().setUiProvider(mToolkit);
        RenderTest::TearDown();
    }
    // Whether moving `what` a little needs a new frame.
    bool moveNeedsFrame(MeshRenderer& what) {
        Renderer& renderer = Renderer::instance();
        draw();
        EXPECT_FALSE(renderer.frameChanged());
        Transform& t = what.transform();
        t.setPosition(t.position() + Vec3{0.01f, 0, 0});
        return renderer.frameChanged();
    }
    std::vector<UiDrawList> mLists;
    Renderer::UiProvider mToolkit;
};

TEST_F(CoveredRedrawTest, MovingUnderASolidWindowNeedsNoFrame) {
    makeCamera({0, 0, -10});
    MeshRenderer& middle = smallQuad({0, 0, 0});
    MeshRenderer& corner = smallQuad({2.6f, 5.2f, 0}); // near the top right of the view
    // A solid panel over the middle of the screen, not its corners.
    mLists.push_back(panel({20, 50, 500, 860}, Color(0.9f, 0.9f, 0.9f, 1.0f)));

    EXPECT_FALSE(moveNeedsFrame(middle)) << "wholly under the panel";
    EXPECT_TRUE(moveNeedsFrame(corner)) << "past the panel's edge";

    // The covered quad is still drawn: the picture under the window stays whole.
    EXPECT_EQ(draw().visible, 2);

    // The window going away shows what moved meanwhile.
    draw();
    middle.transform().setPosition({0.3f, 0, 0});
    EXPECT_FALSE(Renderer::instance().frameChanged());
    mLists.clear();
    EXPECT_TRUE(Renderer::instance().frameChanged());
}

TEST_F(CoveredRedrawTest, OnlySolidRectanglesCover) {
    struct Case {
        const char* what;
        Color color;
        bool textured;
        bool covers;
    };
    const Case cases[] = {
        {"solid colour", Color(0.2f, 0.3f, 0.4f, 1.0f), false, true},
        {"almost opaque shade", Color(0.06f, 0.07f, 0.1f, 0.98f), false, false},
        {"textured (its pixels may be clear)", Color::white(), true, false},
    };
    for (const Case& c : cases) {
        Engine::shutdown();
        Engine::initialize();
        makeCamera({0, 0, -10});
        MeshRenderer& quad = smallQuad({0, 0, 0});
        mLists.clear();
        mLists.push_back(
            panel({0, 0, 540, 960}, c.color,
                  c.textured ? Texture::fromPixels(1, 1, {255, 255, 255, 0}) : nullptr));
        EXPECT_EQ(moveNeedsFrame(quad), !c.covers) << c.what;
    }
}

TEST_F(CoveredRedrawTest, AWindowCoversTheListsBelowItNotAbove) {
    makeCamera({0, 0, -10});
    // A HUD counter that changes, under the window, and a toast above the window.
    mLists.push_back(panel({100, 400, 50, 20}, Color(1, 0, 0, 1)));
    mLists.back().sortingOrder = 10;
    mLists.push_back(panel({0, 0, 540, 960}, Color(0, 0, 0, 1)));
    mLists.back().sortingOrder = 50;
    Renderer& renderer = Renderer::instance();
    draw();
    mLists[0] = panel({100, 400, 60, 20}, Color(1, 0, 0, 1));
    mLists[0].sortingOrder = 10;
    EXPECT_FALSE(renderer.frameChanged()) << "the HUD list lies under the window";
    mLists.push_back(panel({100, 400, 60, 20}, Color(1, 1, 0, 1)));
    mLists.back().sortingOrder = 90;
    EXPECT_TRUE(renderer.frameChanged()) << "a list drawn above the window shows";
}

// A HUD piece as a canvas lays it out: what lies past the screen's edge, or outside the
// piece's clip, draws nothing, so only the rest has to lie under a window.
TEST_F(CoveredRedrawTest, WhatAWindowHidesCountsWithinTheScreenAndTheClip) {
    struct Case {
        const char* what;
        Rect piece;
        std::optional<Rect> clip;
        bool needsFrame;
    };
    const Rect screen{0, 0, 540, 960};
    const Rect window{20, 50, 500, 860};
    const Case cases[] = {
        {"a bar sliding in above the top edge, under a full-screen window",
         {0, 940, 540, 60},
         std::nullopt,
         false},
        {"a scrolled row clipped by its mask inside the window",
         {0, 400, 540, 40},
         Rect{40, 300, 460, 300},
         false},
        {"the same row unclipped, past the window's sides", {0, 400, 540, 40}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::shutdown();
        Engine::initialize();
        makeCamera({0, 0, -10});
        const bool fullScreen = c.piece.y > 900;
        const auto hud = [&](float shift) {
            UiMesh mesh;
            mesh.addQuad(c.piece.min() + Vec2{shift, shift}, c.piece.max() + Vec2{shift, shift},
                         Vec2{0, 0}, Vec2{1, 1}, Color(1, 0, 0, 1));
            UiDrawList list;
            list.setView(screen);
            list.sortingOrder = 10;
            list.append(mesh, Mat4::identity(), Color::white(), c.clip ? &*c.clip : nullptr);
            return list;
        };
        mLists.clear();
        mLists.push_back(hud(0));
        mLists.push_back(panel(fullScreen ? screen : window, Color(0.1f, 0.1f, 0.1f, 1)));
        draw();
        mLists[0] = hud(1);
        EXPECT_EQ(Renderer::instance().frameChanged(), c.needsFrame);
    }
}

TEST_F(CoveredRedrawTest, SettingATransformToWhatItHoldsChangesNothing) {
    makeCamera({0, 0, -10});
    MeshRenderer& quad = smallQuad({0.5f, 0, 0});
    draw();
    Transform& t = quad.transform();
    t.setLocalPosition(t.localPosition());
    t.setLocalRotation(t.localRotation());
    t.setLocalScale(t.localScale());
    EXPECT_FALSE(Renderer::instance().frameChanged());
}

TEST_F(CoveredRedrawTest, TheFrameLoopCountsFramesDrawnPerScene) {
    makeCamera({0, 0, -10});
    MeshRenderer& quad = smallQuad({0, 0, 0});
    FrameRenderer::install();
    for (int i = 0; i < 10; ++i) {
        if (i % 3 == 0)
            quad.transform().setPosition({0.01f * static_cast<float>(i), 0, 0});
        Engine::step(1.0f / 60.0f);
    }
    ASSERT_EQ(FrameRenderer::sceneFrames().size(), 1u);
    EXPECT_EQ(FrameRenderer::sceneFrames()[0].frames, 10);
    // The first frame, then the frames after the moves at 3, 6 and 9 (the move at 0 falls into
    // the first frame).
    EXPECT_EQ(FrameRenderer::sceneFrames()[0].drawn, 4);
    FrameRenderer::uninstall();
    EXPECT_TRUE(FrameRenderer::sceneFrames().empty());
}

} // namespace
