// The outside services' simulated stand-ins in the running game: the real binary, headless,
// with services.xml asking for the simulated services and the bot watching, skipping or not
// getting the reward window's video. What the game told the analytics services is read back
// from analytics.jsonl and matched against the game's own "Analytics ..." log lines.
#include "BotRun.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct BotRun {
    int exitCode = -1;
    std::vector<std::string> log;
    std::vector<std::string> journal; // analytics.jsonl, one record a line
};

std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

BotRun play(const fs::path& dataDir, const std::string& video, int frames) {
    const fs::path logFile = dataDir / "run.log";
    std::ostringstream command;
    command << '"' << FRESCO_BINARY << "\" --headless --autoplay-video " << video << " --frames "
            << frames << " --dt 0.0333 --seed 3 --data-dir \"" << dataDir.string() << "\" --log \""
            << logFile.string() << "\" > /dev/null 2>&1";
    BotRun run;
    const int status = std::system(command.str().c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = lines(logFile);
    run.journal = lines(dataDir / "analytics.jsonl");
    return run;
}

int count(const std::vector<std::string>& text, const std::string& needle) {
    int n = 0;
    for (const std::string& line : text)
        n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
}

// What each service should have received, from the game's log: the publisher's progression
// per level, the event service's rewarded completions and collection reports.
std::map<std::string, int> expectedRecords(const std::vector<std::string>& log) {
    std::map<std::string, int> out;
    bool rewardedUp = false;
    const std::regex shown("publisher ads: (rewarded video|interstitial) \\S+ shown");
    std::smatch m;
    for (const std::string& line : log) {
        if (std::regex_search(line, m, shown))
            rewardedUp = m[1] == "rewarded video";
        else if (line.rfind("Analytics level_started: ", 0) == 0)
            ++out["progression_start " + line.substr(25)];
        else if (line.rfind("Analytics level_complete: ", 0) == 0)
            ++out["progression_complete " + line.substr(26)];
        else if (line.rfind("Analytics ad_complete: ", 0) == 0 && rewardedUp)
            ++out["ad_complete"];
        else if (line.rfind("Analytics collection_unlocked: ", 0) == 0)
            ++out["level_complete"];
        else if (line.find("event analytics: logged ads_popup_agree") != std::string::npos)
            ++out["ads_popup_agree"];
    }
    return out;
}

std::map<std::string, int> journalRecords(const std::vector<std::string>& journal) {
    std::map<std::string, int> out;
    const std::regex progression("\"event\":\"(progression_\\w+)\",\"level\":\"(\\d+)\"");
    const std::regex event("\"event\":\"(\\w+)\"");
    std::smatch m;
    for (const std::string& line : journal) {
        EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
        if (line.find("\"user_property\"") != std::string::npos)
            continue;
        if (std::regex_search(line, m, progression)) {
            ++out[m[1].str() + " " + m[2].str()];
            continue;
        }
        if (!std::regex_search(line, m, event)) {
            ADD_FAILURE() << "a record without its event: " << line;
            continue;
        }
        ++out[m[1].str()];
        // Every event of the event service carries the custom data.
        EXPECT_NE(line.find("\"deviceid\":"), std::string::npos) << line;
        EXPECT_NE(line.find("\"os\":"), std::string::npos) << line;
    }
    return out;
}

class ServicesRunTest : public e2e::DataDirTest {};

} // namespace

TEST_F(ServicesRunTest, RewardedVideoWatchedSkippedOrMissingAndEveryReportReachesTheJournal) {
    struct Case {
        const char* name;
        const char* video; // what the bot does with the reward window's video
        const char* fill;  // rewarded_fill of services.xml
        int reloadMs;      // how long a rewarded video takes to come back
        bool watched;      // some video earned its reward
        bool skipped;      // some video was skipped
        bool missing;      // some show request found no video
    };
    const Case cases[] = {
        {"watched to the end", "watch", "always", 3000, true, false, false},
        // After the skip the bot tries again at once; the video is still reloading.
        {"skipped, then none loaded", "skip", "always", 60000, false, true, true},
        {"never any fill", "watch", "never", 3000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = mDir / c.video / c.fill;
        fs::create_directories(dir);
        std::ostringstream settings;
        settings
            << "<services mode=\"simulated\">\n"
            << "  <publisher_ads rewarded_fill=\"" << c.fill << "\" reload_ms=\"" << c.reloadMs
            << "\" rewarded_ms=\"3000\" interstitial_ms=\"1000\" auto_close=\"false\" />\n"
            << "  <mediation rewarded_ad_unit=\"a1b2c3d4e5f60718\" initialized_after_ms=\"300\""
            << " rewarded_ready_after_ms=\"500\" />\n"
            << "  <event_analytics api_key=\"00112233445566778899aabbccddeeff\" />\n"
            << "  <remote_config ready_after_ms=\"100\" />\n"
            << "</services>\n";
        write(dir / "services.xml", settings.str());
        write(dir / "remote_config.xml", "<remote_config><value key=\"abtest\">true</value>"
                                         "</remote_config>\n");

        // Long enough for two levels with their videos and the meter after each, ending between
        // videos.
        const BotRun run = play(dir, c.video, 1900);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_GE(count(run.log, "Analytics level_finished: "), 2);
        EXPECT_EQ(count(run.log, "publisher ads: banner shown"), 1);

        const int shown = count(run.log, "rewarded video RV_MultiplyVictory shown");
        EXPECT_EQ(shown > 0, c.watched || c.skipped);
        EXPECT_EQ(count(run.log, "RV_MultiplyVictory skipped") > 0, c.skipped);
        EXPECT_EQ(count(run.log, "no rewarded video for RV_MultiplyVictory") > 0, c.missing);
        // A video that was not watched through pays nothing and tells the event service nothing.
        const std::map<std::string, int> got = journalRecords(run.journal);
        const auto completions = got.find("ad_complete");
        EXPECT_EQ(completions != got.end() ? completions->second : 0, c.watched ? shown : 0);
        EXPECT_EQ(count(run.log, "Analytics ad_failed: cancelled") > 0, c.skipped || c.missing);
        // Without a video to watch the bot takes the plain reward, which the banner leaves
        // reachable.
        if (!c.watched) {
            EXPECT_GE(count(run.log, "autoplay: tap collect_button"), 2);
        }

        EXPECT_EQ(got, expectedRecords(run.log));
        EXPECT_EQ(count(run.journal, "\"user_property\""), 1);
    }
}
