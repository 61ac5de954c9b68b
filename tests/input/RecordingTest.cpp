/*
 * Checks that a run's input can be recorded, read back and replayed without loss, and that bad
 * files are reported at the right line. Two kinds of failure are kept apart: a bad header throws
 * RecordingError, while a bad frame line ends the reading there, keeps the frames before it and
 * gives the reason in `stopped`. The file tests share one sample header and one set of frames. The
 * last test needs no file: it passes captured frames from a live Input to a second one and
 * compares the two.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/Recording.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// These values show up a lossy round trip: 588 frames of 1/60 s make 9.8 s, and the further digits
// of startTime survive only if the double is written in full. The level path contains a space.
RecordingHeader Header() {
    RecordingHeader h;
    h.program = "9.9.9";
    h.architecture = "arm64";
    h.level = "levels/a level.json";
    h.levelContent = "0123456789abcdef";
    h.seed = 42;
    h.levelNumber = 7;
    h.fixedDelta = 1.0f / 50.0f;
    h.idleOpponents = true;
    h.startFrame = 588;
    h.startTime = 9.800000511109829;
    h.randomDraws = 52;
    h.creationIndex = 3568;
    h.heldKeys = {KeyCode::W, KeyCode::LeftShift};
    return h;
}

// Frames that use every item: changing and repeated deltas and sticks, keys, both kinds of
// tap, a path with a space and a per cent sign, and a frame like the one before.
std::vector<RecordedFrame> Frames() {
    RecordedFrame a;
    a.delta = 0.016f;
    a.taps.push_back({RecordedTap::When::AfterFrame, {360.0f, 640.0f}, "Canvas/Start Panel/Tap"});
    RecordedFrame b = a;
    b.taps.clear();
    b.delta = 0.033f;
    b.stick = {0.70710677f, -0.1f};
    b.pressed = {KeyCode::R, KeyCode::UpArrow};
    RecordedFrame c = b;
    c.pressed.clear();
    c.released = {KeyCode::R};
    c.taps.push_back({RecordedTap::When::DuringFrame, {12.5f, 1e-3f}, "UI/100% done"});
    // With its events cleared, d has the delta and stick of c and nothing else, so its line
    // carries only the check.
    RecordedFrame d = c;
    d.released.clear();
    d.taps.clear();
    RecordedFrame e = d;
    e.delta = 0.007f;
    e.stick = {0.0f, 0.0f};
    e.pressed = {KeyCode::R};
    e.released = {KeyCode::R};
    return {a, b, c, d, e};
}

class RecordingFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side off each other's file.
        file = fs::temp_directory_path() / ("bricktide-recording-" + std::to_string(::getpid()) + ".rec");
    }
    void TearDown() override { fs::remove(file); }

    std::string Write(const std::vector<RecordedFrame>& frames) {
        RecordingWriter writer(file, Header());
        for (const RecordedFrame& f : frames) EXPECT_TRUE(writer.Write(f));
        // The writer is still open while the file is read, so frames have to reach the file
        // without waiting for it to close.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path file;
};

TEST_F(RecordingFile, ReadsBackExactlyWhatWasWritten) {
    const std::string text = Write(Frames());
    const Recording back = Recording::Load(file);
    // Exact equality, floats included, since a replay fed slightly different input could drift
    // away from its run.
    EXPECT_EQ(back.frames, Frames());
    EXPECT_TRUE(back.stopped.empty()) << back.stopped;
    const RecordingHeader& h = back.header;
    EXPECT_EQ(h.program, "9.9.9");
    EXPECT_EQ(h.architecture, "arm64");
    EXPECT_EQ(h.level, "levels/a level.json");
    EXPECT_EQ(h.levelContent, "0123456789abcdef");
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.levelNumber, 7);
    EXPECT_EQ(h.fixedDelta, 1.0f / 50.0f);
    EXPECT_TRUE(h.idleOpponents);
    EXPECT_EQ(h.startFrame, 588u);
    EXPECT_EQ(h.startTime, 9.800000511109829);
    EXPECT_EQ(h.randomDraws, 52u);
    EXPECT_EQ(h.creationIndex, 3568u);
    EXPECT_EQ(h.heldKeys, (std::vector<KeyCode>{KeyCode::W, KeyCode::LeftShift}));
    EXPECT_NE(text.find("\n~"), std::string::npos) << "a frame like the one before is a bare check:\n" << text;
}

TEST_F(RecordingFile, StopsBeforeTheFirstFrameThatIsCutDamagedOrMissing) {
    const std::string text = Write(Frames());
    const size_t frames = text.find("frames\n") + 7;
    const int headerLines = 15;
    // The start of frame line n (from 1).
    auto lineStart = [&](int n) {
        size_t at = frames;
        for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
        return at;
    };
    struct Case {
        const char* what;
        std::string text;
        size_t frames;
        std::string stopped;
    };
    std::string flipped = text;
    // A '3' becomes '4' and anything else becomes '3', so the line changes whatever digit stood
    // there.
    flipped[lineStart(2) + 3] = flipped[lineStart(2) + 3] == '3' ? '4' : '3';  // a digit of the delta
    std::string lost = text;
    lost.erase(lineStart(3), lineStart(4) - lineStart(3));
    std::string garbage = text;
    garbage.insert(lineStart(4), "\x01\x02 binary\n");
    const Case cases[] = {
        {"cut inside the last line", text.substr(0, text.size() - 3), 4, "line " + std::to_string(headerLines + 5) + " is cut short"},
        {"cut after a whole line", text.substr(0, lineStart(3)), 2, ""},
        {"a digit changed", flipped, 1, "line " + std::to_string(headerLines + 2) + " is damaged"},
        {"a line lost", lost, 2, "line " + std::to_string(headerLines + 3) + " is damaged"},
        {"garbage", garbage, 3, "line " + std::to_string(headerLines + 4) + " is damaged"},
    };
    for (const Case& c : cases) {
        const Recording r = Recording::Parse(c.text, "r.rec");
        EXPECT_EQ(r.frames.size(), c.frames) << c.what;
        EXPECT_EQ(r.stopped, c.stopped) << c.what;
        // Bounded by both sizes, because a failed size check above does not stop the test.
        for (size_t i = 0; i < r.frames.size() && i < Frames().size(); ++i) EXPECT_EQ(r.frames[i], Frames()[i]) << c.what;
    }
}

TEST(Recording, ABrokenHeaderIsAnErrorNamingTheLine) {
    const std::string good = "bricktide-recording 2\nprogram 1\narchitecture amd64\nlevel l\ncontent 0123456789abcdef\n"
                             "seed 1\nlevel-number 1\nfixed-step 0.02\nopponents active\nstart-frame 0\nstart-time 0\n"
                             "random-draws 0\ncreation-index 0\nheld-keys\nframes\n";
    // Most texts below are this one with a single change, so it has to parse first for their
    // errors to mean anything.
    ASSERT_NO_THROW(Recording::Parse(good, "r"));
    auto with = [&](const std::string& key, const std::string& value) {
        std::string text = good;
        // Newline, key and space are matched together, so a key is found only at the start of its
        // line. For "seed" the value begins 4 + 2 characters after the match.
        const size_t at = text.find("\n" + key + " ") + key.size() + 2;
        return text.replace(at, text.find('\n', at) - at, value);
    };
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"objects\": []}\n", "r:1: not a bricktide recording"},
        {"bricktide-recording 1\n", "r:1: recording format 1, this program reads format 2"},
        {"bricktide-recording 1\r\n", "r:1: recording format 1, this program reads format 2"},
        {good.substr(0, good.find("seed")), "r:6: the header ends before 'seed'"},
        {good.substr(0, good.find("seed") + 4), "r:6: the header ends before 'seed'"},
        {with("seed", "x"), "r:6: 'x' is not a seed"},
        {with("opponents", "asleep"), "r:9: opponents are 'active' or 'idle', not 'asleep'"},
        {std::string(good).replace(good.find("level l"), 7, "stage l"), "r:4: expected 'level' in the header"},
        {std::string(good).replace(good.find("held-keys"), 9, "held-keys R Hyper"), "r:14: unknown key 'Hyper' among the held-keys"},
        {good.substr(0, good.find("frames")), "r:15: expected 'frames' after the header"},
        // Values no run can have: a message shows no control byte, and no bound lets a header
        // stall the start.
        {with("architecture", ""), "r:3: '' is not an architecture"},
        {with("program", "1\x1b[2J"), "r:2: '1?[2J' is not a program"},
        {with("content", "c"), "r:5: 'c' is not a content hash"},
        {with("fixed-step", "1e-9"), "r:8: fixed-step '1e-9' is not a step of 0.001 to 0.1 s, as levels have"},
        {with("fixed-step", "0.5"), "r:8: fixed-step '0.5' is not a step of 0.001 to 0.1 s, as levels have"},
        {with("start-frame", "1000000001"), "r:10: start-frame 1000000001 is more than a run reaches (at most 1000000000)"},
        {with("start-time", "1e300"), "r:11: start-time 1e300 is more than a run reaches (at most 1000000 s)"},
        {with("random-draws", "1001"), "r:12: random-draws 1001 is more than a run reaches in the 0 s before the recording starts"},
        {with("creation-index", "1000001"),
         "r:13: creation-index 1000001 is more than a run reaches in the 0 frames before the recording starts"},
    };
    for (const Case& c : cases) {
        try {
            Recording::Parse(c.text, "r");
            ADD_FAILURE() << c.text;
        } catch (const RecordingError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A path that cannot be opened is an error too, not an empty recording.
    EXPECT_THROW(Recording::Load("/nonexistent/r.rec"), RecordingError);
}

// What a run's input did in a frame is what its replay's input does in that frame, the keys'
// downs and holds included, however presses and releases fell between frames.
TEST(Recording, CapturedInputAppliesToTheSameInput) {
    struct Step {
        std::vector<std::pair<KeyCode, bool>> events;  // key, pressed (else released)
        glm::vec2 stick;
    };
    // W is down at the end of both the second and the third step, so comparing held keys alone
    // would miss the release and new press between them. R in the fourth is up again before the
    // frame ends, yet its press must still reach the replay.
    const std::vector<Step> steps = {
        {{{KeyCode::W, true}}, {0, 1}},
        {{}, {0, 1}},                                              // held on
        {{{KeyCode::W, false}, {KeyCode::W, true}}, {0.5f, 0}},    // let go and pressed again
        {{{KeyCode::R, true}, {KeyCode::R, false}}, {0.5f, 0}},    // a tap within one frame
        {{{KeyCode::W, false}}, {0, 0}},
        {{{KeyCode::W, true}, {KeyCode::W, false}, {KeyCode::W, true}}, {0, 0}},
    };
    // Both inputs and the capture live through all the steps, so a hold that goes wrong in one
    // frame can also show in later ones.
    Input live, replayed;
    InputCapture capture;
    for (size_t i = 0; i < steps.size(); ++i) {
        live.BeginFrame();
        for (auto [key, pressed] : steps[i].events) pressed ? live.PressKey(key) : live.ReleaseKey(key);
        live.SetStick(steps[i].stick);
        // Capture reads the live input, so it follows the frame's events and stick. Apply comes
        // after BeginFrame, in the place where the live events fell.
        const RecordedFrame frame = capture.Capture(live, 0.016f);
        replayed.BeginFrame();
        frame.Apply(replayed);
        EXPECT_EQ(replayed.Stick(), live.Stick()) << "frame " << i;
        for (KeyCode key : {KeyCode::W, KeyCode::R}) {
            EXPECT_EQ(replayed.GetKeyDown(key), live.GetKeyDown(key)) << "frame " << i;
            EXPECT_EQ(replayed.GetKey(key), live.GetKey(key)) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace engine
