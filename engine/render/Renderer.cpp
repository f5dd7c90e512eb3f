// Frame collection, sorting, batching and submission; the redraw check.
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// Turns cameras, renderers and interface lists into a command list plus one shared vertex stream,
// and reduces what can be seen to a single hash. frameChanged runs collect without building and
// compares the hash with that of the last drawn frame; renderFrame runs the same collect with
// building on, uploads the stream and replays the commands on the device. Both runs must mix the
// same values in the same order, or an unchanged scene would look changed. Things wholly hidden
// under opaque interface rectangles stay out of the hash but are still drawn when a frame is
// built.
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
// Limits how far a batch may grow by merging. A single item with more vertices than this still
// goes out whole, as a batch of its own.
constexpr size_t MAX_BATCH_VERTICES = 1u << 18;

// FNV-1a: each byte is xored in before the multiply, so byte order matters. Passing an earlier
// result as h chains calls into one hash.
inline uint64_t mixBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
// Hashes the raw bytes of v, so T must have no padding, whose bytes are not defined. A pointer is
// hashed by its address, not by what it points to.
template <class T> inline uint64_t mix(uint64_t h, const T& v) {
    return mixBytes(h, &v, sizeof v);
}
// Cheaper than bytewise mixing for the many per-item words.
inline uint64_t mixWord(uint64_t h, uint64_t w) {
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// A point p is on the inner side when dot(n, p) + d >= 0. With n of unit length, that sum is the
// distance to the plane.
struct Plane {
    Vec3 n;
    float d;
};

// Takes the planes straight from the rows of the view-projection matrix. A point is in view when
// -w <= x <= w, and x + w >= 0 is row 3 plus row 0, which gives the left plane. The others follow
// as right, bottom, top, near and far.
void frustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vec4 p) {
        float len = Vec3{p.x, p.y, p.z}.length();
        // A row without a usable direction becomes a plane that accepts everything: 0 + 1 is not
        // below -radius for a radius of 0 or more.
        if (len < 1e-20f)
            return Plane{{0, 0, 0}, 1.0f};
        return Plane{Vec3{p.x, p.y, p.z} / len, p.w / len};
    };
    auto add = [](Vec4 a, Vec4 b) { return Vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](Vec4 a, Vec4 b) { return Vec4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    out[0] = make(add(r3, r0));
    out[1] = make(sub(r3, r0));
    out[2] = make(add(r3, r1));
    out[3] = make(sub(r3, r1));
    out[4] = make(add(r3, r2));
    out[5] = make(sub(r3, r2));
}

// With radius 2, a centre 1.5 behind a plane is kept and one 2.5 behind is dropped. A sphere near
// a corner of the frustum may pass without being visible, which costs a draw but loses nothing. A
// NaN centre also passes, as its comparisons are false.
bool outside(const Plane planes[6], Vec3 c, float radius) {
    for (int i = 0; i < 6; ++i)
        if (Vec3::dot(planes[i].n, c) + planes[i].d < -radius)
            return true;
    return false;
}

// Shared by all interface batches. What differs between them, the texture, travels in the draw
// call's mainTexture, so the material itself can stay constant.
const Material& uiMaterial() {
    static const Material material("ui");
    return material;
}

// Adds only the version numbers, so new content in a texture the material already holds changes
// the hash. The caller mixes in the material's contentHash separately.
uint64_t materialTextureVersions(uint64_t h, const Material& m) {
    for (const Material::Value& v : m.values())
        if (v.texture)
            h = mixWord(h, v.texture->version());
    return h;
}

// Covers smaller than this share of the screen are not worth testing against.
constexpr float MIN_COVER_SHARE = 0.02f;
// covered() walks the covers for each item and list it tests, so this cap keeps the walk short.
constexpr size_t MAX_COVERS_PER_LIST = 4;

// Touching edges count as inside, so a rectangle is inside itself.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

// The screen rectangle (in the pixels of `viewport`) a world-space sphere can touch, clipped to
// the viewport; none when part of it lies behind the eye.
std::optional<Rect> screenBounds(const Mat4& viewProjection, const Rect& viewport, Vec3 c,
                                 float radius) {
    // The bounds start inverted, so the first corner replaces all four.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // The three low bits of the corner number choose the signs: corner 5 is binary 101, so +x, -y,
    // +z. The box encloses the sphere, so the rectangle can be too large but not too small, which
    // matters because an item is skipped only when all of its rectangle is covered.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{c.x + (corner & 1 ? radius : -radius), c.y + (corner & 2 ? radius : -radius),
                     c.z + (corner & 4 ? radius : -radius)};
        // The matrix is stored by columns. The z row is left out, since only x, y and w are needed
        // for a screen position.
        const float* m = viewProjection.m;
        const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        // Dividing by a w of zero or less would mirror the point or send it to infinity. Written
        // as a negation, the test also rejects NaN. The caller treats no result as not covered.
        if (!(cw > 1e-6f))
            return std::nullopt;
        // Maps -1..1 to the viewport: with x 0 and width 800, cx / cw of 0 gives 400.
        const float sx = viewport.x + (cx / cw * 0.5f + 0.5f) * viewport.width;
        const float sy = viewport.y + (cy / cw * 0.5f + 0.5f) * viewport.height;
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return std::nullopt;
    // Parts beyond the viewport are not drawn, so they need no cover over them.
    return RectMask2D::intersect({x0, y0, x1 - x0, y1 - y0}, viewport);
}

// The solid rectangle two triangles of a batch make, when they make one: four corners of an
// axis-aligned rectangle split along a diagonal, every corner at full alpha.
std::optional<Rect> solidQuad(const UiDrawList& list, const uint32_t* tri) {
    const auto& vertices = list.vertices();
    // The index is checked before the vertex is read, so a damaged list is rejected here. One
    // corner below full alpha is enough to let things show through.
    for (int k = 0; k < 6; ++k)
        if (tri[k] >= vertices.size() || vertices[tri[k]].color.a < 1.0f)
            return std::nullopt;
    // Indices 0,1,2 and 2,3,0 share 0 and 2, the usual quad. Six separate vertices share none and
    // are not recognised, even if their positions match. The check on sharedCount keeps writes
    // within the array when indices repeat.
    uint32_t shared[3];
    int sharedCount = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (tri[a] == tri[b] && sharedCount < 3)
                shared[sharedCount++] = tri[a];
    if (sharedCount != 2)
        return std::nullopt;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int k = 0; k < 6; ++k) {
        const Vec2 p = vertices[tri[k]].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Rejects quads without area, and NaN bounds too because the comparisons are negated.
    if (!(x1 > x0) || !(y1 > y0))
        return std::nullopt;
    // Exact float comparison works here because x0 to y1 are copies of these same positions, not
    // computed values.
    auto atCorner = [&](Vec2 p) { return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1); };
    for (int k = 0; k < 6; ++k)
        if (!atCorner(vertices[tri[k]].position))
            return std::nullopt;
    // The shared edge must be a diagonal, and the two far corners the other two.
    const Vec2 s0 = vertices[shared[0]].position, s1 = vertices[shared[1]].position;
    // Equal x or equal y would make the shared edge a side of the rectangle, and the two triangles
    // could not fill it.
    if (s0.x == s1.x || s0.y == s1.y)
        return std::nullopt;
    Vec2 far[2];
    int farCount = 0;
    for (int k = 0; k < 6; ++k)
        if (tri[k] != shared[0] && tri[k] != shared[1] && farCount < 2)
            far[farCount++] = vertices[tri[k]].position;
    // If the far corners were equal, both triangles would lie on the same half and leave the other
    // half open.
    if (farCount != 2 || far[0] == far[1] || far[0] == s0 || far[0] == s1 || far[1] == s0 ||
        far[1] == s1)
        return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Rounds the edges and not the size, so neighbouring rectangles meet without a gap. For x 0.4 and
// width 10.3 the edges become 0 and 11, a width of 11, where rounding the size would give 10.
// Negative sizes end as 0.
RenderDevice::IntRect toPixels(Rect r) {
    int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x, y, std::max(x1 - x, 0), std::max(y1 - y, 0)};
}

} // namespace

// One renderer that passed culling for the camera being collected. The sort keys are copied in, so
// the comparator reads plain fields. The pointers are borrowed and must outlive the frame's
// commands.
struct Renderer::Item {
    BaseRenderer* renderer = nullptr;
    BaseRenderer::Geometry geometry;
    const Material* material = nullptr;
    uint64_t materialHash = 0;
    int queue = 0;
    int layer = 0;
    int order = 0;
    float depth = 0;
    uint64_t sequence = 0;
    bool transparent = false;
};

// Either the start of a pass or one draw. A draw belongs to the closest pass before it in the
// list, so the order of the list must be kept.
struct Renderer::Command {
    bool pass = false;
    RenderDevice::Pass passInfo;
    RenderDevice::DrawCall call;
    // Such a call keeps buffer 0 until renderFrame fills in the stream's handle.
    bool stream = false; // the call draws from the frame's vertex stream
};

Renderer& Renderer::instance() {
    // Never destroyed: components and textures may go after static destruction began.
    static Renderer* renderer = new Renderer();
    return *renderer;
}

// Starting with the null device means mDevice is set from the beginning, so the other methods use
// it without a check.
Renderer::Renderer() : mDevice(std::make_unique<NullRenderDevice>()) {}
// Defined here because Item and Command are incomplete types in the header, and the vectors
// holding them need the full types to be destroyed.
Renderer::~Renderer() = default;

bool Renderer::initGL() {
    auto device = std::make_unique<GLRenderDevice>();
    // On failure the current device stays in place and keeps working.
    if (!device->valid()) {
        Log::warning("renderer: no usable GL context; drawing nothing");
        return false;
    }
    Log::info(logLine("renderer: ", device->description()));
    device->setScreenTarget(mScreenTarget.get());
    mDevice = std::move(device);
    mHasGL = true;
    // The old stream handle belonged to the replaced device. Zero makes renderFrame create a new
    // buffer on this one.
    mStream = 0;
    mForce = true;
    return true;
}

// The new null device has a generation of its own, so objects that still hold GL handles can be
// destroyed later and the release methods will ignore them.
void Renderer::shutdownGL() {
    mDevice = std::make_unique<NullRenderDevice>();
    mDevice->setScreenTarget(mScreenTarget.get());
    mHasGL = false;
    mStream = 0;
    mForce = true;
}

bool Renderer::hasGL() const {
    return mHasGL;
}

// Hooks in through two callbacks. The screen size is read on each call, so a resize takes effect
// with the next frame drawn.
void Renderer::install() {
    Engine::setRedrawCheck([] { return Renderer::instance().frameChanged(); });
    Engine::setRenderFunction([] {
        if (Engine::needsRedraw())
            Renderer::instance().renderFrame(Screen::width(), Screen::height());
    });
}

// Sends one draw with the material through the device, so that what the device makes on demand for
// it is made now and not in the middle of a visible frame. It opens and ends a device frame of its
// own, so it must be called between frames and not from within renderFrame.
void Renderer::prepare(const Material& material) {
    if (!mHasGL)
        return;
    RenderDevice& device = *mDevice;
    // One triangle of three equal corners: it runs the whole draw path and covers no pixel.
    const RenderDevice::Vertex corners[3]{};
    const uint32_t indices[3]{0, 1, 2};
    const uint32_t buffer = device.createBuffer();
    device.uploadBuffer(buffer, corners, 3, indices, 3, false);
    device.beginFrame();
    // The clear flags stay false, so what is on the screen is left as it was.
    RenderDevice::Pass pass;
    pass.viewport = {0, 0, std::max(Screen::width(), 1), std::max(Screen::height(), 1)};
    device.beginPass(pass);
    RenderDevice::DrawCall call;
    call.shader = &material.shader();
    call.material = &material;
    call.buffer = buffer;
    call.indexCount = 3;
    device.draw(call);
    device.endFrame();
    device.destroyBuffer(buffer);
}

void Renderer::setScreenTarget(std::shared_ptr<RenderTexture> target) {
    // The member owns the target while the device holds a bare pointer, so the two must change
    // together.
    mScreenTarget = std::move(target);
    mDevice->setScreenTarget(mScreenTarget.get());
    mForce = true;
}

// With a screen target set, width and height are ignored and the result has the target's own size.
// Otherwise an empty vector means a bad size or a failed read.
std::vector<uint8_t> Renderer::readScreenPixels(int width, int height) {
    if (mScreenTarget)
        return mScreenTarget->readPixels();
    if (width <= 0 || height <= 0)
        return {};
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    if (!mDevice->readPixels(0, 0, 0, width, height, bottomUp.data()))
        return {};
    std::vector<uint8_t> out(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return out;
}

// Stores a copy, so the caller may change or drop its list afterwards. The first submission in a
// new engine frame discards the lists of an earlier one.
void Renderer::submitUi(const UiDrawList& list) {
    long long frame = Engine::frames();
    if (frame != mSubmittedFrame) {
        mSubmitted.clear();
        mSubmittedFrame = frame;
    }
    mSubmitted.push_back(list);
}

// The pointers for submitted lists point into mSubmitted, so they hold only until that vector is
// changed by submitUi or cleared.
void Renderer::gatherUiLists(std::vector<const UiDrawList*>& out) {
    out.clear();
    if (mUiProvider)
        mUiProvider(out);
    // Lists submitted in an earlier frame are out of date and must not be shown again.
    if (mSubmittedFrame != Engine::frames())
        mSubmitted.clear();
    for (const UiDrawList& l : mSubmitted)
        out.push_back(&l);
    out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
    // The sort is stable: with equal sortingOrder, the provider's lists stay ahead of submitted
    // ones, each group in its own order.
    std::stable_sort(out.begin(), out.end(), [](const UiDrawList* a, const UiDrawList* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

// Collects opaque interface rectangles that can hide what lies below. It reads mUiLists, so
// gatherUiLists has to run first, and covered() then uses the result for cameras, items and lists.
void Renderer::findCovers() {
    mCovers.clear();
    // At 1920 by 1080 the limit is 41472 square pixels.
    const float minArea = MIN_COVER_SHARE * static_cast<float>(Screen::width()) *
                          static_cast<float>(Screen::height());
    const Texture* white = Texture::white().get();
    for (size_t li = 0; li < mUiLists.size(); ++li) {
        const UiDrawList& list = *mUiLists[li];
        const auto& indices = list.indices();
        const size_t first = mCovers.size();
        for (const UiDrawList::Batch& b : list.batches()) {
            // Another texture may have transparent texels, so vertex alpha alone would not prove
            // the quad opaque.
            if (b.texture && b.texture.get() != white)
                continue;
            // The sum is made in 64 bits so that it cannot wrap, then limited to the indices that
            // exist.
            const uint64_t end =
                std::min<uint64_t>(uint64_t(b.firstIndex) + b.indexCount, indices.size());
            // Looks at six indices at a time from the start of the batch. A quad that does not
            // start on such a step is missed, which only means a redraw that could have been
            // saved.
            for (uint64_t k = b.firstIndex; k + 6 <= end; k += 6) {
                std::optional<Rect> r = solidQuad(list, &indices[k]);
                if (!r)
                    continue;
                // Only the part within the clip rectangle is really painted.
                if (b.clipped)
                    r = RectMask2D::intersect(*r, b.clip);
                if (r->width * r->height >= minArea)
                    mCovers.push_back({*r, li});
            }
        }
        // The largest few of a list are enough: a window's backdrop and panel.
        if (mCovers.size() - first > MAX_COVERS_PER_LIST) {
            // Sorts only from this list's first cover on, so the covers of earlier lists are not
            // touched.
            std::partial_sort(
                mCovers.begin() + static_cast<std::ptrdiff_t>(first),
                mCovers.begin() + static_cast<std::ptrdiff_t>(first + MAX_COVERS_PER_LIST),
                mCovers.end(), [](const Cover& a, const Cover& b) {
                    return a.rect.width * a.rect.height > b.rect.width * b.rect.height;
                });
            mCovers.resize(first + MAX_COVERS_PER_LIST);
        }
    }
}

// One cover must contain the whole rectangle; two that hide it together do not count. SIZE_MAX is
// for things below the interface, where a cover from any list will do. Otherwise only later lists
// count: list 1 can be hidden by list 2 but not by itself or list 0.
bool Renderer::covered(const Rect& r, size_t afterList) const {
    for (const Cover& c : mCovers)
        if ((afterList == SIZE_MAX || c.list > afterList) && inside(r, c.rect))
            return true;
    return false;
}

// A camera already present is not added twice, but the counter shared with addRenderer still
// advances and a new number is returned.
uint64_t Renderer::addCamera(Camera* camera) {
    if (std::find(mCameras.begin(), mCameras.end(), camera) == mCameras.end())
        mCameras.push_back(camera);
    return ++mNextOrder;
}

void Renderer::removeCamera(Camera* camera) {
    mCameras.erase(std::remove(mCameras.begin(), mCameras.end(), camera), mCameras.end());
    mForce = true;
}

// There is no search for duplicates: a renderer added twice is collected twice, and removeRenderer
// takes out one entry. Callers must pair the two calls.
uint64_t Renderer::addRenderer(BaseRenderer* renderer) {
    mRenderers.push_back(renderer);
    return ++mNextOrder;
}

void Renderer::removeRenderer(BaseRenderer* renderer) {
    auto it = std::find(mRenderers.begin(), mRenderers.end(), renderer);
    if (it != mRenderers.end()) {
        // Order in this list does not matter (items are sorted), so removal is a swap.
        *it = mRenderers.back();
        mRenderers.pop_back();
    }
    // No forced redraw: the renderer is gone from the next frame's hash, which differs
    // exactly when it was seen.
}

// A handle means something only to the device that made it. After a switch the same number may
// name another texture, so an old generation is ignored.
void Renderer::releaseTexture(uint64_t generation, uint32_t handle) {
    if (generation == mDevice->generation()) {
        mDevice->forgetTexture(handle);
        mDevice->destroyTexture(handle);
    }
}

void Renderer::releaseBuffer(uint64_t generation, uint32_t handle) {
    if (generation == mDevice->generation())
        mDevice->destroyBuffer(handle);
}

void Renderer::releaseTarget(uint64_t generation, uint32_t handle) {
    if (generation == mDevice->generation())
        mDevice->destroyTarget(handle);
}

bool Renderer::frameChanged() {
    if (mForce || !mHaveLastHash)
        return true;
    // The check must not disturb the numbers of the frame last drawn.
    FrameStats drawn = mStats;
    // Without building, collect leaves the commands and the stream alone, but it does refill the
    // interface lists and covers.
    bool changed = collect(false, Screen::width(), Screen::height()) != mLastHash;
    mStats = drawn;
    return changed;
}

// Mixes what this camera shows into the hash and, when building, appends its pass followed by its
// draws. The covered tests affect only the hash: a moving object behind an opaque panel causes no
// redraw, yet it is drawn whenever a frame is built.
void Renderer::collectCamera(Camera& camera, bool build, int width, int height, uint64_t& hash) {
    const bool toScreen = !camera.targetTexture();
    Rect pixels = camera.pixelRect();
    if (toScreen) {
        // Camera maths runs in Screen pixels; the drawable may be denser.
        float sx = float(width) / float(Screen::width()),
              sy = float(height) / float(Screen::height());
        // With 800 screen pixels across a drawable of 1600, sx is 2 and an x of 100 becomes 200.
        // Cameras with a target texture skip this, as their rectangle is already in the target's
        // pixels.
        pixels = {pixels.x * sx, pixels.y * sy, pixels.width * sx, pixels.height * sy};
    }
    RenderDevice::Pass pass;
    pass.target = camera.targetTexture().get();
    pass.viewport = toPixels(pixels);
    // SolidColor clears colour and depth, Nothing clears neither, and any other value clears depth
    // alone.
    pass.clearColor = camera.clearFlags() == Camera::ClearFlags::SolidColor;
    pass.clearDepth = camera.clearFlags() != Camera::ClearFlags::Nothing;
    pass.background = camera.backgroundColor();
    pass.viewProjection = camera.viewProjectionMatrix();

    // Only screen cameras draw under the interface. Covers are tested in Screen pixels.
    const Rect screenRect = camera.pixelRect();
    const bool mayBeCovered = toScreen && !mCovers.empty();
    const bool cameraCovered = mayBeCovered && covered(screenRect, SIZE_MAX);
    if (!cameraCovered) {
        hash = mix(hash, pass.target);
        hash = mix(hash, pass.viewport);
        hash = mix(hash, pass.clearColor);
        hash = mix(hash, pass.clearDepth);
        hash = mix(hash, pass.background);
        hash = mixBytes(hash, pass.viewProjection.m, sizeof pass.viewProjection.m);
    }
    ++mStats.cameras;
    // A check under a window that hides the whole view has nothing of this camera to hash.
    if (cameraCovered && !build)
        return;

    Plane planes[6];
    frustumPlanes(pass.viewProjection, planes);
    Vec3 eye = camera.transform().position();
    Vec3 forward = camera.transform().forward();
    uint32_t mask = camera.cullingMask();
    bool animated = false;

    mItems.clear();
    for (BaseRenderer* r : mRenderers) {
        if (!r->isActiveAndEnabled())
            continue;
        int layer = r->gameObject().layer();
        // The range test comes before the shift, because shifting a 32-bit value by a negative
        // amount or by more than 31 is undefined.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u))
            continue;
        Item item;
        if (!r->geometry(item.geometry))
            continue;
        if (outside(planes, item.geometry.center, item.geometry.radius)) {
            ++mStats.culled;
            continue;
        }
        const Material& m = r->material();
        item.renderer = r;
        item.material = &m;
        item.materialHash = m.contentHash();
        item.queue = m.renderQueue();
        item.transparent = m.transparent();
        item.layer = r->sortingLayer();
        item.order = r->sortingOrder();
        // Distance along the view direction, not from the eye, so objects side by side on a plane
        // facing the camera get equal depth.
        item.depth = Vec3::dot(item.geometry.center - eye, forward);
        // A broken position must not break the sort's ordering.
        if (!std::isfinite(item.depth))
            item.depth = 0.0f;
        item.sequence = r->order();
        // Stored before the covered tests below, so hidden items are still drawn.
        if (build)
            mItems.push_back(item);
        ++mStats.visible;
        if (cameraCovered)
            continue;
        if (mayBeCovered) {
            const std::optional<Rect> bounds = screenBounds(
                pass.viewProjection, screenRect, item.geometry.center, item.geometry.radius);
            // Without bounds the item counts as visible and goes into the hash.
            if (bounds && covered(*bounds, SIZE_MAX))
                continue;
        }
        // Only items that reach this point count, so an animated shader hidden under a cover does
        // not keep the screen redrawing.
        animated = animated || m.shader().animated();

        hash = mixWord(hash, reinterpret_cast<uintptr_t>(r));
        hash = mixWord(hash, item.geometry.stamp);
        hash = mixWord(hash, item.materialHash);
        hash = materialTextureVersions(hash, m);
        // The address notices a swapped texture, the version new content in the same one.
        if (const Texture* t = item.geometry.mainTexture) {
            hash = mixWord(hash, reinterpret_cast<uintptr_t>(t));
            hash = mixWord(hash, t->version());
        }
        // Layer goes in the upper 32 bits, order in the lower. Going through uint32_t first stops
        // a negative order from spreading its sign over the layer: layer 1 with order -1 gives
        // 0x00000001ffffffff.
        hash = mixWord(hash, static_cast<uint64_t>(static_cast<uint32_t>(item.layer)) << 32 |
                                 static_cast<uint32_t>(item.order));
    }
    // With time in the hash, the frame counts as changed whenever the time has moved.
    if (animated)
        hash = mix(hash, Time::time());
    if (!build)
        return;

    // Items are large; sort their positions and walk them in that order.
    mOrder.resize(mItems.size());
    for (size_t k = 0; k < mOrder.size(); ++k)
        mOrder[k] = static_cast<uint32_t>(k);
    std::sort(mOrder.begin(), mOrder.end(), [this](uint32_t ia, uint32_t ib) {
        const Item& a = mItems[ia];
        const Item& b = mItems[ib];
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        // Transparent items blend over what is already there, so the far ones go first: depth 10
        // before depth 3. This ranks above material, even though it can split batches.
        if (a.transparent) {
            if (a.depth != b.depth)
                return a.depth > b.depth;
        }
        // Brings equal materials and textures together, since the loop below merges only
        // neighbours.
        if (a.materialHash != b.materialHash)
            return a.materialHash < b.materialHash;
        if (a.geometry.mainTexture != b.geometry.mainTexture)
            return a.geometry.mainTexture < b.geometry.mainTexture;
        // Opaque items go near to far within a material, so the depth test can reject hidden
        // pixels early.
        if (!a.transparent && a.depth != b.depth)
            return a.depth < b.depth;
        // std::sort is not stable, so this last key keeps ties in the same order from frame to
        // frame.
        return a.sequence < b.sequence;
    });
    auto at = [this](size_t k) -> const Item& { return mItems[mOrder[k]]; };

    Command passCommand;
    passCommand.pass = true;
    passCommand.passInfo = pass;
    // Added even when no item is visible, because the pass also carries the camera's clear.
    mCommands.push_back(passCommand);

    // The hash is a quick filter; sameContent then rules out two different materials that happen
    // to share a hash.
    auto drawsLike = [](const Item& a, const Item& b) {
        return a.material->shaderName() == b.material->shaderName() &&
               a.geometry.mainTexture == b.geometry.mainTexture &&
               a.materialHash == b.materialHash && a.material->sameContent(*b.material);
    };

    size_t i = 0;
    while (i < mItems.size()) {
        const Item& first = at(i);
        Command command;
        command.call.shader = &first.material->shader();
        command.call.material = first.material;
        command.call.mainTexture = first.geometry.mainTexture;
        // A mesh is drawn from its own buffer with its own model matrix, so it is not merged with
        // others.
        if (first.geometry.mesh) {
            command.call.buffer = mDevice->bufferHandle(*first.geometry.mesh);
            command.call.firstIndex = 0;
            command.call.indexCount =
                static_cast<uint32_t>(first.geometry.mesh->checkedIndices().size());
            command.call.model = first.geometry.model;
            mCommands.push_back(command);
            ++mStats.batches;
            ++i;
            continue;
        }
        // Everything else is copied into the shared stream. A merged batch has a single model
        // matrix, so the vertices of its items must already be in one common space.
        command.stream = true;
        command.call.firstIndex = static_cast<uint32_t>(mStreamIndices.size());
        size_t batchVertices = 0;
        size_t j = i;
        while (j < mItems.size()) {
            const Item& item = at(j);
            // The tests with j > i let the first item in unconditionally, so each batch takes at
            // least one item and the outer loop moves on.
            if (item.geometry.mesh || (j > i && !drawsLike(first, item)))
                break;
            size_t n = item.geometry.vertices->size();
            // Two items of 200000 vertices become two batches, since 400000 is over the limit of
            // 262144.
            if (j > i && batchVertices + n > MAX_BATCH_VERTICES)
                break;
            size_t base = mStreamVertices.size();
            mStreamVertices.resize(base + n);
            std::memcpy(&mStreamVertices[base], item.geometry.vertices->data(),
                        n * sizeof(RenderDevice::Vertex));
            const std::vector<uint32_t>& source = *item.geometry.indices;
            size_t indexBase = mStreamIndices.size();
            mStreamIndices.resize(indexBase + source.size());
            uint32_t* out = &mStreamIndices[indexBase];
            // The source indices count from the item's own first vertex. With base 100, index 2
            // becomes 102 in the stream.
            for (size_t k = 0; k < source.size(); ++k)
                out[k] = static_cast<uint32_t>(base) + source[k];
            batchVertices += n;
            ++j;
        }
        command.call.indexCount =
            static_cast<uint32_t>(mStreamIndices.size()) - command.call.firstIndex;
        mCommands.push_back(command);
        ++mStats.batches;
        i = j;
    }
}

// Hashes the interface lists and, when building, appends one pass with a draw for each batch that
// has something to show. Batches are not merged, so they paint in list order.
void Renderer::collectUi(bool build, int width, int height, uint64_t& hash) {
    const std::vector<const UiDrawList*>& lists = mUiLists;
    if (lists.empty())
        return;
    float screenW = float(Screen::width()), screenH = float(Screen::height());
    for (size_t li = 0; li < lists.size(); ++li) {
        const UiDrawList* l = lists[li];
        // li must index the same vector that findCovers numbered its covers by. An empty list is
        // hashed without asking for its bounds.
        if (!mCovers.empty() && !l->empty() && covered(l->bounds(), li))
            continue;
        hash = mixWord(hash, l->hash());
    }
    if (!build)
        return;
    // The clear flags stay false, so the interface is drawn over the cameras' pictures.
    RenderDevice::Pass pass;
    pass.viewport = {0, 0, width, height};
    // The projection takes Screen pixels while the viewport is in drawable pixels, so vertices
    // need no scaling. Scissor rectangles bypass the projection and do need sx and sy.
    pass.viewProjection = Mat4::orthographic(0, screenW, 0, screenH, -1, 1);
    Command passCommand;
    passCommand.pass = true;
    passCommand.passInfo = pass;
    mCommands.push_back(passCommand);
    float sx = float(width) / screenW, sy = float(height) / screenH;
    for (const UiDrawList* l : lists) {
        // Taken once per list: all of its vertices are copied before its batches, which then refer
        // to them from this base.
        uint32_t base = static_cast<uint32_t>(mStreamVertices.size());
        for (const UiDrawList::Vertex& v : l->vertices()) {
            RenderDevice::Vertex out;
            out.px = v.position.x;
            out.py = v.position.y;
            out.u = v.uv.x;
            out.v = v.uv.y;
            out.color = RenderDevice::packColor(v.color);
            mStreamVertices.push_back(out);
        }
        const auto& indices = l->indices();
        size_t vertexCount = l->vertices().size();
        for (const UiDrawList::Batch& b : l->batches()) {
            if (b.indexCount == 0)
                continue;
            Command command;
            command.stream = true;
            command.call.shader = &uiMaterial().shader();
            command.call.material = &uiMaterial();
            command.call.mainTexture = b.texture ? b.texture.get() : Texture::white().get();
            command.call.firstIndex = static_cast<uint32_t>(mStreamIndices.size());
            uint64_t end = uint64_t(b.firstIndex) + b.indexCount;
            // Indices beyond the list's vertices are dropped, as they would otherwise reach into
            // the vertices of another list. If 8 are left, 8 / 3 * 3 keeps 6.
            for (uint64_t k = b.firstIndex; k < end && k < indices.size(); ++k)
                if (indices[k] < vertexCount)
                    mStreamIndices.push_back(base + indices[k]);
            // Whole triangles only, whatever a damaged list held.
            mStreamIndices.resize(command.call.firstIndex +
                                  (mStreamIndices.size() - command.call.firstIndex) / 3 * 3);
            command.call.indexCount =
                static_cast<uint32_t>(mStreamIndices.size()) - command.call.firstIndex;
            if (b.clipped) {
                command.call.scissor = true;
                command.call.scissorRect =
                    toPixels({b.clip.x * sx, b.clip.y * sy, b.clip.width * sx, b.clip.height * sy});
            }
            // A batch left without a whole triangle gets no command and is not counted.
            if (command.call.indexCount > 0) {
                mCommands.push_back(command);
                ++mStats.uiBatches;
            }
        }
    }
}

// Walks the whole scene once for either the check or a real frame. The order is fixed: interface
// lists, then the covers found in them, then the cameras that test against those covers, and the
// interface last so that it lies on top.
uint64_t Renderer::collect(bool build, int width, int height) {
    // A minimised window may report size 0. At least 1 keeps viewports and scale factors from
    // becoming zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    mStats = {};
    if (build) {
        mCommands.clear();
        mStreamVertices.clear();
        mStreamIndices.clear();
    }
    uint64_t hash = FNV_OFFSET;
    // A new device, size or screen target makes the earlier picture invalid even if the scene is
    // the same.
    hash = mix(hash, mDevice->generation());
    hash = mix(hash, Screen::width());
    hash = mix(hash, Screen::height());
    hash = mix(hash, mScreenTarget.get());
    gatherUiLists(mUiLists);
    findCovers();

    // Cameras drawing into textures go first, so screen cameras can show their pictures.
    std::vector<Camera*> cameras = Camera::allCameras();
    // Being stable, the partition keeps the cameras of each group in the order allCameras gave
    // them.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](const Camera* c) { return static_cast<bool>(c->targetTexture()); });
    bool screenCleared = false;
    for (Camera* camera : cameras) {
        if (!camera->targetTexture() && !screenCleared) {
            screenCleared = true;
            // A first screen camera with SolidColor clears the colour itself, so no extra pass is
            // needed.
            if (camera->clearFlags() != Camera::ClearFlags::SolidColor && build) {
                // Nothing else would clear what the last frame left on the screen.
                Command clear;
                clear.pass = true;
                clear.passInfo.viewport = {0, 0, width, height};
                clear.passInfo.clearColor = true;
                clear.passInfo.clearDepth = true;
                mCommands.push_back(clear);
            }
        }
        collectCamera(*camera, build, width, height, hash);
    }
    // Without a screen camera the interface would otherwise be drawn over the previous frame.
    if (!screenCleared && build) {
        Command clear;
        clear.pass = true;
        clear.passInfo.viewport = {0, 0, width, height};
        clear.passInfo.clearColor = true;
        clear.passInfo.clearDepth = true;
        mCommands.push_back(clear);
    }
    collectUi(build, width, height, hash);
    return hash;
}

// Draws one frame in three steps: collect fills the commands and the stream, the stream is
// uploaded once, and the commands are replayed in order.
void Renderer::renderFrame(int width, int height) {
    RenderDevice& device = *mDevice;
    device.beginFrame();
    device.setTime(Time::time());
    // Runs after beginFrame because collecting may already use the device, through bufferHandle.
    uint64_t hash = collect(true, width, height);
    FrameStats collected = mStats;

    if (!mStreamIndices.empty()) {
        // The buffer is made when first needed and again after a device change, then reused from
        // frame to frame.
        if (!mStream || mStreamGeneration != device.generation()) {
            mStream = device.createBuffer();
            mStreamGeneration = device.generation();
        }
        // The stream must be complete before this upload, since it replaces the whole content of
        // the buffer and the draws below read from it.
        device.uploadBuffer(mStream, mStreamVertices.data(), mStreamVertices.size(),
                            mStreamIndices.data(), mStreamIndices.size(), true);
    }
    for (Command& c : mCommands) {
        if (c.pass) {
            device.beginPass(c.passInfo);
            continue;
        }
        // Set only now, because the buffer may not have existed while the commands were collected.
        if (c.stream)
            c.call.buffer = mStream;
        device.draw(c.call);
    }
    device.endFrame();

    mStats = collected;
    mStats.device = device.stats();
    // From here frameChanged compares against this frame. Clearing mForce together with it ends
    // any forced redraw that was waiting.
    mLastHash = hash;
    mHaveLastHash = true;
    mForce = false;
    ++mFramesDrawn;
    // Handed-over interface lists belong to the frame they were drawn in.
    mSubmitted.clear();
}

} // namespace engine
