// The board model on the largest grid (12 x 21, hard mode): a random shuffle of a solved board,
// one hint search on a shuffled board, and the completion and progress tests a move release
// runs. Cell lookups scan the tiles, so these are the board operations whose cost grows fastest.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/level/Tessellation.h"
#include "game/level/TileScript.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int COLUMNS = 12;
constexpr int ROWS = 21;

struct Board {
    std::unique_ptr<Tessellation> board;

    Board() {
        engine::Engine::shutdown();
        engine::Engine::initialize();
        board =
            std::make_unique<Tessellation>(engine::Vec2{0, 0}, engine::Vec2{12, 21}, 12.0f / 21.0f,
                                           COLUMNS, ROWS, engine::Rect{0, 0, 1, 1});
        for (int y = 0; y < ROWS; ++y)
            for (int x = 0; x < COLUMNS; ++x) {
                auto& tile = engine::GameObject::create("tile")->addComponent<TileScript>();
                tile.setTessellation(board.get());
                tile.setRightPosition({x, y});
                tile.setCurrentPosition({x, y});
                board->Tiles().push_back(&tile);
            }
    }
    ~Board() {
        board.reset();
        engine::Engine::shutdown();
    }
    void solve() {
        for (auto& tile : board->Tiles())
            tile->setCurrentPosition(tile->RightPosition());
    }
};

void BM_RandomShuffle(benchmark::State& state) {
    Board b;
    engine::Random::shared().setSeed(7);
    for (auto _ : state) {
        state.PauseTiming();
        b.solve();
        state.ResumeTiming();
        b.board->randomShuffle();
    }
}
BENCHMARK(BM_RandomShuffle);

void BM_FindTutorStep(benchmark::State& state) {
    Board b;
    engine::Random::shared().setSeed(7);
    b.board->randomShuffle();
    for (auto _ : state) {
        TileScript *tile1 = nullptr, *tile2 = nullptr;
        benchmark::DoNotOptimize(b.board->findTutorStep2(3, tile1, tile2));
    }
}
BENCHMARK(BM_FindTutorStep);

void BM_ReleaseChecks(benchmark::State& state) {
    Board b;
    engine::Random::shared().setSeed(7);
    b.board->randomShuffle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.board->calcProgress());
        benchmark::DoNotOptimize(b.board->isComplete());
    }
}
BENCHMARK(BM_ReleaseChecks);

} // namespace

BENCHMARK_MAIN();
