// A clean engine and game state for board tests, boards filled with real tile components, and
// the player's move applied by the same rule a drag applies (`Board::apply`).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "game/core/Game.h"
#include "game/level/Board.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class BoardFixture : public ::testing::Test {
  protected:
    // Boards are offset from the origin so a sign slip in the geometry shows.
    static constexpr engine::Vec2 OFFSET{1.0f, 2.0f};

    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Engine::initialize();
        engine::Random::shared().setSeed(1234);
    }
    void TearDown() override {
        mBoards.clear();
        engine::StaticState::resetAll();
    }

    // A solved board of unit cells centred on OFFSET, one tile object per cell.
    Tessellation& makeBoard(int width, int height) {
        auto w = static_cast<float>(width), h = static_cast<float>(height);
        mBoards.push_back(std::make_unique<Tessellation>(OFFSET, engine::Vec2{w, h}, w / h, width,
                                                         height, engine::Rect{0, 0, 1, 1}));
        Tessellation& board = *mBoards.back();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                auto* object = engine::GameObject::create("tile:" + std::to_string(x) + "-" +
                                                          std::to_string(y));
                auto& tile = object->addComponent<TileScript>();
                tile.setTessellation(&board);
                tile.setRightPosition({x, y});
                tile.setCurrentPosition({x, y});
                board.Tiles().push_back(&tile);
            }
        return board;
    }

    // Solved column (row) index at each current column (row), read along row 0 (column 0).
    static std::vector<int> columnOrder(const Tessellation& board) {
        std::vector<int> order;
        for (int x = 0; x < board.Width(); ++x)
            order.push_back(board.getTile(x, 0) ? board.getTile(x, 0)->RightPosition().x : -1);
        return order;
    }
    static std::vector<int> rowOrder(const Tessellation& board) {
        std::vector<int> order;
        for (int y = 0; y < board.Height(); ++y)
            order.push_back(board.getTile(0, y) ? board.getTile(0, y)->RightPosition().y : -1);
        return order;
    }

    // Every cell holds exactly one tile, and that tile is the one the row and column orders
    // read off row 0 and column 0 put there.
    static void expectRowTimesColumn(const Tessellation& board) {
        std::vector<int> cols = columnOrder(board), rows = rowOrder(board);
        std::vector<int> seen(static_cast<size_t>(board.Width() * board.Height()), 0);
        for (const auto& ref : board.Tiles()) {
            IntVec2 c = ref->CurrentPosition();
            ASSERT_TRUE(c.x >= 0 && c.x < board.Width() && c.y >= 0 && c.y < board.Height());
            ++seen[static_cast<size_t>(c.y * board.Width() + c.x)];
            EXPECT_EQ(ref->RightPosition(),
                      (IntVec2{cols[static_cast<size_t>(c.x)], rows[static_cast<size_t>(c.y)]}));
        }
        for (int n : seen)
            ASSERT_EQ(n, 1);
    }

    // Puts solved column cols[i] at current column i and solved row rows[i] at current row i.
    static void setOrder(Tessellation& board, const std::vector<int>& cols,
                         const std::vector<int>& rows) {
        auto indexOf = [](const std::vector<int>& v, int value) {
            return static_cast<int>(std::find(v.begin(), v.end(), value) - v.begin());
        };
        for (const auto& ref : board.Tiles())
            ref->setCurrentPosition(
                {indexOf(cols, ref->RightPosition().x), indexOf(rows, ref->RightPosition().y)});
    }

    // Moves the block of `length` lines starting at current line `first` so that it starts at
    // `to`, by the game's own move rule.
    static void moveLines(Tessellation& board, bool horizontal, int first, int length, int to) {
        std::optional<Board> after = Board::of(board);
        ASSERT_TRUE(after.has_value());
        ASSERT_TRUE(after->apply(Move{horizontal, first, length, to}));
        for (const auto& ref : board.Tiles())
            ref->setCurrentPosition(after->cellOf(ref->RightPosition()));
    }

    // Drags tile1's line, with the lines joined to it, so that tile1's line lands where
    // tile2's is: what the player does when following the hint.
    static void applyHint(Tessellation& board, const TileScript& tile1, const TileScript& tile2) {
        bool horizontal = tile1.CurrentPosition().y == tile2.CurrentPosition().y;
        IntVec2 f = tile1.CurrentPosition();
        int focus = horizontal ? f.x : f.y;
        int count = horizontal ? board.Width() : board.Height();
        auto at = [&](int line) {
            return horizontal ? board.getTile(line, f.y) : board.getTile(f.x, line);
        };
        int first = focus, last = focus;
        while (first > 0 && Tessellation::isRightNeighbors(at(first - 1), at(first), horizontal))
            --first;
        while (last + 1 < count &&
               Tessellation::isRightNeighbors(at(last), at(last + 1), horizontal))
            ++last;
        int target = horizontal ? tile2.CurrentPosition().x : tile2.CurrentPosition().y;
        moveLines(board, horizontal, first, last - first + 1, first + target - focus);
    }

    std::vector<std::unique_ptr<Tessellation>> mBoards;
};
