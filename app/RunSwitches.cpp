// The content switches of the command line.
#include "app/RunSwitches.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/core/Game.h"
#include "game/core/PicturePackages.h"

#include <fstream>
#include <memory>
#include <set>

namespace RunSwitches {

// The observer outlives this call, so it shares ownership of the stream and the set. An empty path
// or a file that cannot be opened leaves no observer installed, and start-up goes on.
void beforeInit(const Options& options) {
    if (options.resourceLog.empty())
        return;
    auto out = std::make_shared<std::ofstream>(options.resourceLog, std::ios::trunc);
    if (!*out) {
        engine::Log::error(engine::logLine("cannot write the resource log ", options.resourceLog));
        return;
    }
    auto seen = std::make_shared<std::set<std::string>>();
    engine::Resources::setReadObserver([out, seen](const std::string& path) {
        // `insert` reports true only for a path not met before, so a resource read three times
        // gives one line, in order of first read. The flush keeps the lines already logged if the
        // process ends abruptly.
        if (seen->insert(path).second)
            *out << path << '\n' << std::flush;
    });
}

void afterInit(const Options& options) {
    if (!options.picture.empty()) {
        const Config::PictureDesc* found = nullptr;
        // The match is exact and the loop runs on after a hit, so of two equal paths the last
        // wins.
        if (const Config::MuseumDesc* museum = Game::CurrentMuseumDesc())
            for (const Config::PictureDesc* picture : museum->PictureArray())
                if (picture->Path() == options.picture)
                    found = picture;
        if (found) {
            Game::User().setCurrentCollectionId(found->CollectionId());
            Game::User().CurrentMuseum().setSelected(found->CollectionId(),
                                                     found->IndexInCollection());
        } else {
            engine::Log::warning(
                engine::logLine("--picture: no picture ", options.picture, " in the museum"));
        }
    }
    // Independent of the picture: an unknown `--picture` only warns, and the package is still held
    // back.
    if (!options.holdPackage.empty())
        PicturePackages::holdBack(options.holdPackage, options.offline);
}

} // namespace RunSwitches
