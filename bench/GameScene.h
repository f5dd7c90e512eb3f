// The set-up the scene benchmarks share: the engine started again on the shipped assets and a
// portrait phone screen, saving into a data folder of the benchmark's own (never a player's
// save), and the frame counters the drawing benchmarks report.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/GameComponents.h"
#include "game/core/Game.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// Drops the previous run's engine and, unless keepGame, the game's statics with it, so each
// benchmark builds its scene from nothing.
inline void startEngine(const std::string& dataDir, bool keepGame = false) {
    engine::Engine::shutdown();
    if (!keepGame)
        Game::resetForTests();
    engine::Resources::setRoot(FRESCO_SOURCE_DIR "/assets");
    engine::Storage::setDataDir(dataDir);
    engine::Engine::initialize();
    registerGameComponents();
    engine::Screen::setSize(540, 960);
}

// Leaves nothing behind for the next benchmark: no scene, no pointer state, no cached template.
inline void stopEngine() {
    engine::Engine::shutdown();
    engine::EventSystem::reset();
    engine::Template::clearCache();
}

// What a drawing benchmark reports after `frames` iterations that each forced a draw.
inline void frameCounters(benchmark::State& state, long long drawnBefore, int frames) {
    const engine::Renderer& renderer = engine::Renderer::instance();
    if (renderer.framesDrawn() - drawnBefore != frames)
        state.SkipWithError("a frame was not drawn");
    const auto& stats = renderer.stats();
    state.counters["draw_calls"] = stats.device.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["ui_batches"] = stats.uiBatches;
    state.counters["vertices"] = static_cast<double>(stats.device.vertices);
}

} // namespace bench
