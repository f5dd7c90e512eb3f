// Feeds arbitrary bytes to the game as its save file, on a small fixed configuration: the
// start-up loads it and the game saves. Saving must settle: from the second save on, a start
// from the save writes the very same text again. (The first save may still differ from the
// second: a museum of the input whose records all belong to another museum's content is
// written once, empty, and then dropped.)
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "tests/support/FakeFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readSource(const std::string& path) {
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string startAndSave(FakeFileSystem& disk) {
    engine::Storage::setFileSystem(&disk);
    engine::Storage::setDataDir("/data");
    Game::resetForTests();
    Game::checkInit();
    (void)Game::CurrentPictureDesc();
    (void)Game::CurrentGiftScore();
    Game::save();
    return disk.content("/data/savedata").value_or("");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::setConsole(false);
        engine::Clock::setFixed({2024, 1, 15, 12, 0, 0});
        engine::Resources::setMemory("config", readSource("tests/game/core/data/config.xml"));
        engine::Resources::setMemory("rv_meter_default",
                                     readSource("tests/game/core/data/rv_meter_default.xml"));
        engine::Resources::setMemory("daily_mission_config", "<dailymission />");
        for (const char* lang : {"loc/en", "loc/ru", "loc/de", "loc/fr"})
            engine::Resources::setMemory(lang, "<loc />");
        return true;
    }();
    (void)ready;

    FakeFileSystem first;
    first.put("/data/savedata", std::string(reinterpret_cast<const char*>(data), size));
    const std::string saved = startAndSave(first);

    FakeFileSystem second;
    second.put("/data/savedata", saved);
    const std::string settled = startAndSave(second);

    FakeFileSystem third;
    third.put("/data/savedata", settled);
    const std::string again = startAndSave(third);
    if (again != settled) {
        std::fprintf(stderr, "second save:\n%s\nthird save:\n%s\n", settled.c_str(), again.c_str());
        std::abort();
    }

    Game::resetForTests();
    engine::Storage::setFileSystem(nullptr);
    return 0;
}
