// The level's boards, tiles, secret key and gift picture.
#include "game/level/LevelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "game/level/BoardDrag.h"
#include "game/level/DisabledObjectScript.h"
#include "game/level/SpecialMode.h"
#include "game/level/TileScript.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Turns the current picture into playable boards and dresses the scene around them. build()
// settles the texture, its crop and the grid size, then has fillBoard() create, shuffle and place
// the tiles of each board. placeSecretKey() needs boards that are already filled, because it hangs
// the key on an existing tile. flyTilesIn() takes the tiles' present positions as their
// destinations, so it too must come after build(). The current picture, museum and progress are
// read from the Game statics on each call, not kept here.
void fillBoard(Tessellation& board, engine::Transform& plane, const engine::Material* picture,
               const engine::Material* depth) {
    const int level = Game::User().TotalProgress();
    board.Tiles().reserve(static_cast<size_t>(board.Width() * board.Height()));
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            board.Tiles().push_back(TileScript::create(board, {x, y}, picture, depth, &plane));

    // The overlay is optional: if the prefab cannot be instantiated, the board keeps no disabled
    // object, and the camera code checks for that.
    if (GameObject* overlay = engine::instantiate("game/disabled_tessellation_pref", &plane)) {
        overlay->transform().setLocalPosition(Vec3(board.Center(), 0.0f));
        board.setDisabledObject(overlay->getComponent<DisabledObjectScript>());
    }
    // The shuffle and the bonuses use the same progress value, read once above. Positions are
    // updated last, so the tiles are placed by the shuffled order.
    board.shuffle(level);
    board.initSecretBonuses(level);
    board.updatePositions();
}

} // namespace

// Returns a rectangle in fractions of the texture. A 1024 x 1024 picture gets e = 720 / 1024 =
// 0.703, which scales it to 720 x 720; that is too wide, so fx = 404 / 720 = 0.561 and the result
// is about {0.219, 0, 0.561, 1}. An empty size returns the whole texture and avoids dividing by
// zero.
engine::Rect LevelBuilder::cropRect(int textureWidth, int textureHeight) {
    if (textureWidth <= 0 || textureHeight <= 0)
        return {0, 0, 1, 1};
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    // The larger of the two scales makes the picture cover the frame both ways: one side fits
    // exactly and the other overflows and is trimmed. The smaller scale would leave part of the
    // frame bare.
    const float e = std::max(FRAME_WIDTH / w, FRAME_HEIGHT / h);
    float fx = 1.0f, fy = 1.0f;
    if ((e * w) / (e * h) > PICTURE_ASPECT)
        fx = FRAME_WIDTH / (e * w);
    else
        fy = FRAME_HEIGHT / (e * h);
    const float x = 0.5f - fx / 2.0f;
    const float y = 0.5f - fy / 2.0f;
    return {x, y, 1.0f - 2.0f * x, 1.0f - 2.0f * y};
}

// In both overrides -1 means unset, while 0 is a real index. The special level's index beats the
// forced one, which beats the size derived from progress and the boss flag.
IntVec2 LevelBuilder::levelBounds(int totalProgress, bool boss, int customBounds,
                                  int specialCustomBounds) {
    IntVec2 bounds = customBounds == -1 ? Tessellation::boundsByLevel(totalProgress, boss)
                                        : Tessellation::boundsAt(customBounds);
    if (specialCustomBounds != -1)
        bounds = Tessellation::boundsAt(specialCustomBounds);
    return bounds;
}

std::shared_ptr<engine::Texture> LevelBuilder::placeholderTexture() {
    constexpr int W = 64, H = 114;
    std::vector<uint8_t> pixels(static_cast<size_t>(W * H * 4));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Dividing by W - 1 and H - 1 makes the last column and row reach exactly 1.
            const float u = static_cast<float>(x) / (W - 1), v = static_cast<float>(y) / (H - 1);
            uint8_t* px = &pixels[static_cast<size_t>((y * W + x) * 4)];
            // The channels stay within a byte: red runs from 70 to 220, green from 90 to 200 and
            // blue from 80 to 240, so the casts cannot overflow.
            px[0] = static_cast<uint8_t>(70 + 150 * u);
            px[1] = static_cast<uint8_t>(90 + 110 * (1.0f - std::abs(u - v)));
            px[2] = static_cast<uint8_t>(80 + 160 * v);
            px[3] = 255;
        }
    auto texture = engine::Texture::fromPixels(W, H, std::move(pixels));
    // A texture that could not be created is passed on as null, so callers have to cope with that.
    if (texture) {
        texture->setName("placeholder picture");
        texture->setWrap(engine::Texture::Wrap::Clamp);
    }
    return texture;
}

LevelBuilder::Boards LevelBuilder::build(engine::Transform& plane,
                                         std::shared_ptr<engine::Texture> customTexture) {
    Boards boards;
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    // No current picture gives an empty list, so callers must not assume a first board.
    if (!picture)
        return boards;

    std::optional<engine::Material> pictureMaterial = engine::Material::load("background_mat");
    std::optional<engine::Material> depthMaterial = engine::Material::load("depth_mat");
    // The picture material is required, so a missing resource is replaced by a plain unlit one.
    // The depth material may stay absent and then reaches the tiles as a null pointer.
    if (!pictureMaterial)
        pictureMaterial.emplace("unlit/texture");

    std::shared_ptr<engine::Texture> texture = std::move(customTexture);
    // The picture's own image is loaded only when no custom texture was passed in.
    if (!texture)
        texture = TextureLoader::GetTextureFromGfx(picture->Path());
    if (!texture) {
        engine::Log::error(engine::logLine("level: picture ", picture->Path(),
                                           " could not be loaded; a placeholder is shown"));
        texture = placeholderTexture();
    }
    // The crop uses the size of the texture really in use, so custom and placeholder images are
    // fitted too. The 64 x 114 placeholder is almost at the frame's aspect and loses well under
    // one percent of its width. If even that is null, the zero size selects the full rectangle.
    const engine::Rect crop =
        cropRect(texture ? texture->width() : 0, texture ? texture->height() : 0);
    pictureMaterial->setMainTexture(texture);

    const SpecialMode::Level* special = SpecialMode::Inst().Current();
    // One grid size is worked out for the whole level, so the four boards of a boss have equal
    // columns and rows.
    const IntVec2 size = levelBounds(Game::User().TotalProgress(), picture->IsBoss(),
                                     Game::CustomBounds, special ? special->CustomBounds() : -1);
    const Vec2 bounds(GAME_BOUNDS_X, GAME_BOUNDS_Y);
    const engine::Material* depth = depthMaterial ? &*depthMaterial : nullptr;

    auto add = [&](Vec2 offset, engine::Rect rect) {
        // Boards are held by pointer, so a board's address, which its tiles are created with,
        // stays the same when the vector grows.
        boards.push_back(
            std::make_unique<Tessellation>(offset, bounds, PICTURE_ASPECT, size.x, size.y, rect));
        fillBoard(*boards.back(), plane, &*pictureMaterial, depth);
    };
    if (picture->IsBoss()) {
        // The four quarters of the whole (uncropped) picture, measured from its top-left.
        const Vec2 offsets[BOSS_BOARDS] = {{-BOSS_OFFSET_X, BOSS_OFFSET_Y},
                                           {BOSS_OFFSET_X, BOSS_OFFSET_Y},
                                           {-BOSS_OFFSET_X, 0.0f},
                                           {BOSS_OFFSET_X, 0.0f}};
        const engine::Rect rects[BOSS_BOARDS] = {{0, 0, 0.5f, 0.5f},
                                                 {0.5f, 0, 0.5f, 0.5f},
                                                 {0, 0.5f, 0.5f, 0.5f},
                                                 {0.5f, 0.5f, 0.5f, 0.5f}};
        // Offsets and rectangles pair up by index: board 0 at (-2.81, 10) shows the top-left
        // quarter and board 3 at (2.81, 0) the bottom-right. Neighbours lie 5.61 apart across and
        // 10 apart down, which equals the game bounds, so the quarters meet without a gap.
        // Reordering one array alone would scramble the picture.
        for (int i = 0; i < BOSS_BOARDS; ++i)
            add(offsets[i], rects[i]);
    } else {
        add(Vec2(0, 0), crop);
    }
    return boards;
}

void LevelBuilder::placeSecretKey(Boards& boards) {
    const Config* config = Game::Config();
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    // Requiring exactly one board rules out boss levels as well as a failed build.
    if (!config || !picture || !collection || boards.size() != 1)
        return;
    Tessellation* board = boards.front().get();
    User& user = Game::User();
    const User::Museum& museum = user.CurrentMuseum();
    const std::string& id = collection->CollectionId();
    // The key is offered only where the selected picture is the one progress has reached, so
    // replaying an earlier picture gives none.
    const bool frontier = museum.getSelected(id) == museum.getProgress(id);
    // Any one of these withholds the key: the shop is off, the player already holds three keys,
    // the picture has none or its key was taken, the gift score is at 100, or a special mode is
    // running.
    if (!config->ShopEnabled() || user.KeyCount() >= KEY_COUNT_FOR_CHESTS || !frontier ||
        !picture->SecretKey() || Game::CurrentGiftScore() == 100 ||
        museum.isSecretKeyTaken(id, picture->IndexInCollection()) || SpecialMode::Inst().Enabled())
        return;
    if (board->Tiles().empty())
        return;
    // The empty check above guarantees that there is at least one index to draw.
    const int index = engine::Random::shared().below(static_cast<int>(board->Tiles().size()));
    TileScript* tile = board->Tiles()[static_cast<size_t>(index)].get();
    if (!tile)
        return;
    // As a child of the tile, the key follows its moves, turns and growth without code of its own.
    GameObject* key = GameObject::create("secret_key", &tile->transform());
    key->transform().setLocalPosition(Vec3(0.0f, 0.0f, -0.1f));
    // The shorter side of the cell sets both scales, so the key stays square and does not stick
    // out of a narrow cell.
    const float s = std::min(board->CellSize().x, board->CellSize().y);
    key->transform().setLocalScale(Vec3(s, s, 1.0f));
    auto& renderer = key->addComponent<engine::MeshRenderer>();
    renderer.setMesh(engine::Mesh::quad(1.0f, 1.0f));
    if (std::optional<engine::Material> material = engine::Material::load("secret_key_mat"))
        renderer.setMaterial(std::move(*material));
    // Drawn two sorting steps above the resting tiles, so its own tile does not cover it.
    renderer.setSortingOrder(BoardDrag::TILE_SORTING_ORDER + 2);
    board->setSecretKeyTile(tile);
}

std::shared_ptr<engine::Texture> LevelBuilder::giftIconTexture() {
    // The box fills over main-museum levels only; elsewhere its milestone is not this level's.
    if (Game::CurrentGiftScore() != 100 || Game::User().CurrentMuseumId() != Config::MAIN_MUSEUM)
        return nullptr;
    // The gift is a secret picture: without the secret museum or its collection there is none.
    const Config::MuseumDesc* secret = Game::SecretMuseumDesc();
    if (!secret)
        return nullptr;
    User::Museum& museum = Game::User().SecretMuseum();
    const std::string id = museum.getCurrentCollectionId();
    const Config::CollectionDesc* collection = id.empty() ? nullptr : secret->getCollectionDesc(id);
    if (!collection)
        return nullptr;
    // A negative index means no fogged picture is left, and so no gift picture.
    const int index = museum.getFirstFogged(id, false);
    const Config::PictureDesc* picture = index >= 0 ? collection->picture(index) : nullptr;
    if (!picture)
        return nullptr;
    std::shared_ptr<engine::Texture> texture = TextureLoader::GetTextureFromGfx(picture->Path());
    // A gift picture whose image fails to load still gets a placeholder, so that failure is not
    // mistaken for a gift that is no picture.
    return texture ? texture : placeholderTexture();
}

void LevelBuilder::placeBackPlane(GameObject* location, engine::Collider* plane) {
    if (!location)
        return;
    if (plane)
        if (GameObject* spot = location->find("spot")) {
            // The world pose is copied and the plane keeps its parent. Without a "spot" the plane
            // stays where it is, and the background is still handled below.
            plane->transform().setPosition(spot->transform().position());
            plane->transform().setRotation(spot->transform().rotation());
        }

    GameObject* background = location->find("background");
    engine::BaseRenderer* renderer =
        background ? background->getComponent<engine::BaseRenderer>() : nullptr;
    if (!renderer)
        return;
    const SpecialMode::Level* special = SpecialMode::Inst().Current();
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    const Config::CollectionDesc* collection = Game::CurrentCollectionDesc();
    std::optional<engine::Material> material;
    // The order sets the priority: a special level wins over the secret museum, which wins over an
    // event collection. "event." may stand anywhere in the collection's id.
    if (special) {
        material = engine::Material::load("mat/background_white");
        if (material)
            material->setColor(special->BgColor());
    } else if (museum && museum->Secret()) {
        material = engine::Material::load("mat/background_secret");
    } else if (collection && collection->CollectionId().find("event.") != std::string::npos) {
        material = engine::Material::load("mat/background_event");
    }
    // A missing material resource keeps the room's own.
    if (material)
        renderer->setMaterial(std::move(*material));
}

// The arguments are taken by value because the coroutine outlives the call: it must keep its own
// list of tiles across the suspensions.
engine::Task LevelBuilder::flyTilesIn(std::vector<engine::Ref<TileScript>> tiles, Vec2 bounds,
                                      bool orthographic, bool boss) {
    struct Flight {
        engine::Ref<TileScript> tile;
        Vec3 from;
        Vec3 to;
    };
    std::vector<Flight> flights;
    const float h = 0.15f * std::max(bounds.x, bounds.y);
    for (const engine::Ref<TileScript>& ref : tiles) {
        TileScript* tile = ref.get();
        if (!tile)
            continue;
        // The tile's position at this moment becomes its landing place, so it must already be in
        // its cell.
        const Vec3 target = tile->transform().position();
        Vec3 uvw = target;
        uvw.y += 0.75f * bounds.y;
        // The start is pushed away from a point 0.75 of the bounds' height below the origin, so
        // higher tiles start further off. With bounds 5.61 x 10, h is 1.5; a tile bound for (1, 2,
        // 0) has uvw (1, 9.5, 0) and starts at (2.125, 23.375, 0). A tile almost on that point
        // would hardly move, so it is simply lifted by 1.5 * h.
        Vec3 from = uvw.length() < 0.01f ? target + Vec3(0.0f, 1.5f, 0.0f) * h
                                         : target + Vec3(0.75f * uvw.x, 1.5f * uvw.y, uvw.z) * h;
        // The tile is moved before it is shown, so it does not flash in its final cell.
        tile->transform().setPosition(from);
        tile->show(true);
        tile->setSortingOrder(BoardDrag::TILE_SORTING_ORDER);
        flights.push_back({tile, from, target});
    }

    co_await engine::nextFrame();
    const float speed = orthographic ? 1.0f : 0.5f;
    bool soundPlayed = false;
    float p = 0.0f;
    for (;;) {
        // The cap at 1 makes the last step land exactly, however long the frame was.
        p = std::min(1.0f, p + engine::Time::deltaTime() * speed);
        // The flag keeps the sound to one play. A single long frame that jumps from below half to
        // the end still plays it before the loop ends.
        if (!soundPlayed && (p > 0.5f || p >= 1.0f)) {
            soundPlayed = true;
            SoundManager::GetInstance().Play(boss ? SoundManager::Effect::BossLevelStart
                                                  : SoundManager::Effect::GameStart);
        }
        // A smooth start and stop: p = 0.25 gives 0.156, p = 0.5 gives 0.5 and p = 1 gives 1,
        // where the scale is back to one and the turn to zero.
        const float a = 3.0f * p * p - 2.0f * p * p * p;
        const float b = engine::clamp01(a);
        // The reference is tested again each frame, since a tile may be destroyed while the flight
        // is suspended.
        for (const Flight& flight : flights)
            if (TileScript* tile = flight.tile.get()) {
                tile->transform().setPosition(flight.from + (flight.to - flight.from) * b);
                tile->transform().setLocalScale(Vec3(a, a, a));
                // The turn grows with the target's x: a tile bound for x = 1 starts a full turn
                // away, one at x = -1 turns the other way, and one at x = 0 does not turn.
                tile->transform().setLocalEulerAngles(
                    Vec3(0.0f, 0.0f, (1.0f - a) * flight.to.x * -360.0f));
            }
        // Tested after the poses are set, so the final pose is applied before leaving.
        if (p >= 1.0f)
            break;
        co_await engine::nextFrame();
    }
}
