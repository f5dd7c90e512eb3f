// Dragging on the level: when a drag starts and along which axis, which lines are picked up,
// how the block stays on the board and what it displaces, counted moves, joined seams with
// their coin bursts and secret bonuses, boss boards, the secret key, and touches the level
// cannot take.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/level/DisabledObjectScript.h"
#include "game/level/GameScriptFixture.h"
#include "game/level/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::TouchPhase;
using engine::Vec3;

namespace {

// Burst templates that stay put, so the test can count them.
void countableBursts() {
    engine::Resources::setMemory("game/coin_vert_particles_pref", "<object name=\"test_coins\" />");
    engine::Resources::setMemory("game/coin_horz_particles_pref", "<object name=\"test_coins\" />");
}

int burstCount(GameScript& level) {
    int count = 0;
    for (const auto& child : level.BackPlaneCollider()->gameObject().children())
        if (child->name() == "test_coins" && !child->destroyPending())
            ++count;
    return count;
}

} // namespace

class GameScriptDragTest : public GameScriptFixture {};

TEST_F(GameScriptDragTest, DragStartsPastTheThresholdAlongTheAxisThatCanMove) {
    struct Case {
        const char* name;
        Vec3 delta;
        bool rowsSolved;
        GameScript::DragMode mode;
        int moves;
    };
    const Case cases[] = {
        {"a 0.05 nudge", {0.05f, 0.0f, 0.0f}, false, GameScript::DragMode::None, 0},
        {"mostly up", {0.2f, 0.3f, 0.0f}, false, GameScript::DragMode::Vertical, 1},
        {"mostly up, rows whole", {0.2f, 0.3f, 0.0f}, true, GameScript::DragMode::Horizontal, 1},
        {"sideways", {0.3f, 0.05f, 0.0f}, false, GameScript::DragMode::Horizontal, 1},
        {"up, 0.08 short", {0.0f, 0.08f, 0.0f}, false, GameScript::DragMode::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        startLevel();
        arrange({1, 0, 2},
                c.rowsSolved ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{1, 0, 3, 2});
        const Vec3 from = cellCentre(1, 1);
        touch(TouchPhase::Began, screenOf(from));
        for (int k = 1; k <= 4; ++k)
            touch(TouchPhase::Moved, screenOf(from + c.delta * (k / 4.0f)));
        EXPECT_EQ(level()->CurrentDragMode(), c.mode);
        touch(TouchPhase::Ended, screenOf(from + c.delta));
        step(12);
        EXPECT_EQ(Game::CurrentLevelMoves, c.moves);
        EXPECT_EQ(level()->CurrentDragMode(), GameScript::DragMode::None);
        EXPECT_TRUE(level()->Captured().empty());
        // Too short to reach another cell: the board is as it was.
        EXPECT_EQ(columnOrder(*board()), (std::vector<int>{1, 0, 2}));
        TearDown();
    }
}

TEST_F(GameScriptDragTest, BlockStaysOnTheBoardAndTheLinesItPassesCloseUp) {
    Game::CustomBounds = 3; // 5 x 9
    startLevel();
    ASSERT_EQ(board()->Width(), 5);
    std::vector<int> rows{1, 0, 3, 2, 5, 4, 7, 6, 8};

    // A lone column dragged two cells right lands in column 2; columns 1 and 2 hop left.
    arrange({0, 2, 1, 4, 3}, rows);
    dragCells(0, 4, 2, 0);
    EXPECT_EQ(columnOrder(*board()), (std::vector<int>{2, 1, 0, 4, 3}));
    EXPECT_EQ(Game::CurrentLevelMoves, 1);

    // Columns 3 and 4 are joined and go together: they cannot move right, and one cell left
    // sends the column at 2 to 4.
    arrange({1, 0, 4, 2, 3}, rows);
    dragCells(3, 4, 1, 0);
    EXPECT_EQ(columnOrder(*board()), (std::vector<int>{1, 0, 4, 2, 3}));
    dragCells(3, 4, -1, 0);
    EXPECT_EQ(columnOrder(*board()), (std::vector<int>{1, 0, 2, 3, 4}));

    // The same for rows: row 0 dragged three rows down.
    arrange({1, 0, 4, 2, 3}, {0, 2, 1, 4, 3, 6, 5, 8, 7});
    dragCells(2, 0, 0, 3);
    EXPECT_EQ(rowOrder(*board()), (std::vector<int>{2, 1, 4, 0, 3, 6, 5, 8, 7}));

    // Every drag counted, even the one that ended where it began; all tiles rest on cells.
    EXPECT_EQ(Game::CurrentLevelMoves, 4);
    for (const auto& tile : board()->Tiles()) {
        EXPECT_EQ(tile->Flying(), TileScript::FlyMode::None);
        const Vec3 at = tile->transform().localPosition();
        const Vec3 cell =
            board()->getTargetPosition(tile->CurrentPosition().x, tile->CurrentPosition().y);
        EXPECT_NEAR((at - cell).length(), 0.0f, 1e-4f);
    }
}

TEST_F(GameScriptDragTest, JoinedLinesTravelTogetherExceptInHardMode) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard mode" : "normal");
        SetUp();
        Game::CustomBounds = 3;
        Game::HardmodeAvailable = hard;
        Game::Hardmode = hard;
        startLevel();
        arrange({0, 1, 3, 2, 4}, {1, 0, 3, 2, 5, 4, 7, 6, 8});
        dragCells(0, 4, 1, 0);
        EXPECT_EQ(columnOrder(*board()),
                  hard ? (std::vector<int>{1, 0, 3, 2, 4}) : (std::vector<int>{3, 0, 1, 2, 4}));
        TearDown();
    }
}

TEST_F(GameScriptDragTest, MovesAreCountedAndReportedOnce) {
    engine::LogCapture log;
    int raised = 0;
    auto connection = Game::EventTilesMoved.subscribe([&raised] { ++raised; });
    startLevel();
    arrange({1, 0, 2}, {1, 0, 3, 2});
    for (int i = 0; i < 6; ++i)
        drag(cellCentre(1, 2), Vec3(0.3f, 0.0f, 0.0f));
    EXPECT_EQ(Game::CurrentLevelMoves, 6);
    EXPECT_EQ(raised, 6);
    EXPECT_EQ(log.count("Analytics level_started: 1"), 1);
    EXPECT_EQ(log.count("Analytics churn: Churn:Level_1:1-4"), 1);
    EXPECT_EQ(log.count("Analytics churn: Churn:Level_1:5-9"), 1);
    EXPECT_EQ(log.count("Analytics churn: "), 2);
}

TEST_F(GameScriptDragTest, SeamsBurstWhenNewlyJoinedAndTheirBonusCountsOnce) {
    countableBursts();
    startLevel();
    GameScript& game = *level();
    arrange({1, 0, 2}, {2, 0, 3, 1});
    // Hidden bonuses are drawn for this board until row seam 0 is among them.
    for (int i = 0; i < 100 && !board()->hasSecretBonus(0, false); ++i)
        board()->initSecretBonuses(5);
    ASSERT_TRUE(board()->hasSecretBonus(0, false));
    int rowBonuses = 0;
    for (int seam = 0; seam < 3; ++seam)
        rowBonuses += board()->hasSecretBonus(seam, false) ? 1 : 0;

    // Rows 0 and 1 meet: one burst.
    dragCells(0, 3, 0, -1);
    ASSERT_EQ(rowOrder(*board()), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(burstCount(game), 1);
    EXPECT_EQ(game.SecretBonusCounter(), 1);

    // Broken and mended within one drag: nothing new at the release.
    const Vec3 from = cellCentre(0, 0);
    const float cell = board()->CellSize().y;
    touch(TouchPhase::Began, screenOf(from));
    for (float dy : {-0.3f, -0.7f, -1.2f, -0.7f, -0.2f, 0.0f})
        touch(TouchPhase::Moved, screenOf(from + Vec3(0.0f, dy * cell, 0.0f)));
    touch(TouchPhase::Ended, screenOf(from));
    step(12);
    ASSERT_EQ(rowOrder(*board()), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(burstCount(game), 1);

    // Broken by one move...
    dragCells(0, 0, 0, 1);
    ASSERT_EQ(rowOrder(*board()), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(burstCount(game), 1);
    // ...and mended by the next: it bursts again with the other seams that move joined, but
    // its bonus was paid the first time.
    dragCells(0, 2, 0, -1);
    ASSERT_EQ(rowOrder(*board()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(burstCount(game), 4);
    EXPECT_EQ(game.SecretBonusCounter(), rowBonuses);
    EXPECT_EQ(Game::CurrentLevelMoves, 4);
}

TEST_F(GameScriptDragTest, BossBoardsArePlayedInTurn) {
    countableBursts();
    for (int i = 0; i < 20; ++i)
        Game::User().incTotalProgress();
    selectPicture(2);
    Game::User().MainMuseum().setLevelStarted("first", 2, true);
    startLevel();
    GameScript& game = *level();
    ASSERT_EQ(game.Tessellations().size(), 4u);
    for (const auto& b : game.Tessellations()) {
        EXPECT_EQ(b->Width(), 5);
        EXPECT_EQ(b->Height(), 9);
    }
    if (GameUI* ui = hud(); ui && ui->ProgressBar()) {
        EXPECT_EQ(ui->ProgressBar()->bossParts(), 4);
    }

    // 2.5 seconds after the start the camera flies to board 0 (square in front of it, at least
    // as near as the usual zoom, and lower when the HUD needs the room) and the others wait
    // dimmed.
    stepSeconds(4.0f);
    const Vec3 at = game.BackPlaneCollider()->transform().inverseTransformPoint(
        game.Camera()->transform().position());
    const engine::Vec2 centre = game.Tessellations()[0]->Center();
    EXPECT_NEAR(at.x, centre.x, 1e-3f);
    EXPECT_LE(at.z, GameScript::BOSS_ZOOM_Z + 1e-3f);
    EXPECT_LT(std::abs(at.y - centre.y), game.Tessellations()[0]->PictureBounds().y / 2.0f);
    for (size_t i = 1; i < 4; ++i) {
        const DisabledObjectScript* overlay = game.Tessellations()[i]->DisabledObject();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->State(), DisabledObjectScript::ShowState::Shown);
        EXPECT_FALSE(overlay->EnabledColor());
    }

    // The move that finishes board 0 moves play on and pays no burst.
    solveAllBut(0, 1);
    dragCells(0, 4, 1, 0);
    EXPECT_EQ(game.CurrentTessellation(), 1);
    EXPECT_FALSE(game.Complete());
    EXPECT_EQ(burstCount(game), 0);
    stepSeconds(1.5f);
    EXPECT_TRUE(game.Tessellations()[0]->DisabledObject()->EnabledColor());
    EXPECT_EQ(game.Tessellations()[1]->DisabledObject()->State(),
              DisabledObjectScript::ShowState::Hidden);
    if (GameUI* ui = hud(); ui && ui->ProgressBar()) {
        EXPECT_EQ(ui->ProgressBar()->currentBossStep(), 1);
    }
}

TEST_F(GameScriptDragTest, TappingTheKeyTileTakesTheKeyButDraggingItDoesNot) {
    restore(1);
    selectPicture(1);
    startLevel();
    TileScript* keyTile = board()->SecretKeyTile();
    ASSERT_NE(keyTile, nullptr);
    ASSERT_NE(keyTile->gameObject().find("secret_key"), nullptr);

    arrange({1, 0, 2}, {1, 0, 3, 2});
    const IntVec2 cell = keyTile->CurrentPosition();
    drag(cellCentre(cell.x, cell.y), Vec3(0.3f, 0.0f, 0.0f));
    EXPECT_EQ(board()->SecretKeyTile(), keyTile);

    const IntVec2 now = keyTile->CurrentPosition();
    tap(cellCentre(now.x, now.y));
    EXPECT_EQ(board()->SecretKeyTile(), nullptr);
    EXPECT_EQ(keyTile->gameObject().find("secret_key"), nullptr);
    EXPECT_EQ(Game::CurrentLevelMoves, 1);
    // The key flies to the first free slot and is the player's when it lands.
    EXPECT_EQ(Game::User().KeyCount(), 0);
    stepSeconds(1.0f);
    EXPECT_EQ(Game::User().KeyCount(), 1);
    EXPECT_TRUE(Game::User().MainMuseum().isSecretKeyTaken("first", 1));
    tap(cellCentre(now.x, now.y));
    stepSeconds(1.0f);
    EXPECT_EQ(Game::User().KeyCount(), 1);
}

TEST_F(GameScriptDragTest, ReplayedPictureCarriesNoKey) {
    restore(2);
    selectPicture(1);
    startLevel();
    EXPECT_EQ(board()->SecretKeyTile(), nullptr);
}

TEST_F(GameScriptDragTest, PointsAreReadInTheTurnedPlanesFrameAndAMissTouchesNothing) {
    startLevel();
    GameScript& game = *level();
    engine::Transform& plane = game.BackPlaneCollider()->transform();
    plane.setRotation(engine::Quat::euler(0.0f, 0.0f, 30.0f));
    plane.setPosition(Vec3(0.5f, -0.25f, 1.0f));
    board()->updatePositions();
    const Vec3 point = cellCentre(2, 1);
    const std::optional<Vec3> hit = game.hitBackPlane(screenOf(point));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR((*hit - point).length(), 0.0f, 1e-3f);

    // On the turned plane a drag still moves the column under the finger.
    arrange({1, 0, 2}, {1, 0, 3, 2});
    dragCells(0, 1, 1, 0);
    EXPECT_EQ(columnOrder(*board()), (std::vector<int>{0, 1, 2}));

    // Out of reach: the camera 2000 units back sees the plane beyond the ray's 1000.
    game.Camera()->transform().setPosition(Vec3(0.0f, 0.0f, -2000.0f));
    EXPECT_FALSE(game.hitBackPlane(engine::Vec2(270.0f, 480.0f)).has_value());
    const int moves = Game::CurrentLevelMoves;
    touch(TouchPhase::Began, engine::Vec2(270.0f, 480.0f));
    EXPECT_EQ(game.FocusedTile(), nullptr);
    touch(TouchPhase::Moved, engine::Vec2(400.0f, 480.0f));
    touch(TouchPhase::Ended, engine::Vec2(400.0f, 480.0f));
    step(2);
    EXPECT_EQ(Game::CurrentLevelMoves, moves);
}

TEST_F(GameScriptDragTest, ReleaseAfterTheLevelWasSkippedMidDragLandsTheTiles) {
    startLevel();
    GameScript& game = *level();
    arrange({1, 0, 2}, {1, 0, 3, 2});
    const Vec3 from = cellCentre(0, 1);
    touch(TouchPhase::Began, screenOf(from));
    for (int k = 1; k <= 4; ++k)
        touch(TouchPhase::Moved, screenOf(from + Vec3(0.4f * k, 0.0f, 0.0f)));
    ASSERT_FALSE(game.Captured().empty());
    game.cheatComplete();
    touch(TouchPhase::Ended, screenOf(from + Vec3(1.6f, 0.0f, 0.0f)));
    step(12);
    EXPECT_EQ(Game::CurrentLevelMoves, 0);
    EXPECT_TRUE(game.Captured().empty());
    EXPECT_EQ(game.FocusedTile(), nullptr);
    EXPECT_EQ(game.CurrentDragMode(), GameScript::DragMode::None);
    for (const auto& tile : board()->Tiles()) {
        EXPECT_EQ(tile->CurrentPosition(), tile->RightPosition());
        EXPECT_NEAR(tile->transform().localPosition().z, 0.0f, 1e-5f);
    }
}

TEST_F(GameScriptDragTest, RandomDragsKeepTheBoardRowsTimesColumns) {
    Game::CustomBounds = 3; // 5 x 9
    startLevel();
    const Tessellation& b = *board();
    // Every solved column stands in one current column and every solved row in one row, and
    // no two tiles share a cell.
    auto expectRowsTimesColumns = [&b] {
        std::vector<int> columnOf(static_cast<size_t>(b.Width()), -1);
        std::vector<int> rowOf(static_cast<size_t>(b.Height()), -1);
        std::vector<bool> taken(static_cast<size_t>(b.Width() * b.Height()), false);
        for (const auto& ref : b.Tiles()) {
            const IntVec2 right = ref->RightPosition();
            const IntVec2 at = ref->CurrentPosition();
            ASSERT_TRUE(at.x >= 0 && at.x < b.Width() && at.y >= 0 && at.y < b.Height());
            int& column = columnOf[static_cast<size_t>(right.x)];
            int& row = rowOf[static_cast<size_t>(right.y)];
            if (column == -1)
                column = at.x;
            if (row == -1)
                row = at.y;
            ASSERT_EQ(column, at.x);
            ASSERT_EQ(row, at.y);
            const size_t cell = static_cast<size_t>(at.y * b.Width() + at.x);
            ASSERT_FALSE(taken[cell]);
            taken[cell] = true;
        }
    };
    engine::Random rng(2024);
    const engine::Vec2 cell = b.CellSize();
    for (int i = 0; i < 60 && !level()->Complete(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 from = cellCentre(rng.below(b.Width()), rng.below(b.Height()));
        // Up to a board and a half either way, so some drags leave the board.
        const Vec3 delta(rng.range(-7.0f, 7.0f) * cell.x * (rng.below(2) ? 1.0f : 0.1f),
                         rng.range(-13.0f, 13.0f) * cell.y * (rng.below(2) ? 1.0f : 0.1f), 0.0f);
        const int frames = rng.range(1, 7);
        touch(TouchPhase::Began, screenOf(from));
        for (int k = 1; k <= frames; ++k) {
            touch(TouchPhase::Moved, screenOf(from + delta * (static_cast<float>(k) / frames)));
            ASSERT_NO_FATAL_FAILURE(expectRowsTimesColumns());
        }
        touch(TouchPhase::Ended, screenOf(from + delta));
        step(12);
        ASSERT_NO_FATAL_FAILURE(expectRowsTimesColumns());
        for (const auto& tile : b.Tiles()) {
            const Vec3 atCell =
                b.getTargetPosition(tile->CurrentPosition().x, tile->CurrentPosition().y);
            ASSERT_NEAR((tile->transform().localPosition() - atCell).length(), 0.0f, 1e-4f);
        }
    }
    EXPECT_GT(Game::CurrentLevelMoves, 20);
}
