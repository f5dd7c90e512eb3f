// Screen fitting, draw order and hit testing of interface trees.
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps a list of live canvases, scales each root to the screen, and runs one shared tree
// traversal for both drawing and hit testing. Canvases enter the list when created or enabled and
// leave it when destroyed, so drawingCanvases() filters and sorts it on each call. Each late
// update refits and lays out the canvases that draw on their own. build() and raycast() both start
// walk(), each with its own output, so drawing and touch share the same sibling order, clipping
// and nesting rules.
std::vector<Canvas*>& registered() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

long long nextSerial() {
    static long long serial = 0;
    return ++serial;
}

} // namespace

// State of one traversal, passed by reference so that depth keeps counting across siblings.
// Exactly one of list and hits is set, and that choice selects drawing or hit testing. The mesh is
// a scratch buffer, cleared for each graphic.
struct Canvas::Walk {
    UiDrawList* list = nullptr;
    std::vector<Hit>* hits = nullptr;
    Vec2 point;
    UiMesh mesh;
    int depth = 0;
};

void Canvas::setSortingOrder(int order) {
    mSortingOrder = order;
    Engine::requestRedraw();
}

void Canvas::setOverrideSorting(bool enabled) {
    mOverrideSorting = enabled;
    Engine::requestRedraw();
}

void Canvas::setReferenceResolution(Vec2 resolution) {
    mReferenceResolution = resolution;
    fitToScreen();
}

void Canvas::setScreenMatchMode(ScreenMatchMode mode) {
    mScreenMatchMode = mode;
    fitToScreen();
}

// NaN or infinity becomes 0.5, an even blend; other values are clamped to 0..1.
void Canvas::setMatchWidthOrHeight(float match) {
    mMatch = std::isfinite(match) ? clamp01(match) : 0.5f;
    fitToScreen();
}

// A 1080x2400 screen against 540x960 gives ratios 2 and 2.5. Expand takes 2, so the canvas
// measures 540x1200 units and the whole reference fits; Shrink takes 2.5 and leaves 432x960,
// narrower than the reference.
float Canvas::computeScale(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    const auto usable = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!usable(screen.x) || !usable(screen.y) || !usable(reference.x) || !usable(reference.y))
        return 1.0f;
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (mode) {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    default: {
        // Blending in log space treats doubling and halving alike.
        const float m = std::isfinite(match) ? clamp01(match) : 0.5f;
        // With ratios 2 and 0.5 and m at 0.5, the logs 1 and -1 average to 0 and the scale is 1; a
        // plain average would give 1.25.
        return std::exp2(lerp(std::log2(sx), std::log2(sy), m));
    }
    }
}

// A nested canvas climbs to its root and returns that scale, ignoring its own reference
// resolution. The recursion is one step deep, because the canvas it calls is a root.
float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        for (const GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
            if (auto* c = o->getComponent<Canvas>(); c && c->isRootCanvas())
                return c->scaleFactor();
    }
    return computeScale({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                        mReferenceResolution, mScreenMatchMode, mMatch);
}

Rect Canvas::pixelRect() const {
    if (isRootCanvas())
        return {0.0f, 0.0f, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height())};
    const RectTransform* rt = gameObject().rectTransform();
    return rt ? RectMask2D::screenBounds(rt->localToWorldMatrix(), rt->rect()) : Rect{};
}

// Only enabled canvases above count, so disabling a parent canvas can turn a nested one into a
// root that fits itself to the screen.
bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (auto* c = o->getComponent<Canvas>(); c && c->enabled())
            return false;
    return true;
}

Canvas* Canvas::drawingCanvas() {
    for (GameObject* o = &gameObject(); o; o = o->parentObject())
        if (auto* c = o->getComponent<Canvas>();
            c && c->enabled() && (c->mOverrideSorting || c->isRootCanvas()))
            return c;
    // Reached when this canvas is disabled and no enabled one above draws on its own; callers get
    // a non-null result either way.
    return this;
}

void Canvas::fitToScreen() {
    if (!isRootCanvas())
        return;
    RectTransform* rt = gameObject().rectTransform();
    if (!rt)
        return;
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const float s = computeScale(screen, mReferenceResolution, mScreenMatchMode, mMatch);
    const Vec2 size = screen / s;
    // Each write is guarded by a comparison because this runs on every late update; a canvas that
    // already fits leaves its rect transform untouched.
    if (rt->anchorMin() != Vec2(0, 0))
        rt->setAnchorMin({0, 0});
    if (rt->anchorMax() != Vec2(0, 0))
        rt->setAnchorMax({0, 0});
    if (rt->pivot() != Vec2(0, 0))
        rt->setPivot({0, 0});
    if (rt->sizeDelta() != size)
        rt->setSizeDelta(size);
    if (rt->anchoredPosition() != Vec2(0, 0))
        rt->setAnchoredPosition({0, 0});
    if (rt->localScale() != Vec3(s, s, 1.0f))
        rt->setLocalScale({s, s, 1.0f});
    if (rt->localRotation() != Quat::identity())
        rt->setLocalRotation(Quat::identity());
}

void Canvas::refresh() {
    // Fitting comes first so that layout works from the new root size. For a nested canvas the fit
    // returns early and only layout runs.
    fitToScreen();
    LayoutRebuilder::rebuild(gameObject());
}

std::vector<Canvas*> Canvas::drawingCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : registered())
        if (c->isActiveAndEnabled() && (c->mOverrideSorting || c->isRootCanvas()))
            out.push_back(c);
    // The serial settles equal sorting orders, since a canvas's place in the registry does not
    // express a draw order by itself.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->mSortingOrder != b->mSortingOrder)
            return a->mSortingOrder < b->mSortingOrder;
        return a->mSerial < b->mSerial;
    });
    return out;
}

void Canvas::forceUpdateCanvases() {
    for (Canvas* c : drawingCanvases())
        c->refresh();
}

// Visits an object, then its children, so parents draw beneath them. Alpha, blocks and clip are
// passed by value: what a group or mask changes reaches its own branch and not its siblings.
void Canvas::walk(GameObject& object, Walk& w, float alpha, bool blocks, const Rect* clip) {
    if (!object.activeInHierarchy())
        return;
    // The starting object is exempt, otherwise a canvas that overrides sorting would stop at
    // itself and draw nothing.
    if (&object != &gameObject()) {
        if (auto* nested = object.getComponent<Canvas>();
            nested && nested->enabled() && nested->mOverrideSorting)
            return; // draws in its own list
    }
    // With an inherited alpha of 0.5, a group at 0.5 gives 0.25, or 0.5 if it ignores its parents.
    for (auto* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled())
            continue;
        if (group->ignoreParentGroups()) {
            alpha = group->alpha();
            blocks = group->blocksRaycasts();
        } else {
            alpha *= group->alpha();
            blocks = blocks && group->blocksRaycasts();
        }
    }
    // Zero alpha ends only the drawing pass; a fully faded branch still takes touches while its
    // groups block raycasts.
    if (w.list && alpha <= 0.0f)
        return;
    if (w.hits && !blocks)
        return;

    const Mask* mask = object.getComponent<Mask>();
    if (mask && !mask->enabled())
        mask = nullptr;
    const RectMask2D* rectMask = object.getComponent<RectMask2D>();
    if (rectMask && !rectMask->enabled())
        rectMask = nullptr;

    for (auto* graphic : object.getComponents<Graphic>()) {
        if (!graphic->enabled())
            continue;
        // Counted before the tests below, so a graphic visited later has a higher depth even when
        // earlier ones were skipped or missed.
        ++w.depth;
        if (w.list) {
            if (mask && !mask->showMaskGraphic())
                continue;
            w.mesh.clear();
            graphic->populateMesh(w.mesh);
            w.list->append(w.mesh, graphic->transform().localToWorldMatrix(), Color(1, 1, 1, alpha),
                           clip);
        } else if (graphic->raycastTarget() && (!clip || clip->contains(w.point)) &&
                   graphic->raycast(w.point)) {
            w.hits->push_back({graphic, drawingCanvas()->mSortingOrder, w.depth});
        }
    }

    Rect childClip;
    const Rect* nextClip = clip;
    // A mask clips the children and not its own graphics, which were handled above with the
    // inherited clip. Nested masks intersect, so a child rect can only shrink. childClip lives on
    // this stack frame, which outlasts the recursive calls that point to it.
    if (mask || rectMask) {
        childClip = mask ? mask->screenRect() : rectMask->screenRect();
        if (mask && rectMask)
            childClip = RectMask2D::intersect(childClip, rectMask->screenRect());
        if (clip)
            childClip = RectMask2D::intersect(childClip, *clip);
        nextClip = &childClip;
    }
    // Children may be destroyed only at the end of the frame, so the list is stable here.
    for (const auto& child : object.children())
        walk(*child, w, alpha, blocks, nextClip);
}

void Canvas::build(UiDrawList& list) {
    list.clear();
    list.sortingOrder = mSortingOrder;
    list.setView(Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height())));
    Walk w;
    w.list = &list;
    walk(gameObject(), w, 1.0f, true, nullptr);
}

// Appends to out without clearing it, so the caller must empty a reused vector.
void Canvas::raycast(Vec2 screenPoint, std::vector<Hit>& out) {
    Walk w;
    w.hits = &out;
    w.point = screenPoint;
    walk(gameObject(), w, 1.0f, true, nullptr);
}

void Canvas::registerSelf() {
    auto& list = registered();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

// The registry holds raw pointers, so a canvas must be removed before it dies.
void Canvas::unregisterSelf() {
    auto& list = registered();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::onCreate() {
    mSerial = nextSerial();
    if (!gameObject().rectTransform())
        Log::warning(logLine("Canvas on '", gameObject().name(),
                             "' has no rect transform; its children cannot be laid out"));
    // The callback captures this, which is why onDestroy() disconnects it.
    mScreenChanged = Screen::onChanged().subscribe([this] { refresh(); });
    registerSelf();
    fitToScreen();
}

void Canvas::onEnable() {
    // Registering again is harmless, as registerSelf() ignores a canvas already listed.
    registerSelf();
    fitToScreen();
    Engine::requestRedraw();
}

void Canvas::onDisable() {
    Engine::requestRedraw();
}

void Canvas::onDestroy() {
    mScreenChanged.disconnect();
    unregisterSelf();
}

void Canvas::update(float dt) {
    (void)dt;
    // The first canvas to update this frame delivers the frame's touches for every canvas.
    EventSystem::process();
}

void Canvas::lateUpdate(float dt) {
    (void)dt;
    if (isRootCanvas() || mOverrideSorting)
        refresh();
}

} // namespace engine
