// The page's package loader for scene tests: what the game asks for is kept, and nothing
// arrives until the test hands a file over (a tiny painting as every file's bytes).
#pragma once

#include "engine/io/Packages.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class HeldPackages {
  public:
    std::vector<std::string> requests;

    // Takes over the package fetches; call from the fixture's SetUp.
    void install() {
        engine::Packages::setFetcher([this](const std::string& name) { requests.push_back(name); });
        std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/tests/game/core/data/tiny.jpg",
                         std::ios::binary);
        std::ostringstream jpeg;
        jpeg << in.rdbuf();
        mJpeg = jpeg.str();
    }
    int requestsOf(const std::string& name) const {
        return static_cast<int>(std::count(requests.begin(), requests.end(), name));
    }
    bool requested(const std::string& name) const { return requestsOf(name) > 0; }
    // `package` arrives holding the one file `path`.
    void arrive(const std::string& package, const std::string& path) const {
        engine::Resources::setMemory(path, mJpeg);
        engine::Packages::arrived(package, {path});
    }

  private:
    std::string mJpeg;
};
