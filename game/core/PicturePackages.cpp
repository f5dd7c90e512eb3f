// Paintings by package: the names the web build gives its packages, and the game's questions.
#include "game/core/PicturePackages.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/core/Game.h"
#include "game/core/TextureLoader.h"

namespace {

// Links pictures to the packages that bring them and decides whether a picture can be shown, is
// still expected or has to be asked for. The answers combine three sources: whether the image file
// exists, whether TextureLoader holds an unfinished decode for it, and the state of its
// collection's package. The file check comes first in ready and notComing, so a picture on disk
// counts as present whatever its package's state. This table gives the order in which collectionOf
// searches the museums.
const char* const MUSEUMS[] = {Config::MAIN_MUSEUM, Config::SECRET_MUSEUM, Config::EVENT_MUSEUM};

} // namespace

std::string PicturePackages::packageOf(const std::string& collectionId) {
    return PREFIX + collectionId;
}

// The prefix is cut off and the rest is the collection id, so "paintings-abc" looks for "abc". If
// two museums had the same id, the one listed first in MUSEUMS would win. The result is also null
// while no configuration is loaded.
const Config::CollectionDesc* PicturePackages::collectionOf(const std::string& package) {
    const std::string prefix = PREFIX;
    const ::Config* config = Game::Config();
    if (!config || package.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const std::string id = package.substr(prefix.size());
    for (const char* museumId : MUSEUMS)
        if (const Config::MuseumDesc* museum = config->getMuseumDesc(museumId))
            if (const Config::CollectionDesc* collection = museum->getCollectionDesc(id))
                return collection;
    return nullptr;
}

std::vector<std::string> PicturePackages::files(const Config::CollectionDesc& collection) {
    std::vector<std::string> paths;
    for (int i = 0; i < collection.PictureCount(); ++i)
        if (const Config::PictureDesc* picture = collection.picture(i))
            paths.push_back(TextureLoader::jpgResourcePath(picture->Path()));
    return paths;
}

// A file with no prefetch under way counts as ready, because GetTextureFromGfx can then decode it
// on the spot.
bool PicturePackages::ready(const Config::PictureDesc& picture) {
    if (!engine::Resources::exists(TextureLoader::jpgResourcePath(picture.Path())))
        return false;
    // A decode already under way is waited for rather than done again on the main thread.
    return !TextureLoader::isPrefetched(picture.Path()) || TextureLoader::isReady(picture.Path());
}

void PicturePackages::prepare(const Config::PictureDesc& picture) {
    // Asking prefetch again for a held picture would move it to the back of the queue, so repeated
    // calls stop here and leave the eviction order alone.
    if (!TextureLoader::isPrefetched(picture.Path()) &&
        engine::Resources::exists(TextureLoader::jpgResourcePath(picture.Path())))
        TextureLoader::prefetch(picture.Path());
}

engine::Packages::State PicturePackages::state(const Config::PictureDesc& picture) {
    return engine::Packages::state(packageOf(picture.CollectionId()));
}

bool PicturePackages::notComing(const Config::PictureDesc& picture) {
    if (engine::Resources::exists(TextureLoader::jpgResourcePath(picture.Path())))
        return false; // here, or decoding
    const engine::Packages::State now = state(picture);
    // A Failed package does not count as final here, so onItsWay stays true for its pictures,
    // whereas stillComing answers false for the same state.
    return !engine::Packages::fetching() || now == engine::Packages::State::Arrived;
}

bool PicturePackages::onItsWay(const Config::PictureDesc& picture) {
    return !engine::Resources::exists(TextureLoader::jpgResourcePath(picture.Path())) &&
           !notComing(picture);
}

bool PicturePackages::stillComing(const std::string& package) {
    if (!engine::Packages::fetching())
        return false;
    engine::Packages::request(package);
    const engine::Packages::State now = engine::Packages::state(package);
    return now != engine::Packages::State::Arrived && now != engine::Packages::State::Failed;
}

void PicturePackages::requestCollection(const std::string& collectionId) {
    engine::Packages::request(packageOf(collectionId));
}

void PicturePackages::request(const Config::PictureDesc& picture) {
    // A picture whose file is in but whose decode is still running is not ready either, so its
    // package is requested in that case too.
    if (!ready(picture))
        requestCollection(picture.CollectionId());
}

void PicturePackages::requestAfter(const Config::CollectionDesc& collection, int selected) {
    if (const Config::PictureDesc* next = collection.picture(selected + 1)) {
        request(*next);
        return;
    }
    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    if (!museum)
        return;
    const int index = museum->indexOfCollection(collection.CollectionId());
    const auto& collections = museum->Collections();
    // The sign test has to come first: an index of -1 plus one is 0 and would pick the museum's
    // first collection. After the last collection nothing is requested.
    if (index >= 0 && static_cast<size_t>(index + 1) < collections.size())
        if (const Config::PictureDesc* first = collections[index + 1]->picture(0))
            request(*first);
}

void PicturePackages::holdBack(const std::string& package, bool offline) {
    const Config::CollectionDesc* collection = collectionOf(package);
    if (!collection) {
        engine::Log::warning(engine::logLine("hold package: no collection for ", package));
        return;
    }
    for (const std::string& path : files(*collection))
        engine::Resources::withhold(path);
    // The fetcher outlives this call, so it captures the package name by value. For the held
    // package without offline it reports neither arrival nor failure, which keeps the request
    // pending.
    engine::Packages::setFetcher([package, offline](const std::string& name) {
        if (name != package)
            engine::Packages::arrived(name, {}); // on disk already
        else if (offline)
            engine::Packages::failed(name, "held back, offline");
    });
    engine::Log::info(engine::logLine("hold package: ", package, offline ? " (offline)" : ""));
}
