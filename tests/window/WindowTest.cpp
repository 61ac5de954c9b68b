// Plays the real program in a window (under xvfb-run when there is no display) and checks
// what its screenshot shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parametrised tests' names hold a slash
        dir = fs::temp_directory_path() /
              ("bricktide-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with `arguments`; stdout and stderr land in files of `dir`.
    int Run(const std::string& prefix, const std::string& arguments) {
        std::string command;
        // With no session bus named, SDL's D-Bus library forks a helper to launch one while the
        // game's workers allocate; under the sanitizers' allocator, which is not fork-safe, that
        // child can hang for good. A test needs no bus.
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) command += "DBUS_SESSION_BUS_ADDRESS=disabled: ";
        command += prefix + Quoted(BRICKTIDE_EXE) + " " + arguments + " --data-dir " + Quoted(dir / "data") + " >" +
                   Quoted(dir / "out.txt") + " 2>" + Quoted(dir / "err.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // How to open a window here: at once on a display, else under xvfb-run; false when neither.
    static bool WindowPrefix(std::string& prefix) {
        if (HasDisplay()) return true;
        prefix = "xvfb-run -a -s '-screen 0 720x1280x24' ";
        return HasXvfb();
    }
    // The "hash" of the result line in out.txt; empty when there is none.
    std::string PrintedHash() {
        const std::string out = ReadFile(dir / "out.txt");
        const size_t at = out.find("\"hash\":\"");
        return at == std::string::npos ? std::string() : out.substr(at + 8, 16);
    }

    fs::path dir;
};

// Share of the picture's pixels in the player's colour, lit or shaded: a strong pink.
double PlayerShare(const unsigned char* rgb, int pixels) {
    int hits = 0;
    for (int i = 0; i < pixels; ++i) {
        const float r = rgb[3 * i] / 255.0f, g = rgb[3 * i + 1] / 255.0f, b = rgb[3 * i + 2] / 255.0f;
        const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
        if (hi < 0.35f || hi - lo < 0.3f * hi || hi != r) continue;
        float hue = 60.0f * (g - b) / (hi - lo);
        if (hue < 0.0f) hue += 360.0f;
        if (hue > 315.0f && hue < 348.0f) ++hits;
    }
    return static_cast<double>(hits) / pixels;
}

// Share of the top fifth's pixels that are white: the race display's marks and letters, drawn
// from the font atlas (the scene there is sea and sky).
double TopWhiteShare(const unsigned char* rgb, int width, int height) {
    const int rows = height / 5;
    int hits = 0;
    for (int i = 0; i < width * rows; ++i)
        if (std::min({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}) > 235) ++hits;
    return static_cast<double>(hits) / (width * rows);
}

struct WindowCase {
    const char* name;
    const char* env;  // set for the run
    const char* flags;
    int width, height;
    const char* gl;  // the context the run reports
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowShapes : public Window, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowShapes, PlaysTheLevelAndTheScreenshotShowsTheScene) {
    const WindowCase& c = GetParam();
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    std::string prefix = c.env;
    if (!HasDisplay()) {
        if (!HasXvfb()) GTEST_SKIP() << "no display and no xvfb-run (install xvfb and xauth) to open a window on";
        prefix += "xvfb-run -a -s '-screen 0 " + size + "x24' ";
    }
    const fs::path shot = dir / "shot.png";
    // Four seconds of play: the autopilot taps the start screen and walks the player about.
    ASSERT_EQ(Run(prefix, std::string(c.flags) + " --window " + size + " --autopilot --frames 240 --screenshot " + Quoted(shot)), 0)
        << ReadFile(dir / "err.txt");
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_NE(out.find("\"frames\":240"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("{\"result\":\"timeout\",", 0), 0u) << "four seconds decide no match: " << out;
    EXPECT_NE(out.find(std::string("\"gl\":\"") + c.gl + "\""), std::string::npos) << out;

    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(rgb, nullptr) << "no readable screenshot";
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    const int pixels = width * height;

    // Not blank: many distinct colours, and no single colour covers most of the picture.
    std::vector<int> counts(4096, 0);
    for (int i = 0; i < pixels; ++i) ++counts[(rgb[3 * i] >> 4) << 8 | (rgb[3 * i + 1] >> 4) << 4 | rgb[3 * i + 2] >> 4];
    const long distinct = std::count_if(counts.begin(), counts.end(), [](int n) { return n > 20; });
    EXPECT_GT(distinct, 40);
    EXPECT_LT(*std::max_element(counts.begin(), counts.end()), pixels / 2);

    EXPECT_GT(PlayerShare(rgb, pixels), 0.0005) << "the player's red is not on the picture";
    EXPECT_GT(TopWhiteShare(rgb, width, height), 0.001) << "the race display's white is not on the picture";
    stbi_image_free(rgb);

    // The run kept its recording in the data folder, and it replays headless to the same end.
    const std::string hash = PrintedHash();
    ASSERT_TRUE(fs::exists(dir / "data" / "last.rec"));
    ASSERT_EQ(Run("", "--headless --replay " + Quoted(dir / "data" / "last.rec")), 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(PrintedHash(), hash);
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowShapes,
                         ::testing::Values(WindowCase{"DesktopGlPhone", "", "", 720, 1280, "core"},
                                           WindowCase{"GlesPhone", "", "--gles", 720, 1280, "es"},
                                           // Mesa told to offer desktop GL 3.0 only: the window falls back to ES.
                                           WindowCase{"NoDesktopGl33", "MESA_GL_VERSION_OVERRIDE=3.0 ", "", 720, 1280, "es"},
                                           WindowCase{"DesktopGlLandscape", "", "", 1280, 720, "core"},
                                           // The 3D picture smaller than the window, stretched under a sharp interface.
                                           WindowCase{"ScaledWithSoftShadows", "", "--render-scale 0.6 --shadows soft", 720, 1280, "core"},
                                           WindowCase{"GlesScaledWithoutShadows", "", "--gles --render-scale 0.5 --shadows off", 720, 1280, "es"}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* noWindow = "no display and no xvfb-run (install xvfb and xauth) to open a window on";

// The picture as a grid of 20-pixel cells' mean colours, 0 to 1.
std::vector<float> CellMeans(const fs::path& png, int& width, int& height) {
    int channels = 0;
    unsigned char* rgb = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    if (!rgb) return {};
    const int columns = width / 20, rows = height / 20;
    std::vector<float> means(static_cast<size_t>(columns * rows * 3), 0.0f);
    for (int y = 0; y < rows * 20; ++y)
        for (int x = 0; x < columns * 20; ++x)
            for (int k = 0; k < 3; ++k)
                means[((y / 20) * columns + x / 20) * 3 + k] += rgb[(y * width + x) * 3 + k] / (255.0f * 400.0f);
    stbi_image_free(rgb);
    return means;
}

// A smaller picture is stretched over the whole window, upright and in place: the frame shows
// the scene of the full-size one, but for the pixels' size and the shadows' texels.
TEST_F(Window, ASmallerPictureShowsTheFullSizeScene) {
    std::string prefix;
    if (!WindowPrefix(prefix)) GTEST_SKIP() << noWindow;
    auto shot = [&](const char* scale, std::vector<float>& means) {
        const fs::path png = dir / (std::string(scale) + ".png");
        ASSERT_EQ(Run(prefix, std::string("--autopilot --frames 90 --render-scale ") + scale + " --screenshot " + Quoted(png)), 0)
            << ReadFile(dir / "err.txt");
        int width = 0, height = 0;
        means = CellMeans(png, width, height);
        ASSERT_EQ(width, 720);
        ASSERT_EQ(height, 1280);
    };
    std::vector<float> full;
    shot("1", full);
    for (const char* scale : {"0.5", "0.7"}) {
        std::vector<float> smaller;
        shot(scale, smaller);
        ASSERT_EQ(smaller.size(), full.size());
        double difference = 0.0;
        for (size_t i = 0; i < full.size(); ++i) difference += std::abs(full[i] - smaller[i]);
        EXPECT_LT(difference / static_cast<double>(full.size()), 0.01) << "at scale " << scale;
    }
}

TEST_F(Window, ARecordedRunAndItsHeadlessReplayEndAlike) {
    std::string prefix;
    if (!WindowPrefix(prefix)) GTEST_SKIP() << noWindow;
    const fs::path recording = dir / "window.rec";
    // Shorter than the first level's quickest win, so the match is still on at the last frame.
    ASSERT_EQ(Run(prefix, "--autopilot --seed 6 --frames 600 --record " + Quoted(recording)), 0) << ReadFile(dir / "err.txt");
    const std::string hash = PrintedHash();
    ASSERT_EQ(hash.size(), 16u) << ReadFile(dir / "out.txt");
    EXPECT_FALSE(fs::exists(dir / "data" / "last.rec")) << "a run recorded elsewhere keeps no last.rec";

    ASSERT_EQ(Run("", "--headless --replay " + Quoted(recording)), 0) << ReadFile(dir / "err.txt");
    EXPECT_NE(ReadFile(dir / "out.txt").find("\"frames\":600"), std::string::npos) << ReadFile(dir / "out.txt");
    EXPECT_EQ(PrintedHash(), hash) << "the window's end state and its replay's";

    // The autopilot starts the match right after the first frame in both, so the seed's
    // headless run is the window's match (it ends later: 600 frames are 10 s).
    ASSERT_EQ(Run("", "--headless --autopilot --seed 6 --max-seconds 10"), 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(PrintedHash(), hash) << ReadFile(dir / "out.txt");
}

// A level whose first island lets the player through into the sea: every match is lost at
// once, and the autopilot's restart begins the next.
fs::path FallingLevel(const fs::path& dir) {
    fs::create_directories(dir);
    for (const char* folder : {"levels", "templates"})
        fs::copy(fs::path(BRICKTIDE_ASSET_DIR) / folder, dir / folder, fs::copy_options::recursive);
    const fs::path level = dir / "levels" / "level.json";
    std::string text = ReadFile(level);
    const std::string island = "\"center\": [0, -0.5, 0], \"size\": [1, 1, 1]}, {\"type\": \"NavMeshWalkable\"}";
    const size_t at = text.find(island);
    if (at == std::string::npos) return {};
    text.replace(at, island.size(), "\"center\": [0, -60, 0], \"size\": [1, 1, 1]}, {\"type\": \"NavMeshWalkable\"}");
    std::ofstream(level, std::ios::binary) << text;
    return level;
}

TEST_F(Window, LastRecHoldsTheLastMatchFromItsReloadAndReplaysAlike) {
    std::string prefix;
    if (!WindowPrefix(prefix)) GTEST_SKIP() << noWindow;
    const fs::path level = FallingLevel(dir / "falling");
    ASSERT_FALSE(level.empty()) << "the shipped level's first island is not where this test looks for it";
    ASSERT_EQ(Run(prefix, "--autopilot --frames 700 --level " + Quoted(level)), 0) << ReadFile(dir / "err.txt");
    const std::string hash = PrintedHash();

    const std::string recording = ReadFile(dir / "data" / "last.rec");
    const size_t start = recording.find("start-frame ");
    ASSERT_NE(start, std::string::npos) << recording.substr(0, 400);
    EXPECT_GT(std::stoll(recording.substr(start + 12)), 0) << "the last match began at a reload, not at the start";
    // The level lies outside the game's data: a replay opens it only when the command line names it.
    ASSERT_EQ(Run("", "--headless --replay " + Quoted(dir / "data" / "last.rec")), 2);
    ASSERT_EQ(Run("", "--headless --replay " + Quoted(dir / "data" / "last.rec") + " --level " + Quoted(level)), 0)
        << ReadFile(dir / "err.txt");
    EXPECT_EQ(PrintedHash(), hash);
}

TEST_F(Window, FifteenSecondsOfPlaySoundOnTheDiskDriverAndKeepTheDebugLogOffStderr) {
    std::string prefix;
    if (!HasDisplay()) {
        if (!HasXvfb()) GTEST_SKIP() << "no display and no xvfb-run (install xvfb and xauth) to open a window on";
        prefix = "xvfb-run -a -s '-screen 0 720x1280x24' ";
    }
    const fs::path raw = dir / "sound.raw";
    // SDL's disk driver writes what the device would have played: 16-bit mono samples.
    ASSERT_EQ(Run("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(raw) + " " + prefix, "--autopilot --frames 900"), 0)
        << ReadFile(dir / "err.txt");
    const std::string sound = ReadFile(raw);
    ASSERT_GT(sound.size(), 44100u) << "less than half a second of sound was written";
    long loud = 0;
    for (size_t i = 0; i + 1 < sound.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(sound[i]) | static_cast<uint8_t>(sound[i + 1]) << 8);
        loud += std::abs(sample) > 1000;
    }
    EXPECT_GT(loud, 2000) << "the sound written is (nearly) silence";

    // The autopilot's match writes debug lines; they go to the run's log, not to stderr.
    const std::string log = ReadFile(dir / "data" / "last-run.log");
    EXPECT_FALSE(log.empty()) << "no debug log kept in the data folder";
    const std::string err = ReadFile(dir / "err.txt");
    for (const char* line : {"jumped\n", "Remained brick:", "rotation t:", "sailing\n"})
        EXPECT_EQ(err.find(line), std::string::npos) << line << " on stderr:\n" << err;
}

TEST_F(Window, WithoutADisplayItSaysSoInOneLineAndPointsAtHeadless) {
    ASSERT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", "--frames 1"), 2);
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

// The window lives in a module beside the program; a program without it still plays headless,
// and a window run names the missing module in one line.
TEST_F(Window, WithoutItsWindowModuleTheProgramPlaysHeadlessAndSaysWhatIsMissing) {
    const fs::path alone = dir / "alone" / "bricktide";
    fs::create_directories(alone.parent_path());
    fs::copy_file(BRICKTIDE_EXE, alone);
    auto run = [&](const std::string& arguments) {
        const std::string command = Quoted(alone) + " " + arguments + " --data-dir " +
                                    Quoted(dir / "data") + " >" + Quoted(dir / "out.txt") + " 2>" + Quoted(dir / "err.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--headless --max-seconds 0.1"), 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(run("--frames 1"), 1);
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    const fs::path installed = dir / "lib" / "bricktide" / "bricktide-window.so";  // where a package puts it
    EXPECT_NE(err.find("cannot open the window module " + installed.string()), std::string::npos) << err;
}

// A headless win is saved as a win in play is: the next run on the same data plays the next
// level, and the result line tells what decided the match and where everyone ended.
TEST_F(Window, AHeadlessWinAdvancesTheStoredLevelAndAReportNamesTheRule) {
    const std::string alone = "--headless --autopilot --idle-opponents --seed 3";
    for (int level : {1, 2}) {
        ASSERT_EQ(Run("", alone), 0) << ReadFile(dir / "err.txt");
        const auto line = nlohmann::json::parse(ReadFile(dir / "out.txt"));
        EXPECT_EQ(line["result"], "win") << line;
        EXPECT_EQ(line["level"], level) << line;
        EXPECT_EQ(line["rule"], "player-first") << line;
        // Levels 1 and 2 of the set are two islands each: the player and one opponent.
        ASSERT_EQ(line["racers"].size(), 2u) << line;
        EXPECT_EQ(line["racers"][0]["name"], "Player");
        EXPECT_EQ(line["racers"][0]["stage"], 1);
        for (const auto& racer : line["racers"]) EXPECT_EQ(racer["stage"], racer["sails"]) << racer;
    }
    ASSERT_EQ(Run("", "--events"), 0);
    EXPECT_EQ(ReadFile(dir / "out.txt"), "start 1\ncomplete 2\nstart 2\ncomplete 3\n");

    // A loss stores nothing more: the level stays and no complete event is queued.
    const fs::path still = dir / "still.txt";
    std::ofstream(still) << "1 release\n";
    ASSERT_EQ(Run("", "--headless --input " + Quoted(still) + " --seed 3"), 0) << ReadFile(dir / "err.txt");
    const auto loss = nlohmann::json::parse(ReadFile(dir / "out.txt"));
    EXPECT_EQ(loss["result"], "loss") << loss;
    EXPECT_TRUE(loss["rule"] == "all-ahead" || loss["rule"] == "opponent-first") << loss;
    ASSERT_EQ(Run("", "--events"), 0);
    EXPECT_EQ(ReadFile(dir / "out.txt"), "start 1\ncomplete 2\nstart 2\ncomplete 3\nstart 3\n");
}

// A tester jumps to any level: it plays as if stored, and is stored, so the game goes on from
// there; level 16 is the set's second level again.
TEST_F(Window, LevelNumberPlaysThatLevelAsIfItWereStored) {
    ASSERT_EQ(Run("", "--headless --autopilot --idle-opponents --seed 1 --level-number 16"), 0) << ReadFile(dir / "err.txt");
    const auto line = nlohmann::json::parse(ReadFile(dir / "out.txt"));
    EXPECT_EQ(line["result"], "win") << line;
    EXPECT_EQ(line["level"], 16) << line;
    EXPECT_EQ(line["racers"].size(), 2u) << "level 2 of the set has two islands: " << line;
    ASSERT_EQ(Run("", "--events"), 0);
    EXPECT_EQ(ReadFile(dir / "out.txt"), "start 16\ncomplete 17\n");

    EXPECT_EQ(Run("", "--headless --level-number 0"), 2);
    EXPECT_NE(ReadFile(dir / "err.txt").find("--level-number"), std::string::npos) << ReadFile(dir / "err.txt");
}

// A flag that is empty, not decimal, too large to hold, meant only for a window, or names a file
// that cannot be written is refused in one line naming it before anything plays (status 2).
TEST_F(Window, ABadFlagIsRefusedInOneLineBeforeAnythingPlays) {
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --seed ''", "--seed"},
        {"--headless --seed 4294967296", "--seed"},
        {"--headless --level ''", "--level"},
        {"--headless --level-number 0x10", "--level-number"},
        {"--headless --level-number 1e1", "--level-number"},
        {"--headless --max-seconds 0x10", "--max-seconds"},
        {"--window 4294967360x1280 --frames 1", "--window"},
        {"--window 720x-1280 --frames 1", "--window"},
        {"--headless --frames 10", "--frames"},
        {"--headless --gles", "--gles"},
        {"--headless --window 720x1280", "--window"},
        {"--headless --no-record", "--no-record"},
        {"--frames 1 --screenshot /nonexistent-folder/shot.png", "--screenshot"},
        {"--frames 1 --screenshot /", "--screenshot"},
    };
    for (const auto& [flags, named] : cases) {
        // No display: a run that got past its flags would fail to open its window instead.
        EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", flags), 2) << flags;
        const std::string err = ReadFile(dir / "err.txt");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << flags << ": " << err;
        EXPECT_EQ(err.rfind(std::string("bricktide: ") + named + ":", 0), 0u) << flags << ": " << err;
        EXPECT_EQ(ReadFile(dir / "out.txt"), "") << flags;
    }
}

// The program reads only the level it plays: a broken later level of the set lets the earlier
// ones play, and stops its own turn with the one-line error (status 2); the stored number stays,
// so once the file is mended the game goes on from that level.
TEST_F(Window, HowThePictureIsDrawnIsAWindowRunsChoiceAndChecked) {
    const struct {
        const char* arguments;
        const char* named;  // in the one-line message
    } refused[] = {
        {"--headless --render-scale 0.5", "--render-scale"},
        {"--headless --shadows off", "--shadows"},
        {"--render-scale 0.2 --frames 1", "--render-scale"},
        {"--render-scale fast --frames 1", "--render-scale"},
        {"--shadows blurry --frames 1", "--shadows"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(Run("", c.arguments), 2) << c.arguments;
        EXPECT_NE(ReadFile(dir / "err.txt").find(c.named), std::string::npos) << c.arguments << ": " << ReadFile(dir / "err.txt");
    }
}

TEST_F(Window, ABrokenLevelOfTheSetIsReportedWhenItIsPlayed) {
    const fs::path set = dir / "game" / "levels";
    fs::create_directories(dir / "game");
    fs::copy(fs::path(BRICKTIDE_ASSET_DIR) / "levels", set);
    fs::copy(fs::path(BRICKTIDE_ASSET_DIR) / "templates", dir / "game" / "templates");
    const fs::path second = set / "02-palm-pair.json";
    const std::string good = ReadFile(second);
    std::string bad = good;
    const std::string field = "\"agentRadius\": 0.2";
    const size_t at = bad.find(field);
    ASSERT_NE(at, std::string::npos) << "level 2 no longer sets its navigation's agent radius";
    bad.replace(at, field.size(), "\"agentRadius\": \"wide\"");
    std::ofstream(second, std::ios::binary) << bad;

    ASSERT_EQ(Run("", "--headless --autopilot --idle-opponents --seed 1 --level " + Quoted(set)), 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "out.txt"))["result"], "win");

    EXPECT_EQ(Run("", "--headless --level " + Quoted(set)), 2);
    const std::string error = ReadFile(dir / "err.txt");
    EXPECT_EQ(error.rfind("bricktide: " + second.string() + ": Navigation: NavMeshSurface: agentRadius: ", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");

    std::ofstream(second, std::ios::binary) << good;
    ASSERT_EQ(Run("", "--headless --max-seconds 1 --level " + Quoted(set)), 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "out.txt"))["level"], 2);
}

}  // namespace
