// Camera fitting, boss-board flights and ray casts onto the board plane.
#include "game/level/LevelCamera.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/level/DisabledObjectScript.h"
#include "game/level/GameCameraLerp.h"
#include "game/level/GameScript.h"
#include "game/level/hud/GameUI.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Keeps the boards framed on screen and translates between screen points and the board plane.
// updateZoom() adjusts the lens, or on a flat camera the size and position, while the two zoom
// methods hand a world position to GameCameraLerp and switch the overlays of the boards. Board
// coordinates are local to the back plane: hitBackPlane() converts into them and
// zoomInTessellation() out of them. Camera, plane and boards are fetched from the level on each
// call, and a missing one skips the work that needs it.
engine::Animator* LevelCamera::animator() const {
    GameObject* object = mLevel.CameraObject();
    return object ? object->getComponent<engine::Animator>() : nullptr;
}

void LevelCamera::trigger(const char* name) {
    if (engine::Animator* a = animator())
        a->setTrigger(name);
}

// The angle is smallest, 49 degrees, at 0.5625 and widens on both sides: 0.75 gives 52 and about
// 0.462 gives 53. It is not clamped beyond those points.
float LevelCamera::fieldOfViewForAspect(float aspect) {
    constexpr float BASE = 0.5625f;
    if (aspect < BASE)
        return 49.0f + 4.0f * (aspect - BASE) / -0.10044643f;
    return 49.0f + 3.0f * (aspect - BASE) / 0.1875f;
}

void LevelCamera::updateZoom() {
    engine::Camera* camera = mLevel.Camera();
    if (!camera)
        return;
    // A perspective camera needs nothing but the angle; the rest of the method fits a flat camera
    // to the HUD's game area.
    if (!camera->orthographic()) {
        camera->setFieldOfView(fieldOfViewForAspect(camera->aspect()));
        return;
    }
    const ::Tessellation* board = mLevel.Tessellation();
    const ::GameUI* ui = mLevel.GameUI();
    engine::RectTransform* canvasRect = ui ? ui->CanvasRect() : nullptr;
    engine::RectTransform* areaRect = ui ? ui->GameAreaRect() : nullptr;
    if (!board || !canvasRect || !areaRect)
        return;
    const engine::Rect canvas = canvasRect->rect();
    const engine::Rect game = areaRect->rect();
    // These sizes are divisors below, so a canvas that has no size yet leaves the camera alone.
    if (canvas.width <= 0 || canvas.height <= 0 || game.width <= 0 || game.height <= 0)
        return;
    Vec3 corners[4];
    areaRect->worldCorners(corners);
    // Corners 0 and 2 are opposite, so their average is the centre of the area, used here as a
    // screen point.
    const Vec2 centre((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
    const std::optional<Vec3> p = hitBackPlane(centre);
    if (!p)
        return;
    const float size = camera->orthographicSize();
    const float aspect = camera->aspect();
    const Vec2 bounds = board->GameBounds();
    // Each term is the view the board needs over the view there is now. A board 10 high in an area
    // taking 0.8 of the canvas needs 12.5; with size 5 the view is 10, so s = 1.25 and the size
    // becomes 6.25. The larger term lets both directions fit.
    const float s = std::max(bounds.x / (game.width / canvas.width) / (2.0f * size * aspect),
                             bounds.y / (game.height / canvas.height) / (2.0f * size));
    camera->setOrthographicSize(s * size);
    Vec3 position = camera->transform().position();
    // Seen from a camera at x = y = 0, the area's centre lies over p, and over p * s after the
    // resize. Moving by the negative puts the board plane's origin there: p.y = -1 with s = 1.25
    // moves the camera up by 1.25.
    camera->transform().setPosition(Vec3(-p->x * s, -p->y * s, position.z));
}

// `bottom` and `top` are fractions of the screen height, counted from its lower edge, that bound
// the band free for the board. The result is local to the back plane.
Vec3 LevelCamera::bossZoomPoint(Vec2 centre, Vec2 size, float fieldOfViewDegrees, float aspect,
                                float bottom, float top) {
    const float tanHalf = std::tan(fieldOfViewDegrees * engine::PI / 360.0f);
    const float band = top - bottom;
    // Written as negated comparisons so that NaN also takes the fallback, as does a band of a
    // tenth of the screen or less.
    if (!(tanHalf > 0.0f) || !(aspect > 0.0f) || !(band > 0.1f))
        return Vec3(centre, BOSS_ZOOM_Z);
    // Back far enough that the board's height fits the band and its width the screen.
    const float distance = std::max({-BOSS_ZOOM_Z, size.y / (2.0f * tanHalf * band),
                                     size.x / (2.0f * tanHalf * aspect * (1.0f - 2.0f * bottom))});
    const float visible = 2.0f * distance * tanHalf;
    const float half = size.y / visible / 2.0f;
    // The screen height where the board's centre should land: the middle if it fits, else the
    // nearest spot inside the band. With bottom 0.02, top 0.8 and half 0.35 it is 0.45, so the
    // camera rises by 0.05 of the visible height and the board appears lower. The inner max keeps
    // the upper limit from falling below the lower one, which std::clamp requires.
    const float middle = std::clamp(0.5f, bottom + half, std::max(bottom + half, top - half));
    return Vec3(centre.x, centre.y - (middle - 0.5f) * visible, -distance);
}

void LevelCamera::zoomInTessellation() {
    const ::Tessellation* board = mLevel.Tessellation();
    engine::Collider* plane = mLevel.BackPlaneCollider();
    if (!board || !plane)
        return;
    if (engine::Camera* camera = mLevel.Camera())
        if (auto* lerp = camera->getComponent<GameCameraLerp>()) {
            Vec3 local(board->Center(), BOSS_ZOOM_Z);
            const float height = static_cast<float>(engine::Screen::height());
            // A flat camera, or a screen with no height, keeps the default point straight in front
            // of the board's centre.
            if (!camera->orthographic() && height > 0.0f) {
                // The HUD's top controls (progress bar, developer button, keys) cover the top
                // of the screen: the board goes below them.
                float top = height;
                if (const ::GameUI* ui = mLevel.GameUI())
                    if (const std::optional<float> edge = ui->TopControlsBottom())
                        top = std::min(top, *edge);
                local = bossZoomPoint(board->Center(), board->PictureBounds(),
                                      camera->fieldOfView(), camera->aspect(), HUD_MARGIN / height,
                                      (top - HUD_MARGIN) / height);
            }
            lerp->flyTo(plane->transform().transformPoint(local));
        }
    const auto& boards = mLevel.Tessellations();
    for (size_t i = 0; i < boards.size(); ++i)
        if (DisabledObjectScript* overlay = boards[i]->DisabledObject()) {
            const int index = static_cast<int>(i);
            // The current board gets false for its overlay and the others true; the second
            // argument marks the boards that come before the current one.
            overlay->show(index != mLevel.CurrentTessellation(),
                          index < mLevel.CurrentTessellation());
        }
}

void LevelCamera::zoomOutTessellation() {
    if (engine::Camera* camera = mLevel.Camera())
        if (auto* lerp = camera->getComponent<GameCameraLerp>()) {
            engine::Transform* parent = camera->transform().parent();
            const Vec3 offset(0.0f, 2.0f, -19.0f);
            // The overview offset is relative to the camera's parent; without a parent it is taken
            // as a world position.
            lerp->flyTo(parent ? parent->transformPoint(offset) : offset);
        }
    for (const auto& board : mLevel.Tessellations())
        if (DisabledObjectScript* overlay = board->DisabledObject())
            overlay->show(false, overlay->EnabledColor());
}

void LevelCamera::enableChromaKey(bool chromaKey) {
    if (GameObject* background = mLevel.BackgroundObject())
        background->setActive(!chromaKey);
}

// Takes a screen point and gives the place on the plane in its local coordinates, or nothing when
// the ray misses, the plane is out of range, or the camera or collider is missing.
std::optional<Vec3> LevelCamera::hitBackPlane(Vec2 pos) const {
    const engine::Camera* camera = mLevel.Camera();
    const engine::Collider* plane = mLevel.BackPlaneCollider();
    if (!camera || !plane)
        return std::nullopt;
    engine::RaycastHit hit;
    if (!plane->raycast(camera->screenPointToRay(pos), RAYCAST_DISTANCE, hit))
        return std::nullopt;
    // The set-up may have turned the plane: the board's frame is the plane's own.
    return plane->transform().inverseTransformPoint(hit.point);
}
