// Size queries shared by the layout components.
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {

namespace {

// Answers each size query by asking a chain of sources and taking the first that has a value. The
// two helpers here turn disabled components into null, so the queries treat them as absent. A
// negative value in a LayoutElement means not set and passes the question on. The preferred size
// uses the minimum query as its floor, and the collection of children uses the same helper to find
// those that opt out.
const LayoutElement* element(const GameObject& o) {
    auto* e = o.getComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* group(const GameObject& o) {
    auto* g = o.getComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

} // namespace

float LayoutUtility::minSize(const RectTransform& rect, int axis) {
    const GameObject& o = rect.gameObject();
    if (const LayoutElement* e = element(o)) {
        float v = axis == 0 ? e->minWidth() : e->minHeight();
        if (v >= 0.0f)
            return v;
    }
    if (const LayoutGroup* g = group(o))
        return g->totalMinSize(axis);
    return 0.0f;
}

float LayoutUtility::preferredSize(const RectTransform& rect, int axis) {
    const GameObject& o = rect.gameObject();
    float preferred = 0.0f;
    bool set = false;
    if (const LayoutElement* e = element(o)) {
        float v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        // Zero counts as set: a LayoutElement asking for 0 ends the search, and neither group nor
        // graphics are consulted.
        if (v >= 0.0f) {
            preferred = v;
            set = true;
        }
    }
    if (!set) {
        if (const LayoutGroup* g = group(o)) {
            preferred = g->totalPreferredSize(axis);
        } else {
            // The largest graphic decides: 40 and 60 give 60, not 100.
            for (auto* graphic : o.getComponents<Graphic>())
                if (graphic->enabled()) {
                    Vec2 p = graphic->preferredSize();
                    preferred = std::max(preferred, axis == 0 ? p.x : p.y);
                }
        }
    }
    // The floor holds for every source: preferred 50 with minimum 80 gives 80.
    return std::max(preferred, minSize(rect, axis));
}

float LayoutUtility::flexibleSize(const RectTransform& rect, int axis) {
    const GameObject& o = rect.gameObject();
    if (const LayoutElement* e = element(o)) {
        float v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        if (v >= 0.0f)
            return v;
    }
    if (const LayoutGroup* g = group(o))
        return g->totalFlexibleSize(axis);
    return 0.0f;
}

std::vector<RectTransform*> LayoutUtility::layoutChildren(const GameObject& parent) {
    std::vector<RectTransform*> out;
    for (const auto& child : parent.children()) {
        if (!child->activeSelf())
            continue;
        RectTransform* rt = child->rectTransform();
        if (!rt)
            continue;
        // A disabled LayoutElement comes back as null here, so its ignoreLayout has no effect and
        // the child stays in the layout.
        if (const LayoutElement* e = element(*child); e && e->ignoreLayout())
            continue;
        out.push_back(rt);
    }
    return out;
}

} // namespace engine
