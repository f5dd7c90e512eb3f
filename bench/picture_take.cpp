// What the main thread pays for a level's painting when initLevel asks for it: a decode there
// and then (no prefetch, the earlier way) against taking a decode a worker finished while the
// previous level played. Each painting of the main assets in turn, so the figure is a real
// painting's size, not a tiny test image.
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "game/core/TextureLoader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

const char* const PAINTINGS[] = {"gfx/arcimboldo_librarian", "gfx/arcimboldo_spring"};

void setUp() {
    engine::Resources::setRoot(std::string(FRESCO_SOURCE_DIR) + "/assets");
}

void BM_PictureDecodedOnAsk(benchmark::State& state) {
    setUp();
    size_t i = 0;
    for (auto _ : state) {
        auto texture = TextureLoader::GetTextureFromGfx(PAINTINGS[i++ % 2]);
        benchmark::DoNotOptimize(texture);
    }
}

void BM_PictureTakenAfterPrefetch(benchmark::State& state) {
    setUp();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const char* path = PAINTINGS[i++ % 2];
        TextureLoader::prefetch(path);
        // The level plays for far longer than a decode takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        state.ResumeTiming();
        auto texture = TextureLoader::GetTextureFromGfx(path);
        benchmark::DoNotOptimize(texture);
    }
}

} // namespace

BENCHMARK(BM_PictureDecodedOnAsk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureTakenAfterPrefetch)->Unit(benchmark::kMillisecond)->Iterations(12);

BENCHMARK_MAIN();
