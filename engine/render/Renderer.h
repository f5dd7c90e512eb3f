// The renderer: draws every camera, then the interface, through one render device. Per camera
// it collects the visible renderers (active, on the camera's layers, inside its view), sorts
// them by render queue, sorting layer and sorting order, then opaque front to back and
// transparent back to front, and merges neighbours that draw alike (same shader, material
// content and texture) into one draw call. A board of 1,008 tiles costs two draw calls.
//
// The platform makes a GL context current and calls initGL(); until then (and in headless
// runs) the null device stands in, counting the same work. Each frame the platform asks
// Engine::needsRedraw(), which includes frameChanged() here, and calls renderFrame() only
// when something changed.
#pragma once

#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class BaseRenderer;
class Camera;
class Material;
class RenderTexture;
class UiDrawList;

class Renderer {
  public:
    static Renderer& instance();

    // Uses the GL context current on this thread. False (logged) keeps the null device.
    bool initGL();
    // The context is going away: back to the null device. GPU copies are made again on the
    // next initGL.
    void shutdownGL();
    bool hasGL() const;
    RenderDevice& device() { return *mDevice; }

    // Hooks the renderer into the frame: Engine::needsRedraw() consults frameChanged(), and a
    // render function draws at the screen's size (the platform may install its own, which
    // calls renderFrame in the same way). Called by registerRenderComponents().
    void install();

    // Draws every camera and the interface into the screen (or the screen target), the
    // drawable being width x height pixels. Screen coordinates stay those of engine::Screen;
    // a larger drawable (a high-density display) is scaled to.
    void renderFrame(int width, int height);
    // Whether a frame drawn now would differ from the last one drawn.
    bool frameChanged();
    // The next frameChanged() answers true (the window was exposed, the context replaced).
    void invalidate() { mForce = true; }

    // Gets the GPU side of a material a coming scene draws with ready ahead of that scene:
    // uploads its textures, builds its program and issues one empty draw with its state, so
    // software GL builds its code for that state now rather than in the scene's first frame.
    // Nothing reaches the screen (the draw covers no pixel) and the frame last drawn stays the
    // one the redraw check compares with. Does nothing without GL.
    void prepare(const Material& material);

    // Draws the "screen" into this texture instead (offscreen runs, tests); nullptr for the
    // real screen.
    void setScreenTarget(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& screenTarget() const { return mScreenTarget; }
    // RGBA rows top first of what was last drawn to the screen (or the screen target); empty
    // on the null device.
    std::vector<uint8_t> readScreenPixels(int width, int height);

    // The interface. Either hand over a list for the frame being built (copied; dropped after
    // the next renderFrame or when a later engine frame begins)...
    void submitUi(const UiDrawList& list);
    // ...or install a provider the renderer asks for the live lists at every frame check and
    // draw; the lists must stay alive until renderFrame returns. Lists draw after every
    // camera, lowest sortingOrder first, in screen pixels with the origin bottom-left.
    using UiProvider = std::function<void(std::vector<const UiDrawList*>& out)>;
    void setUiProvider(UiProvider provider) { mUiProvider = std::move(provider); }
    const UiProvider& uiProvider() const { return mUiProvider; }

    struct FrameStats {
        RenderDevice::Stats device; // draw calls, state changes, triangles, vertices
        int cameras = 0;
        int visible = 0; // renderers drawn, summed over cameras
        int culled = 0;  // outside a camera's view
        int batches = 0; // merged draw calls from renderers
        int uiBatches = 0;
    };
    const FrameStats& stats() const { return mStats; }
    long long framesDrawn() const { return mFramesDrawn; }

    // Registration, called by the components themselves; answers a creation-order number.
    uint64_t addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    const std::vector<Camera*>& cameras() const { return mCameras; }
    uint64_t addRenderer(BaseRenderer* renderer);
    void removeRenderer(BaseRenderer* renderer);
    const std::vector<BaseRenderer*>& renderers() const { return mRenderers; }

    // GPU objects whose owner went away; ignored when made by an earlier device.
    void releaseTexture(uint64_t generation, uint32_t handle);
    void releaseBuffer(uint64_t generation, uint32_t handle);
    void releaseTarget(uint64_t generation, uint32_t handle);

  private:
    Renderer();
    ~Renderer();

    struct Item;
    struct Command;
    // Collects what the frame shows and answers its hash; with `build`, also the draw
    // commands and the vertex stream.
    uint64_t collect(bool build, int width, int height);
    void collectCamera(Camera& camera, bool build, int width, int height, uint64_t& hash);
    void collectUi(bool build, int width, int height, uint64_t& hash);
    void gatherUiLists(std::vector<const UiDrawList*>& out);

    // Opaque interface rectangles (solid colour, full alpha) in screen pixels. What lies wholly
    // under one drawn later cannot change the picture, so it is left out of the frame's hash
    // (it is still drawn): an animation behind a full-screen window asks for no redraw.
    struct Cover {
        Rect rect;
        size_t list = 0; // index of the list it belongs to, in draw order
    };
    void findCovers();
    // Whether `r` lies wholly under a cover of a list drawn after list `afterList` (any list
    // when SIZE_MAX, as for the cameras, which all draw before the interface).
    bool covered(const Rect& r, size_t afterList) const;

    std::unique_ptr<RenderDevice> mDevice;
    bool mHasGL = false;
    std::shared_ptr<RenderTexture> mScreenTarget;
    std::vector<Camera*> mCameras;
    std::vector<BaseRenderer*> mRenderers;
    uint64_t mNextOrder = 0;

    std::vector<const UiDrawList*> mUiLists; // of the frame being collected
    std::vector<Cover> mCovers;
    std::vector<UiDrawList> mSubmitted;
    long long mSubmittedFrame = -1;
    UiProvider mUiProvider;

    // Frame building, kept between frames to reuse the storage.
    std::vector<Item> mItems;
    std::vector<uint32_t> mOrder;
    std::vector<Command> mCommands;
    std::vector<RenderDevice::Vertex> mStreamVertices;
    std::vector<uint32_t> mStreamIndices;
    uint32_t mStream = 0;
    uint64_t mStreamGeneration = 0;

    uint64_t mLastHash = 0;
    bool mHaveLastHash = false;
    bool mForce = true;
    long long mFramesDrawn = 0;
    FrameStats mStats;
};

} // namespace engine
