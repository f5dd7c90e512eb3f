// A level scene on the headless engine for the controller's tests: a small configuration, an
// in-memory data folder, a camera looking at the back plane, the real HUD and effects from the
// assets, fixed frame time and seed, and a scripted finger that touches board cells through
// the same input path a player's finger takes.
#pragma once

#include "../SceneFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/rvmeter/RvMeterScript.h"
#include "game/gallery/GalleryScript.h"
#include "game/level/GameScript.h"
#include "game/level/SpecialMode.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"
#include "game/level/hud/GameUI.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"
#include "sdk/Services.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace level_test {

// Two main collections (the second picture carries a key, the third is a boss), a fogged
// secret collection. No picture has an image: the level shows its placeholder.
inline const char* CONFIG = R"(<?xml version="1.0" encoding="utf-8"?>
<gamedata version="1" bonus_reward="25" frame_cost="150" shop_enabled="true">
  <museum id="main">
    <collection id="first" unlock_cost="0">
      <picture path="gfx/test_one" cost="100" gift_score="25" />
      <picture path="gfx/test_two" cost="120" gift_score="50" secret_key="1" />
      <picture path="gfx/test_boss" cost="250" gift_score="75" boss="1" />
    </collection>
    <collection id="second" unlock_cost="300">
      <picture path="gfx/test_four" cost="130" gift_score="100" />
      <picture path="gfx/test_five" cost="140" />
    </collection>
  </museum>
  <museum id="mainsecret">
    <collection id="hidden" unlock_cost="0" fogged="1">
      <picture path="gfx/test_secret" />
    </collection>
  </museum>
</gamedata>)";

// The named objects the controller looks for; the room itself is left out.
inline const char* SCENE = R"(<scene name="level_test">
  <object name="camera_object">
    <object name="camera">
      <transform position="0,0,-20" />
      <component type="Camera" fieldOfView="49" />
      <component type="GameCameraLerp" />
    </object>
  </object>
  <object name="backplane">
    <component type="PlaneCollider" />
    <object name="final_frame" />
    <object name="final_frame_boss" />
  </object>
  <object name="level">
    <component type="GameScript" />
  </object>
</scene>)";

// A board overlay that does not depend on the level's art.
inline const char* OVERLAY = R"(<object name="disabled_tessellation">
  <component type="MeshRenderer" mesh="quad" size="5.6,10" shader="unlit/transparent" />
  <component type="DisabledObjectScript" />
</object>)";

} // namespace level_test

class GameScriptFixture : public SceneFixture {
  protected:
    static constexpr int FINGER = 3;

    // The two phone shapes the layout must hold on: the reference screen and a tall one.
    struct Phone {
        const char* name;
        int width, height;
    };
    static constexpr Phone PHONES[] = {{"540x960", 540, 960}, {"tall 1080x2400", 1080, 2400}};

    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
        engine::Resources::setMemory("config", level_test::CONFIG);
        engine::Resources::setMemory("scenes/level_test", level_test::SCENE);
        engine::Resources::setMemory("game/disabled_tessellation_pref", level_test::OVERLAY);
        // The level leaves for the gallery; the museum itself is not what these tests look at.
        engine::Resources::setMemory("scenes/gallery", "<scene name=\"gallery\" />");
        mDisk = std::make_unique<FakeFileSystem>();
        engine::Storage::setFileSystem(mDisk.get());
        engine::Storage::setDataDir("/data");
        engine::Engine::initialize();
        registerGameComponents();
        engine::Random::shared().setSeed(42);
        Game::checkInit();
    }

    void TearDown() override { engine::StaticState::resetAll(); }

    // The player's progress: `pictures` restored in the first collection, that many selected.
    static void selectPicture(int index) {
        User::Museum& museum = Game::User().MainMuseum();
        museum.setSelected("first", index);
    }
    static void restore(int pictures) {
        User::Museum& museum = Game::User().MainMuseum();
        for (int i = 0; i < pictures; ++i)
            museum.incProgress();
        for (int i = 0; i < pictures; ++i)
            Game::User().incTotalProgress();
    }

    void stepSeconds(float seconds) { step(static_cast<int>(seconds / DT + 0.5f)); }
    // Steps until `done` holds, at most `frames` frames; answers whether it came true.
    bool stepUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            step();
        }
        return done();
    }

    // Waits for the meter overlay that follows a granted video, presses its Next once it can be
    // pressed and runs until the overlay is gone and the caller's reward is granted.
    bool passRvMeter() {
        RvMeterScript* overlay = nullptr;
        if (!stepUntil(
                [&] {
                    engine::GameObject* o = RvMeterScript::Instance();
                    overlay = o ? o->getComponent<RvMeterScript>() : nullptr;
                    return overlay && overlay->NextEnabled();
                },
                600))
            return false;
        overlay->handleNextClicked();
        return stepUntil([] { return RvMeterScript::Instance() == nullptr; }, 600);
    }

    // Loads the level and runs it until the tiles have flown in.
    void startLevel() {
        engine::SceneManager::loadScene("level_test");
        step();
        ASSERT_NE(level(), nullptr);
        ASSERT_TRUE(stepUntil([this] { return board() && !level()->TouchLocked(); }));
        step();
    }

    GameScript* level() const {
        for (engine::Scene* scene : engine::SceneManager::scenes())
            for (engine::GameObject* root : scene->rootObjects())
                if (auto* script = root->getComponentInChildren<GameScript>())
                    return script;
        return nullptr;
    }
    Tessellation* board() const { return level() ? level()->Tessellation() : nullptr; }
    GameUI* hud() const { return level() ? level()->GameUI() : nullptr; }

    // The board as columns and rows of solved indices: columns[x] is the solved column shown
    // at column x, rows[y] the solved row shown at row y.
    void arrange(const std::vector<int>& columns, const std::vector<int>& rows) {
        Tessellation* b = board();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(static_cast<int>(columns.size()), b->Width());
        ASSERT_EQ(static_cast<int>(rows.size()), b->Height());
        for (const auto& ref : b->Tiles()) {
            TileScript* tile = ref.get();
            const IntVec2 right = tile->RightPosition();
            const int x = static_cast<int>(std::find(columns.begin(), columns.end(), right.x) -
                                           columns.begin());
            const int y =
                static_cast<int>(std::find(rows.begin(), rows.end(), right.y) - rows.begin());
            tile->finishFlight();
            tile->setCurrentPosition({x, y});
        }
        b->updatePositions();
    }
    void solveAllBut(int columnA, int columnB) {
        std::vector<int> columns(static_cast<size_t>(board()->Width()));
        std::vector<int> rows(static_cast<size_t>(board()->Height()));
        for (size_t i = 0; i < columns.size(); ++i)
            columns[i] = static_cast<int>(i);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<int>(i);
        std::swap(columns[static_cast<size_t>(columnA)], columns[static_cast<size_t>(columnB)]);
        arrange(columns, rows);
    }
    static std::vector<int> columnOrder(const Tessellation& b) {
        std::vector<int> order;
        for (int x = 0; x < b.Width(); ++x)
            order.push_back(b.getTile(x, 0)->RightPosition().x);
        return order;
    }
    static std::vector<int> rowOrder(const Tessellation& b) {
        std::vector<int> order;
        for (int y = 0; y < b.Height(); ++y)
            order.push_back(b.getTile(0, y)->RightPosition().y);
        return order;
    }

    // A board-plane point of the current board as the finger sees it on the screen.
    engine::Vec2 screenOf(engine::Vec3 boardPoint) const {
        const engine::Camera* camera = level()->Camera();
        const engine::Vec3 world =
            level()->BackPlaneCollider()->transform().transformPoint(boardPoint);
        const engine::Vec3 screen = camera->worldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    engine::Vec3 cellCentre(int x, int y) const { return board()->getTargetPosition(x, y); }

    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine::Input::injectTouch(FINGER, phase, at);
        step();
    }
    // Presses the board at `from`, moves by `delta` (board units) in `steps` frames, releases,
    // and lets the tiles land.
    void drag(engine::Vec3 from, engine::Vec3 delta, int steps = 6) {
        touch(engine::TouchPhase::Began, screenOf(from));
        for (int k = 1; k <= steps; ++k)
            touch(engine::TouchPhase::Moved,
                  screenOf(from + delta * (static_cast<float>(k) / static_cast<float>(steps))));
        touch(engine::TouchPhase::Ended, screenOf(from + delta));
        step(12);
    }
    void dragCells(int x, int y, int cellsRight, int cellsDown) {
        const engine::Vec2 cell = board()->CellSize();
        drag(cellCentre(x, y), engine::Vec3(cell.x * cellsRight, -cell.y * cellsDown, 0.0f));
    }
    void tap(engine::Vec3 at) {
        touch(engine::TouchPhase::Began, screenOf(at));
        touch(engine::TouchPhase::Ended, screenOf(at));
        step(2);
    }

    std::optional<std::string> saveFile() const { return mDisk->content("/data/savedata"); }
};
