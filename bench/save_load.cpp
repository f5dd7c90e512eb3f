// Saving and loading a save file that holds full progress in every museum, on a generated
// configuration of a full game's size (a main museum of 40 collections, a secret museum and
// a set of event collections), all in memory.
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "tests/support/FakeFileSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Writes an XML configuration as text, completes every collection it describes and keeps the save
// that results, so that saving, loading, configuration parsing and start-up are timed on the same
// data. The benchmarks share one fixture, built on first use, and the game state it sets up
// carries over from one benchmark to the next. Loading and start-up therefore put the kept save
// text back before each pass.
std::string museum(const std::string& id, int collections, int pictures, const char* extra) {
    std::string out = "  <museum id=\"" + id + "\">\n";
    for (int c = 0; c < collections; ++c) {
        const std::string cid = id + "_c" + std::to_string(c);
        out += "    <collection id=\"" + cid + "\" unlock_cost=\"" + std::to_string(c * 100) +
               "\" wall=\"" + std::to_string(1 + c % 4) + "\" " + extra + ">\n";
        // With twelve pictures the secret keys fall at p = 2 and 7 and the boss at p = 11. The
        // gift score wraps below 101, so p = 6 gives 102 % 101 = 1. The comparisons are bools,
        // which to_string writes as 0 or 1.
        for (int p = 0; p < pictures; ++p)
            out += "      <picture path=\"gfx/painter" + std::to_string(c) + "_work" +
                   std::to_string(p) + "\" cost=\"" + std::to_string(100 + 10 * p) +
                   "\" author=\"Author " + std::to_string(p) + "\" name=\"Work " +
                   std::to_string(p) + "\" gift_score=\"" + std::to_string((p * 17) % 101) +
                   "\" secret_key=\"" + std::to_string(p % 5 == 2) + "\" boss=\"" +
                   std::to_string(p == pictures - 1) + "\" year=\"1890\" />\n";
        out += "    </collection>\n";
    }
    return out + "  </museum>\n";
}

// The museums hold 40 * 12, 6 * 8 and 8 * 6 pictures, 576 in all; changing these numbers makes
// earlier timings incomparable.
std::string generatedConfig() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gamedata version=\"3\" "
           "bonus_reward=\"25\" shop_enabled=\"true\">\n" +
           museum("main", 40, 12, "") + museum("mainsecret", 6, 8, "fogged=\"1\"") +
           museum("event", 8, 6, "date=\"January 01, December 31\"") + "</gamedata>\n";
}

// Sets up the content and a save with every collection of every museum completed.
struct FullSave {
    // Storage is handed the address of this member, so the fixture must stay alive and in place
    // while the game saves or loads.
    FakeFileSystem disk;
    std::string text;

    FullSave() {
        engine::Log::setConsole(false);
        engine::Clock::setFixed({2024, 6, 15, 12, 0, 0});
        engine::Resources::setMemory("config", generatedConfig());
        engine::Resources::setMemory("rv_meter_default",
                                     R"(<rvmeter><item score="2" class="FreeSkip" amount="1" />
                                        <item score="5" class="HardMode" /></rvmeter>)");
        engine::Resources::setMemory("daily_mission_config", "<dailymission />");
        engine::Storage::setFileSystem(&disk);
        engine::Storage::setDataDir("/data");
        // The reset drops what an earlier start left, and checkInit then starts from the resources
        // and storage set above, so it has to come after them.
        Game::resetForTests();
        Game::checkInit();
        for (const auto& desc : Game::Config()->Museums()) {
            User::Museum* record = Game::User().getMuseum(desc->MuseumId(), true);
            record->completeGame();
            for (const auto& collection : desc->Collections())
                record->setUnlocked(collection->CollectionId(), true);
        }
        Game::User().incGold(123456);
        Game::save();
        // The text stays empty if nothing was written under this path, and the byte counters then
        // read 0.
        text = disk.content("/data/savedata").value_or("");
    }
};

// The static builds the save once, before the first timed loop that needs it, and keeps the disk
// at one address until exit.
FullSave& fullSave() {
    static FullSave save;
    return save;
}

void BM_SaveFullProgress(benchmark::State& state) {
    FullSave& save = fullSave();
    for (auto _ : state)
        Game::save();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.text.size()));
    state.counters["bytes"] = static_cast<double>(save.text.size());
}
BENCHMARK(BM_SaveFullProgress)->Unit(benchmark::kMicrosecond);

// Game::load reads the configuration too, as every start does.
void BM_LoadFullProgress(benchmark::State& state) {
    FullSave& save = fullSave();
    for (auto _ : state) {
        // Each pass starts from the same bytes whatever ran before; this copy is inside the timed
        // loop and counts towards the result.
        save.disk.put("/data/savedata", save.text);
        benchmark::DoNotOptimize(Game::load());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.text.size()));
}
BENCHMARK(BM_LoadFullProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadConfigOnly(benchmark::State& state) {
    // Called for its side effect: it puts the generated configuration in memory for the loads
    // below.
    fullSave();
    for (auto _ : state) {
        Config config;
        config.load();
        benchmark::DoNotOptimize(config.getPictureCount());
    }
}
BENCHMARK(BM_LoadConfigOnly)->Unit(benchmark::kMicrosecond);

// A whole start-up: language files, configuration, save file and the patch.
void BM_StartUpFullProgress(benchmark::State& state) {
    FullSave& save = fullSave();
    for (auto _ : state) {
        save.disk.put("/data/savedata", save.text);
        // Without the reset the game would still be initialised from the previous pass; its cost
        // is part of the figure.
        Game::resetForTests();
        Game::checkInit();
    }
}
BENCHMARK(BM_StartUpFullProgress)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
