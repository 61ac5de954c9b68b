// Plays the real program in a window (under xvfb-run when there is no display) and checks
// what its screenshot shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
        dir = fs::temp_directory_path() / ("bricktide-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with `arguments`; stdout and stderr land in files of `dir`.
    int Run(const std::string& prefix, const std::string& arguments) {
        // The sanitizer build should not fail on what the GL and X libraries keep at exit.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + prefix + Quoted(BRICKTIDE_EXE) + " " + arguments +
                                    " --data-dir " + Quoted(dir / "data") + " >" + Quoted(dir / "out.txt") + " 2>" +
                                    Quoted(dir / "err.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST_F(Window, PlaysTheLevelAndTheScreenshotShowsTheScene) {
    std::string prefix;
    if (!HasDisplay()) {
        if (!HasXvfb()) GTEST_SKIP() << "no display and no xvfb-run (install xvfb and xauth) to open a window on";
        prefix = "xvfb-run -a -s '-screen 0 720x1280x24' ";
    }
    const fs::path shot = dir / "shot.png";
    // Four seconds of play: the autopilot taps the start screen and walks the player about.
    ASSERT_EQ(Run(prefix, "--autopilot --frames 240 --screenshot " + Quoted(shot)), 0) << ReadFile(dir / "err.txt");
    EXPECT_NE(ReadFile(dir / "out.txt").find("\"frames\":240"), std::string::npos) << ReadFile(dir / "out.txt");

    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(rgb, nullptr) << "no readable screenshot";
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    const int pixels = width * height;

    // Not blank: many distinct colours, and no single colour covers most of the picture.
    std::vector<int> counts(4096, 0);
    for (int i = 0; i < pixels; ++i) ++counts[(rgb[3 * i] >> 4) << 8 | (rgb[3 * i + 1] >> 4) << 4 | rgb[3 * i + 2] >> 4];
    const long distinct = std::count_if(counts.begin(), counts.end(), [](int c) { return c > 20; });
    EXPECT_GT(distinct, 40);
    EXPECT_LT(*std::max_element(counts.begin(), counts.end()), pixels / 2);

    EXPECT_GT(PlayerShare(rgb, pixels), 0.0005) << "the player's red is not on the picture";
    stbi_image_free(rgb);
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

}  // namespace
