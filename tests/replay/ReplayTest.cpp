// Plays the real program headless: records runs, replays them, and replays recordings that
// were cut, damaged, or made on something else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The result line without the game's debug lines around it.
std::string ResultLine(const std::string& out) {
    const size_t at = out.find("{\"result\"");
    return at == std::string::npos ? out : out.substr(at, out.find('}', at) + 1 - at);
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bricktide-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless with `arguments`; out and err keep what it printed.
    int Run(const std::string& arguments) {
        const std::string command = Quoted(BRICKTIDE_EXE) + " --headless " + arguments +
                                    " --data-dir " + Quoted(dir / "data") + " >" + Quoted(dir / "out.txt") + " 2>" +
                                    Quoted(dir / "err.txt");
        const int status = std::system(command.c_str());
        out = ResultLine(ReadFile(dir / "out.txt"));
        err = ReadFile(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The lines of err that are the program's own messages, not the game's debug log.
    std::string Messages() const {
        std::istringstream lines(err);
        std::string line, found;
        while (std::getline(lines, line))
            if (line.rfind("bricktide: ", 0) == 0) found += line + "\n";
        return found;
    }
    // A recording of a short scripted run whose frames last 16, 33 and 7 ms in turn, with a
    // restart (R) in the middle.
    fs::path RecordMixedRun() {
        WriteFile(dir / "mixed.txt",
                  "1 delta 16\n2 stick 0.3 0\n40 delta 33\n60 release\n80 delta 7\n120 delta 16\n121 stick 0 0.3\n"
                  "160 delta 33\n200 release\n201 delta 7\n300 key R\n310 delta 16\n320 stick -0.3 -0.2\n400 delta 33\n"
                  "420 release\n");
        EXPECT_EQ(Run("--input " + Quoted(dir / "mixed.txt") + " --record " + Quoted(dir / "r.rec") + " --max-seconds 12"), 0)
            << err;
        recorded = out;
        return dir / "r.rec";
    }

    fs::path dir;
    std::string out, err, recorded;
};

TEST_F(Replay, AReplayEndsWhereTheRecordedRunEnded) {
    struct Case {
        const char* what;
        std::string arguments;
    };
    WriteFile(dir / "mixed.txt", "1 delta 16\n2 stick 0.3 0\n40 delta 33\n60 release\n80 delta 7\n121 stick 0 0.3\n"
                                 "160 delta 33\n200 release\n300 key R\n310 delta 7\n320 stick -0.3 -0.2\n420 release\n");
    const Case cases[] = {
        {"a script with frames of 16, 33 and 7 ms and a restart", "--input " + Quoted(dir / "mixed.txt") + " --max-seconds 12"},
        {"the autopilot racing both opponents to the end", "--autopilot --seed 3"},
        {"the autopilot alone", "--autopilot --idle-opponents --seed 5"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.arguments + " --record " + Quoted(dir / "r.rec")), 0) << c.what << ": " << err;
        const std::string line = out;
        ASSERT_NE(line.find("\"hash\":\""), std::string::npos) << line;
        ASSERT_EQ(Run("--replay " + Quoted(dir / "r.rec")), 0) << c.what << ": " << err;
        EXPECT_EQ(out, line) << c.what;
        EXPECT_EQ(Messages(), "") << c.what;
    }
    const std::string text = ReadFile(dir / "r.rec");
    EXPECT_NE(text.find("opponents idle"), std::string::npos) << "the last run kept its opponents idle";
}

TEST_F(Replay, ACutOrDamagedRecordingPlaysUpToItsLastWholeFrameAndSaysWhereItStopped) {
    const std::string text = ReadFile(RecordMixedRun());
    ASSERT_NE(text.find("d0.033"), std::string::npos);
    ASSERT_NE(text.find("d0.007"), std::string::npos);
    // Header lines, then frame lines: frame n is on line 15 + n.
    auto lineStart = [&](int line) {
        size_t at = 0;
        for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
        return at;
    };
    std::string damaged = text;
    const size_t at = lineStart(15 + 250);
    damaged[at] = damaged[at] == '~' ? 's' : '~';
    struct Case {
        const char* what;
        std::string text;
        std::string message;
        const char* frames;
    };
    const Case cases[] = {
        {"cut in frame 301", text.substr(0, lineStart(15 + 301) + 2),
         "bricktide: " + (dir / "bad.rec").string() + ": line 316 is cut short; replayed the 300 whole frames before it\n",
         "\"frames\":300,"},
        {"damaged in frame 250", damaged,
         "bricktide: " + (dir / "bad.rec").string() + ": line 265 is damaged; replayed the 249 whole frames before it\n",
         "\"frames\":249,"},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "bad.rec", c.text);
        ASSERT_EQ(Run("--replay " + Quoted(dir / "bad.rec")), 0) << c.what << ": " << err;
        EXPECT_EQ(Messages(), c.message) << c.what;
        EXPECT_NE(out.find(c.frames), std::string::npos) << c.what << ": " << out;
        EXPECT_NE(out.find("\"hash\":\""), std::string::npos) << c.what << ": " << out;
    }
}

TEST_F(Replay, AKilledRunLeavesARecordingThatReplaysUpToItsLastFrame) {
    // A still player racing nobody never ends: the run is killed once its recording has grown
    // past its header (start-up takes a while under the sanitizers).
    WriteFile(dir / "still.txt", "1 release\n");
    const fs::path recording = dir / "killed.rec";
    const std::string command = Quoted(BRICKTIDE_EXE) + " --headless --input " +
                                Quoted(dir / "still.txt") + " --idle-opponents --max-seconds 1000000 --record " +
                                Quoted(recording) + " --data-dir " + Quoted(dir / "data") +
                                " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do"
                                " [ \"$(stat -c %s " + Quoted(recording) + " 2>/dev/null || echo 0)\" -gt 20000 ] && break;"
                                " sleep 0.05; done; kill -KILL $pid; wait $pid";
    std::system(command.c_str());
    ASSERT_EQ(Run("--replay " + Quoted(recording)), 0) << err;
    const std::string message = Messages();
    EXPECT_TRUE(message.empty() || message.find("is cut short") != std::string::npos) << message;
    EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
    EXPECT_EQ(out.find("\"frames\":0,"), std::string::npos) << "frames written before the kill replay: " << out;
}

TEST_F(Replay, ARecordingOfOtherLevelContentOrAnotherVersionIsRefusedInOneLine) {
    const fs::path recording = RecordMixedRun();
    // The level and its templates copied elsewhere: the same content, so the same match.
    fs::create_directories(dir / "copy");
    for (const char* folder : {"levels", "templates"})
        fs::copy(fs::path(BRICKTIDE_ASSET_DIR) / folder, dir / "copy" / folder, fs::copy_options::recursive);
    // The recorded run played the level set from its first level, as a fresh save does.
    const fs::path set = dir / "copy" / "levels";
    const fs::path first = set / "01-first-harbour.json";
    ASSERT_EQ(Run("--replay " + Quoted(recording) + " --level " + Quoted(set)), 0) << err;
    EXPECT_EQ(out, recorded) << "a copy of the level set elsewhere plays the same match";

    struct Case {
        const char* what;
        std::function<void()> change;
        fs::path level;
        std::string names;  // what the message must name
    };
    const std::string text = ReadFile(recording);
    const fs::path crate = dir / "copy" / "templates" / "crate.json";
    const std::string crateText = ReadFile(crate);
    const Case cases[] = {
        {"one file of the set for the set", [] {}, first, "was made on level levels with content"},
        {"a level file edited", [&] { WriteFile(first, ReadFile(first) + "\n"); }, set, "with content"},
        {"a template edited", [&] { WriteFile(crate, crateText + " "); }, set, "with content"},
        {"another version",
         [&] {
             std::string other = text;
             other.replace(other.find("program ") + 8, other.find('\n', other.find("program ")) - other.find("program ") - 8,
                           "0.0.1-old");
             WriteFile(recording, other);
         },
         set, "was made by bricktide 0.0.1-old; this is bricktide "},
        {"another architecture",
         [&] {
             std::string other = text;
             const size_t at = other.find("architecture ") + 13;
             other.replace(at, other.find('\n', at) - at, "elsewhere64");
             WriteFile(recording, other);
         },
         set, "was made on elsewhere64; this is "},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Run("--replay " + Quoted(recording) + " --level " + Quoted(c.level)), 2) << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_NE(err.find(c.names), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(out, "") << c.what;
    }
}

// What cannot be a recording of a run is refused in one line at once, before anything plays: a
// FIFO or device (which would block or never end), a file over the size limit, a header value
// beyond what a run reaches, and a level that lies outside the game's data.
TEST_F(Replay, AFileThatCannotBeARunsRecordingIsRefusedInOneLineAtOnce) {
    const std::string text = ReadFile(RecordMixedRun());
    auto with = [&](const std::string& key, const std::string& value) {
        std::string changed = text;
        const size_t at = changed.find("\n" + key + " ") + key.size() + 2;
        changed.replace(at, changed.find('\n', at) - at, value);
        WriteFile(dir / "bad.rec", changed);
        return dir / "bad.rec";
    };
    ASSERT_EQ(::mkfifo((dir / "fifo.rec").c_str(), 0600), 0);
    WriteFile(dir / "big.rec", text);
    fs::resize_file(dir / "big.rec", (64u << 20) + 1);  // sparse: no disk is filled
    struct Case {
        const char* what;
        std::function<fs::path()> file;
        std::string names;
    };
    const Case cases[] = {
        {"a FIFO", [&] { return dir / "fifo.rec"; }, "is not a regular file"},
        {"a device", [] { return fs::path("/dev/zero"); }, "is not a regular file"},
        {"over the limit", [&] { return dir / "big.rec"; }, "a recording may be at most 64 MiB"},
        {"days of skipped draws", [&] { return with("random-draws", "100000000000000"); }, "random-draws 100000000000000 is more"},
        {"a level number below 1", [&] { return with("level-number", "-5"); }, "level-number -5"},
        {"a level outside the game's data", [&] { return with("level", "/etc/passwd"); }, "outside the game's data"},
        {"a level above the game's data", [&] { return with("level", "../../../../etc"); }, "outside the game's data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("--replay " + Quoted(c.file())), 2) << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_NE(err.find(c.names), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(out, "") << c.what;
    }
}

// A recording saved with CRLF line ends (an editor elsewhere) plays the same match.
TEST_F(Replay, ARecordingWithCrlfLineEndsPlaysTheSameMatch) {
    const std::string text = ReadFile(RecordMixedRun());
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteFile(dir / "crlf.rec", crlf);
    ASSERT_EQ(Run("--replay " + Quoted(dir / "crlf.rec")), 0) << err;
    EXPECT_EQ(out, recorded);
    EXPECT_EQ(Messages(), "");
}

// --record refuses to write over a file the run reads, which it would empty before it is read.
TEST_F(Replay, ARecordingNeverOverwritesTheLevelATemplateOrTheInputScript) {
    fs::create_directories(dir / "game");
    for (const char* folder : {"levels", "templates"})
        fs::copy(fs::path(BRICKTIDE_ASSET_DIR) / folder, dir / "game" / folder, fs::copy_options::recursive);
    WriteFile(dir / "still.txt", "1 release\n");
    const fs::path level = dir / "game" / "levels" / "level.json";
    const std::pair<std::string, fs::path> cases[] = {
        {"--level " + Quoted(level), level},
        {"--level " + Quoted(level), dir / "game" / "templates" / "crate.json"},
        {"--level " + Quoted(dir / "game" / "levels"), dir / "game" / "levels" / "05-three-steps.json"},
        {"--level " + Quoted(level) + " --input " + Quoted(dir / "still.txt"), dir / "still.txt"},
    };
    for (const auto& [flags, target] : cases) {
        const std::string before = ReadFile(target);
        EXPECT_EQ(Run(flags + " --max-seconds 0.1 --record " + Quoted(target)), 2) << target;
        EXPECT_NE(err.find("which the run reads"), std::string::npos) << target << ": " << err;
        EXPECT_EQ(ReadFile(target), before) << target;
    }
}

// A shipped level reads the mesh the build baked and keeps nothing; a level the build did not
// bake (here the shipped one with a wider agent) is built once and kept in the data folder's
// cache; and --bake-navmesh makes that level the very file the run kept.
TEST_F(Replay, AShippedLevelReadsItsBakedMeshAndANewOneIsKeptInTheCache) {
    const fs::path cache = dir / "data" / "cache";
    auto kept = [&] {
        std::vector<fs::path> files;
        if (fs::exists(cache))
            for (const auto& entry : fs::directory_iterator(cache)) files.push_back(entry.path());
        return files;
    };
    const fs::path shipped = fs::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json";
    ASSERT_EQ(Run("--max-seconds 0.1 --level " + Quoted(shipped)), 0) << err;
    EXPECT_TRUE(kept().empty()) << "a shipped level's mesh was built, not read";

    fs::create_directories(dir / "new" / "levels");
    fs::create_directory_symlink(fs::path(BRICKTIDE_ASSET_DIR) / "templates", dir / "new" / "templates");
    std::string text = ReadFile(shipped);
    const std::string radius = "\"agentRadius\": 0.2}";
    ASSERT_NE(text.find(radius), std::string::npos);
    text.replace(text.find(radius), radius.size(), "\"agentRadius\": 0.3}");
    const fs::path level = dir / "new" / "levels" / "wide.json";
    WriteFile(level, text);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Run("--max-seconds 0.1 --level " + Quoted(level)), 0) << err;
        ASSERT_EQ(kept().size(), 1u) << "run " << run;
    }
    ASSERT_EQ(Run("--bake-navmesh " + Quoted(dir / "baked") + " --level " + Quoted(dir / "new" / "levels")), 0) << err;
    const fs::path baked = dir / "baked" / kept()[0].filename();
    ASSERT_TRUE(fs::exists(baked)) << out;
    EXPECT_EQ(ReadFile(baked), ReadFile(kept()[0]));
}

// The stars and best time of a level stay in the save from one run of the program to the next,
// and level 15 plays level 1's file, so it keeps level 1's records: a slower win there keeps
// the best and the stars that level 1 earned.
TEST_F(Replay, StarsAndBestTimesSurviveARestartAndBelongToTheLevelFile) {
    // A top-level field of the whole line (`out` stops at the racers' first brace).
    auto field = [this](const char* name) {
        const std::string line = ReadFile(dir / "out.txt"), key = std::string("\"") + name + "\":";
        const size_t at = line.find(key);
        if (at == std::string::npos) return std::string("none");
        const size_t from = at + key.size();
        return line.substr(from, line.find_first_of(",}", from) - from);
    };
    // Level 1's par time, as its file states it; the stars of a win of `seconds`.
    const std::string file = ReadFile(fs::path(BRICKTIDE_ASSET_DIR) / "levels" / "01-first-harbour.json");
    const size_t parAt = file.find("\"parTime\":");
    ASSERT_NE(parAt, std::string::npos);
    const double par = std::stod(file.substr(parAt + std::string("\"parTime\":").size()));
    auto starsFor = [par](double seconds) { return seconds <= par ? 3 : seconds <= 1.5 * par ? 2 : 1; };
    ASSERT_EQ(Run("--autopilot --seed 2 --level-number 1"), 0) << err;
    ASSERT_EQ(field("result"), "\"win\"") << out;
    const double first = std::stod(field("best"));
    EXPECT_EQ(std::stoi(field("stars")), starsFor(first)) << out;
    ASSERT_EQ(Run("--autopilot --seed 1 --level-number 15"), 0) << err;
    ASSERT_EQ(field("result"), "\"win\"") << out;
    const double best = std::stod(field("best"));
    const int stars = std::stoi(field("stars"));
    EXPECT_LE(best, first) << "level 15 keeps level 1's best time, from the run before: " << out;
    if (best < first)
        EXPECT_EQ(stars, starsFor(best)) << "a faster win is the new best, with its own stars: " << out;
    else
        EXPECT_LE(stars, starsFor(first)) << "a slower win earns no more stars than the best: " << out;
    ASSERT_EQ(Run("--autopilot --seed 1 --level-number 2 --max-seconds 5"), 0) << err;
    EXPECT_EQ(field("stars"), "none") << "no stars without a win: " << out;
}

}  // namespace
