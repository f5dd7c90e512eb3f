// The browser game's first package (web/first-package.txt, with the consent screen's own
// package) holds every file the first screens read: the runs its "# run:" lines name are played
// headless with the resource log, and a file read there that the list lacks fails here, before it
// could go missing on the web.
#include "BotRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Manifest {
    std::vector<std::string> runs;
    std::set<std::string> files; // listed and "later:" alike
};

Manifest readManifest() {
    Manifest m;
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/web/first-package.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# run:", 0) == 0)
            m.runs.push_back(line.substr(6));
        else if (line.rfind("# run consent:", 0) == 0)
            m.runs.push_back(line.substr(14));
        else if (line.rfind("later:", 0) == 0)
            m.files.insert(line.substr(line.find_first_not_of(' ', 6)));
        else if (line.rfind("consent:", 0) == 0)
            m.files.insert(line.substr(line.find_first_not_of(' ', 8)));
        else if (!line.empty() && line[0] != '#')
            m.files.insert(line);
    }
    return m;
}

class FirstPackageTest : public e2e::DataDirTest {};

TEST_F(FirstPackageTest, TheFirstScreensReadOnlyWhatTheFirstPackageHolds) {
    const Manifest manifest = readManifest();
    ASSERT_FALSE(manifest.runs.empty()) << "web/first-package.txt names no runs";
    ASSERT_FALSE(manifest.files.empty());
    int index = 0;
    for (const std::string& run : manifest.runs) {
        const e2e::fs::path data = mDir / ("data" + std::to_string(++index));
        const e2e::fs::path log = mDir / ("read" + std::to_string(index));
        e2e::fs::create_directories(data);
        const std::string command =
            "\"" FRESCO_BINARY "\" --headless --dt 0.0333 --seed 1 --data-dir \"" + data.string() +
            "\" --log-resources \"" + log.string() + "\" " + run + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << run;
        std::ifstream in(log);
        std::string path;
        int reads = 0;
        while (std::getline(in, path)) {
            ++reads;
            EXPECT_TRUE(manifest.files.count(path))
                << path << " is read by the run \"" << run
                << "\" but is not in web/first-package.txt (scripts/web-first-package)";
        }
        EXPECT_GT(reads, 10) << "the run \"" << run << "\" read hardly anything";
    }
}

} // namespace
