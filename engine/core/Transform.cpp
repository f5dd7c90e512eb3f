// Transform maths and the hierarchy operations that move objects between parents.
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Composes world matrices from local values on demand and moves objects between parents. A changed
// local value goes through markDirty, which flags and stamps the transform and the clean part of
// its subtree; the matrix is rebuilt at the next read, ancestors first. The hierarchy itself lives
// in the GameObjects and, for roots, in the scene's root list, so parent, child and sibling calls
// go through them. This counter is shared by all transforms, so no two changes get the same stamp.
unsigned long long gStamp = 0;

// A divisor of practically zero returns the dividend unchanged, which keeps infinities out of
// local scales: world scale 3 under a parent scale of 0 stays 3.
float safeDivide(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : a;
}
} // namespace

// Setting a value a transform already has changes nothing seen: no new stamp, so the
// renderer's check finds nothing to redraw while an animation holds still.
void Transform::setLocalPosition(Vec3 position) {
    if (position == mLocalPosition)
        return;
    mLocalPosition = position;
    markDirty();
}

void Transform::setLocalRotation(Quat rotation) {
    // Normalized before the comparison because the stored value is normalized too; otherwise the
    // same rotation at another length would count as a change.
    const Quat normalized = rotation.normalized();
    if (normalized == mLocalRotation)
        return;
    mLocalRotation = normalized;
    markDirty();
}

void Transform::setLocalScale(Vec3 scale) {
    if (scale == mLocalScale)
        return;
    mLocalScale = scale;
    markDirty();
}

Mat4 Transform::localMatrix() const {
    // The position comes from the virtual getter, so a subclass that derives its position is
    // honoured here.
    return Mat4::trs(localPosition(), mLocalRotation, mLocalScale);
}

const Mat4& Transform::localToWorldMatrix() const {
    if (mDirty) {
        Transform* p = parent();
        // The recursion cleans every ancestor before this flag is cleared. That keeps the rule
        // markDirty relies on: a clean transform has only clean ancestors.
        mWorld = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
        mDirty = false;
    }
    return mWorld;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

void Transform::setPosition(Vec3 position) {
    Transform* p = parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    setLocalPosition(p ? p->inverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    // Multiplies rotations up the chain instead of taking the matrix apart, so parent scales do
    // not disturb the result.
    return p ? (p->rotation() * mLocalRotation).normalized() : mLocalRotation;
}

void Transform::setRotation(Quat rotation) {
    Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * rotation : rotation);
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), mLocalScale) : mLocalScale;
}

Vec3 Transform::inverseTransformPoint(Vec3 point) const {
    return localToWorldMatrix().inverse().transformPoint(point);
}

void Transform::markDirty() {
    // No redraw request: the renderer's check sees the new stamp of whatever draws below this
    // transform, and only when it is on screen and not covered.
    // A dirty transform's descendants are all dirty already (a clean one needs clean
    // ancestors), so the walk stops there.
    if (mDirty)
        return;
    mDirty = true;
    // A transform that is still dirty gets no new stamp, so several changes between two reads
    // count as one.
    mStamp = ++gStamp;
    if (!mGameObject)
        return;
    for (auto& child : mGameObject->children())
        child->transform().markDirty();
}

unsigned long long Transform::changeStamp() const {
    // Reading the stamp cleans the matrix, so the next change is sure to bump it.
    localToWorldMatrix();
    return mStamp;
}

Transform* Transform::parent() const {
    // The parent is looked up through the GameObject each time, so there is no second link to keep
    // in step when objects move.
    GameObject* p = mGameObject ? mGameObject->parentObject() : nullptr;
    return p ? &p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor)
            return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    Transform* oldParent = parent();
    if (newParent == oldParent)
        return;
    // isChildOf counts the transform itself, so parenting an object to itself is refused here as
    // well.
    if (newParent && newParent->isChildOf(this)) {
        Log::warning(
            logLine("setParent refused: ", mGameObject->name(), " cannot be its own ancestor"));
        return;
    }
    // World values and scene are read while the old parent is still attached; after the detach
    // they would no longer describe the old place.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    Scene* scene = mGameObject->scene();
    std::unique_ptr<GameObject> owned = mGameObject->detach();
    if (!owned)
        return;
    // The raw pointer is kept because ownership is moved away below while the object is still
    // needed.
    GameObject* object = owned.get();
    if (newParent) {
        // The current child count as index puts the object after its new siblings.
        newParent->gameObject().adoptChild(std::move(owned), newParent->childCount());
    } else {
        if (!scene)
            scene = SceneManager::activeScene();
        object->mParent = nullptr;
        scene->mRoots.push_back(std::move(owned));
        object->setSceneRecursive(scene);
    }
    mDirty = false; // force the walk below to reach the whole subtree
    markDirty();
    onParentChanged(oldParent, worldPositionStays, worldPosition, worldRotation, worldScale);
    // A root has no parent that could switch it off, so it is refreshed as if everything above it
    // were active.
    object->refreshActive(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

void Transform::onParentChanged(Transform*, bool worldPositionStays, Vec3 worldPosition,
                                Quat worldRotation, Vec3 worldScale) {
    if (!worldPositionStays)
        return;
    Transform* p = parent();
    if (!p) {
        // The fields are written directly because setParent has already marked the subtree dirty.
        mLocalRotation = worldRotation;
        mLocalScale = worldScale;
        setLocalPosition(worldPosition);
        return;
    }
    Vec3 ps = p->lossyScale();
    // Undoes the parent's scale axis by axis: world scale 6 under a parent scale of 2 gives local
    // scale 3.
    mLocalScale = {safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y),
                   safeDivide(worldScale.z, ps.z)};
    mLocalRotation = (p->rotation().inverse() * worldRotation).normalized();
    markDirty();
    setPosition(worldPosition);
}

int Transform::childCount() const {
    return mGameObject ? static_cast<int>(mGameObject->children().size()) : 0;
}

Transform* Transform::child(int index) const {
    if (!mGameObject || index < 0 || index >= childCount())
        return nullptr;
    return &mGameObject->children()[static_cast<size_t>(index)]->transform();
}

namespace {
// Null for a root, whose siblings are in its scene's root list; the callers switch to that list
// themselves.
std::vector<std::unique_ptr<GameObject>>* siblingList(GameObject* object) {
    if (GameObject* p = object->parentObject())
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&p->children());
    return nullptr;
}
} // namespace

int Transform::siblingIndex() const {
    std::vector<std::unique_ptr<GameObject>>* list = siblingList(mGameObject);
    if (!list && mGameObject->scene())
        list = &mGameObject->scene()->mRoots;
    if (!list)
        return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == mGameObject)
            return static_cast<int>(i);
    // Zero is also the answer when there is no list, so it does not prove that the object is a
    // first sibling.
    return 0;
}

void Transform::setSiblingIndex(int index) {
    std::vector<std::unique_ptr<GameObject>>* list = siblingList(mGameObject);
    if (!list && mGameObject->scene())
        list = &mGameObject->scene()->mRoots;
    if (!list || list->empty())
        return;
    int from = siblingIndex();
    // Clamping lets callers pass a huge index for "last": in a list of four, 1 << 30 becomes 3.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    auto owned = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    // The index is the final place, counted after the removal: moving A to 2 in A B C D leaves B C
    // D, then gives B C A D.
    list->insert(list->begin() + to, std::move(owned));
    // Sibling order is draw order for interfaces, which the redraw check sees in their lists:
    // no frame is asked for here, so a reorder under an opaque window draws nothing.
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        // Takes one segment off the front: "caption/close_button" searches for "caption" and
        // leaves "close_button". Doubled or trailing slashes give empty segments, which are
        // skipped.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            t = t->parent();
            if (!t)
                return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking. If two siblings share a
        // name and only the second holds the rest of the path, the search fails.
        for (auto& child : t->mGameObject->children())
            if (child->name() == segment) {
                next = &child->transform();
                break;
            }
        if (!next)
            return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

} // namespace engine
