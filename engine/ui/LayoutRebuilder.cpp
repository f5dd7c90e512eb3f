// Layout passes over a canvas tree.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Runs layout over a tree in two walks per axis. calculate visits children before their parent, so
// a group sums finished totals; place goes the other way. Inactive branches and disabled
// components are skipped.
void LayoutRebuilder::calculate(GameObject& object, int axis) {
    if (!object.activeInHierarchy())
        return;
    for (const auto& child : object.children())
        calculate(*child, axis);
    for (auto* group : object.getComponents<LayoutGroup>())
        if (group->enabled())
            group->calculateLayout(axis);
}

void LayoutRebuilder::place(GameObject& object, int axis) {
    if (!object.activeInHierarchy())
        return;
    // Fitters go first because groups divide the rect's size, and children follow once their own
    // sizes are set.
    for (auto* fitter : object.getComponents<ContentSizeFitter>())
        if (fitter->enabled())
            fitter->apply(axis);
    for (auto* group : object.getComponents<LayoutGroup>())
        if (group->enabled())
            group->setLayout(axis);
    for (const auto& child : object.children())
        place(*child, axis);
}

void LayoutRebuilder::rebuild(GameObject& root) {
    // Axis 0 is placed completely before axis 1 is measured.
    for (int axis = 0; axis < 2; ++axis) {
        calculate(root, axis);
        place(root, axis);
    }
}

} // namespace engine
