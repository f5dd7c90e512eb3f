// Registers this module's component types (cameras, renderers and the colliders ray casts
// use) with their template fields, and hooks the renderer into the frame.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Maps the names and text values found in templates to setters on cameras, renderers and
// colliders. Simple values go straight to a setter through field(); those that need a lookup, a
// check or a conversion use custom(), whose function returns false to reject the value. The fields
// common to mesh and sprite renderers come from one shared template. registerRenderComponents() is
// the entry point and installs the renderer once the types are registered.
std::string text(std::string_view v) {
    return std::string(v);
}

// A missing material or texture has been logged by its loader; the renderer keeps its
// default, so the field itself is not reported again as a bad value.
template <class R> void addMaterialFields(ComponentRegistry::Builder<R>& b) {
    // Works for any renderer type with a material and sorting setters. A field added here appears
    // on both mesh and sprite renderers.
    b.custom("material",
             [](R& r, std::string_view v) {
                 if (auto m = Material::load(text(v)))
                     r.setMaterial(*m);
                 return true;
             })
        .custom("shader",
                [](R& r, std::string_view v) {
                    r.material().setShader(v);
                    return true;
                })
        .custom("texture",
                [](R& r, std::string_view v) {
                    if (auto t = Texture::load(text(v)))
                        r.material().setMainTexture(std::move(t));
                    return true;
                })
        .custom("materialColor",
                [](R& r, std::string_view v) {
                    Color c;
                    // Parses into a local first, so a malformed colour is rejected before the
                    // material is touched.
                    if (!detail::parseValue(v, c))
                        return false;
                    r.material().setColor("_Color", c);
                    return true;
                })
        .field("sortingOrder", &R::setSortingOrder)
        .field("sortingLayer", &R::setSortingLayer);
}

void registerPhysicsComponents() {
    ComponentRegistry::add<BoxCollider>("BoxCollider")
        .field("center", &BoxCollider::setCenter)
        .field("size", &BoxCollider::setSize);
    ComponentRegistry::add<PlaneCollider>("PlaneCollider")
        .field("center", &PlaneCollider::setCenter)
        .field("size", &PlaneCollider::setSize);
}

} // namespace

// The quoted names are what templates write: changing one breaks the templates that use it, while
// a setter can be renamed freely.
void registerRenderComponents() {
    auto camera = ComponentRegistry::add<Camera>("Camera");
    camera.field("orthographic", &Camera::setOrthographic)
        .field("fieldOfView", &Camera::setFieldOfView)
        .field("orthographicSize", &Camera::setOrthographicSize)
        .field("near", &Camera::setNearClipPlane)
        .field("far", &Camera::setFarClipPlane)
        .field("backgroundColor", &Camera::setBackgroundColor)
        .field("depth", &Camera::setDepth)
        .custom("clearFlags",
                [](Camera& c, std::string_view v) {
                    // Three words lead to the same solid clear, so "skybox" is accepted but clears
                    // to a plain colour. An unknown word returns false and keeps the flags as they
                    // were.
                    if (v == "solid" || v == "color" || v == "skybox")
                        c.setClearFlags(Camera::ClearFlags::SolidColor);
                    else if (v == "depth")
                        c.setClearFlags(Camera::ClearFlags::DepthOnly);
                    else if (v == "nothing")
                        c.setClearFlags(Camera::ClearFlags::Nothing);
                    else
                        return false;
                    return true;
                })
        .custom("cullingMask",
                [](Camera& c, std::string_view v) {
                    int mask = 0;
                    if (!detail::parseValue(v, mask))
                        return false;
                    // The mask is read as a signed int and its bits are reinterpreted, so -1
                    // becomes 0xffffffff, with all 32 bits set.
                    c.setCullingMask(static_cast<uint32_t>(mask));
                    return true;
                })
        .custom("rect", [](Camera& c, std::string_view v) {
            Vec4 r;
            // The four numbers are parsed together before the camera is touched, so a bad value
            // keeps the old rect.
            if (!detail::parseValue(v, r))
                return false;
            c.setRect({r.x, r.y, r.z, r.w});
            return true;
        });

    auto mesh = ComponentRegistry::add<MeshRenderer>("MeshRenderer");
    mesh.custom("mesh",
                [](MeshRenderer& r, std::string_view v) {
                    // Only the kind is stored here. MeshRenderer::onCreate() builds the mesh from
                    // kind and size, so the two fields can be set in either order as long as both
                    // come before it. A new shape needs a value in MeshKind, a word here and a
                    // branch in onCreate().
                    if (v == "quad")
                        r.setMeshKind(MeshRenderer::MeshKind::Quad);
                    else if (v == "box")
                        r.setMeshKind(MeshRenderer::MeshKind::Box);
                    else if (v == "none" || v.empty())
                        r.setMeshKind(MeshRenderer::MeshKind::None);
                    else
                        return false;
                    return true;
                })
        .field("size", &MeshRenderer::setMeshSize)
        .field("worldSpace", &MeshRenderer::setWorldSpace);
    addMaterialFields(mesh);

    auto sprite = ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
    sprite
        .custom("sprite",
                [](SpriteRenderer& r, std::string_view v) {
                    // A sprite that fails to load leaves the current one in place and still counts
                    // as handled, as with materials and textures.
                    if (auto s = Sprite::load(text(v)))
                        r.setSprite(std::move(s));
                    return true;
                })
        .custom("rect",
                [](SpriteRenderer& r, std::string_view v) {
                    Vec4 rect;
                    // z and w are the width and height and must be above zero: a rect of 16 by 0
                    // is rejected as a bad value, while x and y may be anything that parses.
                    if (!detail::parseValue(v, rect) || rect.z <= 0 || rect.w <= 0)
                        return false;
                    r.setSpriteRect({rect.x, rect.y, rect.z, rect.w});
                    return true;
                })
        .field("color", &SpriteRenderer::setColor)
        .field("flipX", &SpriteRenderer::setFlipX)
        .field("flipY", &SpriteRenderer::setFlipY)
        .custom("drawMode",
                [](SpriteRenderer& r, std::string_view v) {
                    // The words are matched exactly, case included; anything else returns false
                    // and leaves the draw mode alone.
                    if (v == "simple")
                        r.setDrawMode(SpriteRenderer::DrawMode::Simple);
                    else if (v == "sliced")
                        r.setDrawMode(SpriteRenderer::DrawMode::Sliced);
                    else
                        return false;
                    return true;
                })
        .field("size", &SpriteRenderer::setSize);
    addMaterialFields(sprite);

    registerPhysicsComponents();
    Renderer::instance().install();
}

} // namespace engine
