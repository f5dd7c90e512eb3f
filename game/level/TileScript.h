// One tile of a board: the cell it belongs to when the picture is whole, the cell it stands in
// now, the textured face and the box-shaped depth body that draw it, and how it is placed on the
// board plane (resting on its cell or flying between two points).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/level/IntVec2.h"
#include "game/level/Tessellation.h"

#include <optional>

namespace engine {
class MeshRenderer;
}

class TileScript : public engine::Component {
  public:
    enum class FlyMode { None = 0, Line = 1, Sin = 2 };

    // Displaced tiles hop instead of sliding straight; there is no other flight style left.
    static constexpr bool SMARTFLY = true;
    // Progress per second: a flight lasts one eighth of a second.
    static constexpr float FLY_SPEED = 8.0f;
    // How far the depth body reaches behind the face (away from the camera).
    static constexpr float DEPTH = 0.5f;
    // Neighbouring faces overlap by this share of a cell. Their shared edge comes from two
    // transforms, and the hairline gap that rounding left between them showed the light tile
    // sides behind a finished picture (in the browser most); the overlap carries the same
    // piece of the picture, so it cannot be seen.
    static constexpr float FACE_OVERLAP = 0.01f;
    // How far a hopping tile sinks back at the top of its hop.
    static constexpr float HOP_DEPTH = 0.5f;

    // A tile for `cell` of `board`, solved and resting, under `backPlane`, named after the cell
    // ("tile:2-0"), with its own copies of the two materials and its meshes built. Either
    // material may be absent; that part is then not built. The tile starts invisible.
    static TileScript* create(::Tessellation& board, IntVec2 cell,
                              const engine::Material* pictureMaterial,
                              const engine::Material* depthMaterial, engine::Transform* backPlane);

    const char* typeName() const override { return "TileScript"; }
    void update(float dt) override;

    // --- Drawing ---------------------------------------------------------------------------
    engine::MeshRenderer* Renderer() const { return mRenderer.get(); }
    engine::MeshRenderer* DepthRenderer() const { return mDepthRenderer.get(); }
    // The tile's own material for its face: the renderer's once the mesh exists, so a fade or a
    // texture swap through it shows at once. Null when none was given.
    engine::Material* Material();
    void setMaterial(engine::Material material);
    engine::Material* DepthMaterial();
    void setDepthMaterial(engine::Material material);

    // Builds the face quad and the depth body. `flip` mirrors the face's texture vertically,
    // for textures stored with their top row at v 0; the level never asks for it.
    void createMesh(bool flip);
    void createDepthMeshObject();

    // Both renderers on or off.
    void show(bool visible);
    // The face one above the body, so a tile's face is never hidden by its own body.
    void setSortingOrder(int sortingOrder);

    // --- Board state: what the board reads and rewrites -----------------------------------
    ::Tessellation* Tessellation() const { return mTessellation; }
    void setTessellation(::Tessellation* tessellation) { mTessellation = tessellation; }
    // Fixed for life: the tile's cell in the solved picture.
    IntVec2 RightPosition() const { return mRightPosition; }
    void setRightPosition(IntVec2 position) { mRightPosition = position; }
    // Rewritten by the board's swaps and by the player's moves; the screen follows only when
    // the tile is placed.
    IntVec2 CurrentPosition() const { return mCurrentPosition; }
    void setCurrentPosition(IntVec2 position) { mCurrentPosition = position; }

    // --- Flight ----------------------------------------------------------------------------
    FlyMode Flying() const { return mFlying; }
    engine::Vec3 FlyFrom() const { return mFlyFrom; }
    engine::Vec3 FlyTo() const { return mFlyTo; }
    float FlyProgress() const { return mFlyProgress; }

    // Starts a flight from wherever the tile is drawn now, so a flight cut short by a new one
    // carries on from mid-air. `sin` asks for the hop of a tile displaced by a move.
    void flyTo(engine::Vec3 pos, bool sin);
    void flyTo(int cellX, int cellY, bool sin);
    void flyHome(bool sin);
    // Lands a flying tile on its cell at once; a resting tile is left where it is.
    void finishFlight();

    // Places the tile for its fly mode, in the board plane's frame.
    void updatePosition();

  private:
    // The hop's position at progress p: half a cell out from the start, then in from half a
    // cell before the target, sinking back while in the air.
    engine::Vec3 hopPosition(float p) const;

    ::Tessellation* mTessellation = nullptr;
    IntVec2 mRightPosition;
    IntVec2 mCurrentPosition;
    FlyMode mFlying = FlyMode::None;
    engine::Vec3 mFlyFrom;
    engine::Vec3 mFlyTo;
    float mFlyProgress = 0.0f;

    engine::Ref<engine::MeshRenderer> mRenderer;
    engine::Ref<engine::MeshRenderer> mDepthRenderer;
    // Held here only until the renderers exist; from then on the renderers own them.
    std::optional<engine::Material> mMaterial;
    std::optional<engine::Material> mDepthMaterial;
};
