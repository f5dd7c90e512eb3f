// What the main thread pays for a painting when the game asks for it: a decode there and then
// (no prefetch, the earlier way) against taking a decode the worker threads finished while the
// previous level played (the frame's poll that lands it and the take). The gallery's kind
// too: drawn small and trilinear, so the earlier way also built the mipmap chain on the main
// thread at upload, where the prefetch builds it beside the decode. Each painting of the main
// assets in turn, so the figure is a real painting's size, not a tiny test image.
#include "engine/io/Resources.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/RenderDevice.h"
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

// The upload's own chain, as the renderer builds it when none came with the decode.
void mipmapsAtUpload(const engine::Texture& texture) {
    if (texture.prebuiltMipmaps())
        return;
    engine::RenderDevice::mipmapChain(
        texture.width(), texture.height(), texture.bottomUpPixels(),
        [](int, int, int, const uint8_t* rgba) { benchmark::DoNotOptimize(rgba); });
}

void BM_PictureDecodedOnAsk(benchmark::State& state) {
    setUp();
    const bool gallery = state.range(0) != 0;
    size_t i = 0;
    for (auto _ : state) {
        auto texture = TextureLoader::GetTextureFromGfx(PAINTINGS[i++ % 2]);
        if (gallery && texture)
            mipmapsAtUpload(*texture);
        benchmark::DoNotOptimize(texture);
    }
}

void BM_PictureTakenAfterPrefetch(benchmark::State& state) {
    setUp();
    const bool gallery = state.range(0) != 0;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const char* path = PAINTINGS[i++ % 2];
        TextureLoader::prefetch(path, gallery);
        // The level plays for far longer than a decode takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        state.ResumeTiming();
        // The next frame's start lands the decode; the level or the gallery takes it.
        engine::ImageDecodeQueue::poll();
        auto texture = TextureLoader::GetTextureFromGfx(path);
        if (gallery && texture)
            mipmapsAtUpload(*texture);
        benchmark::DoNotOptimize(texture);
    }
}

} // namespace

BENCHMARK(BM_PictureDecodedOnAsk)
    ->ArgName("gallery")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureTakenAfterPrefetch)
    ->ArgName("gallery")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

BENCHMARK_MAIN();
