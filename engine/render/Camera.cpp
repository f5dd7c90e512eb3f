// Camera projection and the conversions between screen, viewport and world.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps cameras registered with the renderer while enabled and turns their settings into matrices,
// pixel areas and point conversions. Sizes start from the render texture or the screen, are cut to
// the camera's rect in pixels, and give the aspect that the projection uses. Points pass through
// viewport space, 0 to 1 across that rect, on their way between screen and world. No matrix is
// cached, so a changed setting or transform counts from the next call.
Camera::~Camera() {
    if (mRegistered)
        Renderer::instance().removeCamera(this);
}

void Camera::onEnable() {
    if (!mRegistered) {
        mOrder = Renderer::instance().addCamera(this);
        mRegistered = true;
    }
}

void Camera::onDisable() {
    if (mRegistered) {
        Renderer::instance().removeCamera(this);
        mRegistered = false;
    }
}

Camera* Camera::main() {
    auto cameras = allCameras();
    for (Camera* c : cameras)
        if (c->gameObject().tag() == "MainCamera")
            return c;
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Renderer::instance().cameras())
        if (c->isActiveAndEnabled())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Ties in depth fall back to registration order. The front element therefore has the
        // lowest depth, which main() relies on when no camera is tagged.
        return a->mDepth != b->mDepth ? a->mDepth < b->mDepth : a->mOrder < b->mOrder;
    });
    return out;
}

void Camera::setFieldOfView(float degrees) {
    // NaN and infinity leave the old angle in place. The limits keep the half angle below 90
    // degrees, where its tangent has no finite value.
    if (std::isfinite(degrees))
        mFieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setOrthographicSize(float size) {
    if (std::isfinite(size))
        mOrthographicSize = std::max(size, 1e-4f);
}

Vec2 Camera::targetSize() const {
    if (mTargetTexture)
        return {float(mTargetTexture->width()), float(mTargetTexture->height())};
    return {float(Screen::width()), float(Screen::height())};
}

Rect Camera::pixelRect() const {
    Vec2 s = targetSize();
    // A rect of (0.5, 0, 0.5, 1) on a 1080x1920 target gives (540, 0, 540, 1920).
    return {mRect.x * s.x, mRect.y * s.y, mRect.width * s.x, mRect.height * s.y};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return std::max(r.width, 1.0f) / std::max(r.height, 1.0f);
}

Mat4 Camera::projectionMatrix() const {
    float zNear = std::max(mNear, 1e-4f);
    float zFar = std::max(mFar, zNear + 1e-3f);
    if (mOrthographic) {
        // Size 5 on a 540x960 area gives h = 5 and w = 5 * 0.5625 = 2.8125.
        float h = mOrthographicSize, w = h * aspect();
        // Orthographic views may start behind the camera; the near plane is used as given.
        return Mat4::orthographic(-w, w, -h, h, mNear, std::max(mFar, mNear + 1e-3f));
    }
    return Mat4::perspective(mFieldOfView, aspect(), zNear, zFar);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The right-hand matrix acts first: the camera is moved to the origin, then its rotation is
    // undone.
    return Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    Mat4 inverse = viewProjectionMatrix().inverse();
    // Viewport 0..1 becomes clip -1..1, so 0.5 is the centre. Undoing the projection at both depth
    // ends serves perspective and orthographic views alike.
    float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    Vec3 nearPoint = inverse.transformPoint({x, y, -1.0f});
    Vec3 farPoint = inverse.transformPoint({x, y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Rect r = pixelRect();
    return viewportPointToRay(
        {(screen.x - r.x) / std::max(r.width, 1.0f), (screen.y - r.y) / std::max(r.height, 1.0f)});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    // Depth comes from camera space, not from the clip position, so it stays in world units. A
    // negative value means the point is behind the camera; check it before using x and y.
    float depth = worldToCameraMatrix().transformPoint(world).z;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, depth};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f, z = viewport.z;
    Vec3 local;
    if (mOrthographic) {
        local = {x * mOrthographicSize * aspect(), y * mOrthographicSize, z};
    } else {
        float tanHalf = std::tan(mFieldOfView * DEG2RAD * 0.5f);
        // The visible half height grows with distance: at 60 degrees and z = 10 the top edge lies
        // 10 * 0.577 = 5.77 units up.
        local = {x * z * tanHalf * aspect(), y * z * tanHalf, z};
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Rect r = pixelRect();
    return viewportToWorldPoint({(screen.x - r.x) / std::max(r.width, 1.0f),
                                 (screen.y - r.y) / std::max(r.height, 1.0f), screen.z});
}

} // namespace engine
