// A camera component: perspective (vertical field of view) or orthographic (half height in
// world units), looking down its transform's +z. It clears and draws the layers in its culling
// mask into the screen or a render texture, in order of depth (lowest first).
//
// Screen points are pixels with the origin at the bottom-left of the screen (or of the target
// texture), the way engine::Input reports touches. A screen point's z is a distance along the
// camera's forward axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

class Camera : public Component {
  public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    ~Camera() override;
    const char* typeName() const override { return "Camera"; }
    void onEnable() override;
    void onDisable() override;

    // The first active camera tagged "MainCamera", else the active camera of lowest depth.
    static Camera* main();
    // Active and enabled cameras in drawing order.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return mOrthographic; }
    void setOrthographic(bool orthographic) { mOrthographic = orthographic; }
    float fieldOfView() const { return mFieldOfView; }
    void setFieldOfView(float degrees);
    float orthographicSize() const { return mOrthographicSize; }
    void setOrthographicSize(float size);
    float nearClipPlane() const { return mNear; }
    void setNearClipPlane(float distance) { mNear = distance; }
    float farClipPlane() const { return mFar; }
    void setFarClipPlane(float distance) { mFar = distance; }

    Color backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(Color color) { mBackgroundColor = color; }
    ClearFlags clearFlags() const { return mClearFlags; }
    void setClearFlags(ClearFlags flags) { mClearFlags = flags; }
    float depth() const { return mDepth; }
    void setDepth(float depth) { mDepth = depth; }
    // Bit n draws objects on layer n.
    uint32_t cullingMask() const { return mCullingMask; }
    void setCullingMask(uint32_t mask) { mCullingMask = mask; }
    // The part of the target drawn into, 0..1 from the bottom-left.
    Rect rect() const { return mRect; }
    void setRect(Rect rect) { mRect = rect; }

    const std::shared_ptr<RenderTexture>& targetTexture() const { return mTargetTexture; }
    void setTargetTexture(std::shared_ptr<RenderTexture> target) {
        mTargetTexture = std::move(target);
    }

    // Pixels of the target this camera draws into.
    Rect pixelRect() const;
    // Width over height of pixelRect (never zero).
    float aspect() const;

    Mat4 projectionMatrix() const;
    // World to camera space: the inverse of the transform's position and rotation (scale is
    // ignored, as a camera has no size).
    Mat4 worldToCameraMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through the screen point (pixels, bottom-left origin).
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;
    // Pixels (bottom-left origin) and, in z, the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // 0..1 across the camera's rect, z the distance in front of the camera.
    Vec3 worldToViewportPoint(Vec3 world) const;
    // Inverse of the above: z is the distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;

    // Registration order, for a stable order among cameras of equal depth.
    uint64_t order() const { return mOrder; }

  private:
    Vec2 targetSize() const;

    bool mOrthographic = false;
    float mFieldOfView = 60.0f;
    float mOrthographicSize = 5.0f;
    float mNear = 0.3f;
    float mFar = 1000.0f;
    Color mBackgroundColor = Color::black();
    ClearFlags mClearFlags = ClearFlags::SolidColor;
    float mDepth = 0.0f;
    uint32_t mCullingMask = 0xffffffffu;
    Rect mRect{0, 0, 1, 1};

    std::shared_ptr<RenderTexture> mTargetTexture;
    uint64_t mOrder = 0;
    bool mRegistered = false;
};

} // namespace engine
