// Which package brings a collection's paintings ("paintings-<collection id>"), whether a
// picture is there to be shown, and the asking for it. On the desktop every painting is on
// disk and nothing is fetched; the browser game fetches a collection's package when the game
// is about to need it (the next level's, the collection the gallery or the collections window
// shows).
#pragma once

#include "engine/io/Packages.h"
#include "game/core/Config.h"

#include <string>
#include <vector>

class PicturePackages {
  public:
    static constexpr const char* PREFIX = "paintings-";
    // The gallery's art (walls, frames), wanted before the gallery opens.
    static constexpr const char* GALLERY = "gallery";
    // Everything else the first screens do not read: windows, sounds, banners, fallback fonts.
    static constexpr const char* REST = "rest";

    // True while a package is still to come here (asking for it when nobody has): false on
    // the desktop, and once it arrived or its fetch failed.
    static bool stillComing(const std::string& package);

    static std::string packageOf(const std::string& collectionId);
    // The collection a package name belongs to, in any museum; nullptr for none.
    static const Config::CollectionDesc* collectionOf(const std::string& package);
    // The image files of a collection's pictures, as resource paths.
    static std::vector<std::string> files(const Config::CollectionDesc& collection);

    // The picture's image can be shown now: its file is in, and a decode started ahead for it
    // (TextureLoader::prefetch) has finished.
    static bool ready(const Config::PictureDesc& picture);
    // A picture whose file just arrived starts decoding off the main thread.
    static void prepare(const Config::PictureDesc& picture);
    // The state of the package that brings the picture.
    static engine::Packages::State state(const Config::PictureDesc& picture);
    // Nothing will bring the picture later (no fetcher, or the package came without it): it
    // is shown with the placeholder.
    static bool notComing(const Config::PictureDesc& picture);
    // The picture's file is not in yet but a package will still bring it: show the loading look.
    static bool onItsWay(const Config::PictureDesc& picture);

    static void requestCollection(const std::string& collectionId);
    static void request(const Config::PictureDesc& picture);
    // The collection of the level after the current one: the current collection's next
    // picture, else the next collection of the museum.
    static void requestAfter(const Config::CollectionDesc& collection, int selected);

    // The desktop's test switch: the package's files stay missing, and a request for it
    // stays on its way (or fails at once when `offline`).
    static void holdBack(const std::string& package, bool offline);
};
