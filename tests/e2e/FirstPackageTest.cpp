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
    struct Run {
        std::string options;
        bool consent = false; // its reads may also come in the consent screen's package
    };
    std::vector<Run> runs;
    std::set<std::string> files;   // the first package and "later:"
    std::set<std::string> consent; // "consent:"
};

Manifest readManifest() {
    Manifest m;
    std::ifstream in(std::string(FRESCO_SOURCE_DIR) + "/web/first-package.txt");
    std::string line;
    const auto rest = [&line](size_t from) {
        return line.substr(line.find_first_not_of(' ', from));
    };
    while (std::getline(in, line)) {
        if (line.rfind("# run:", 0) == 0)
            m.runs.push_back({line.substr(6), false});
        else if (line.rfind("# run consent:", 0) == 0)
            m.runs.push_back({line.substr(14), true});
        else if (line.rfind("later:", 0) == 0)
            m.files.insert(rest(6));
        else if (line.rfind("consent:", 0) == 0)
            m.consent.insert(rest(8));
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
    for (const Manifest::Run& run : manifest.runs) {
        const e2e::fs::path data = mDir / ("data" + std::to_string(++index));
        const e2e::fs::path log = mDir / ("read" + std::to_string(index));
        e2e::fs::create_directories(data);
        const std::string command =
            "\"" FRESCO_BINARY "\" --headless --dt 0.0333 --seed 1 --data-dir \"" + data.string() +
            "\" --log-resources \"" + log.string() + "\" " + run.options + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << run.options;
        std::ifstream in(log);
        std::string path;
        int reads = 0;
        while (std::getline(in, path)) {
            ++reads;
            // A level opened directly gets no consent package.
            EXPECT_TRUE(manifest.files.count(path) || (run.consent && manifest.consent.count(path)))
                << path << " is read by the run \"" << run.options
                << "\" but is not in web/first-package.txt (scripts/web-first-package)";
        }
        EXPECT_GT(reads, 10) << "the run \"" << run.options << "\" read hardly anything";
    }
}

} // namespace
