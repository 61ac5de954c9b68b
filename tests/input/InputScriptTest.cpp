/*
 * Tests the way from script text to the input a scene reads. A script is parsed under a source
 * name, then applied to an Input by frame number, and the stick, keys and frame time are read
 * back. Refused scripts must throw InputScriptError with an exact message, so changing a wording
 * means changing the tables here. The last tests drive Input, Joystick and the key names directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"

namespace engine {
namespace {

TEST(InputScript, StickHoldsUntilChangedAndKeysLastOneFrame) {
    InputScript script = InputScript::Parse(
        "# walk right, tap R, let go\n"
        "2 stick 1 0\n"
        "3 key R   # restart\n"
        "5 release\n",
        "walk.txt");
    Input input;
    std::vector<glm::vec2> sticks;
    std::vector<bool> rDown, rHeld;
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        // The frame begins before the script is applied, so that keys the script presses count as
        // going down in this frame.
        input.BeginFrame();
        script.Apply(frame, input);
        sticks.push_back(input.Stick());
        rDown.push_back(input.GetKeyDown(KeyCode::R));
        rHeld.push_back(input.GetKey(KeyCode::R));
    }
    // The stick set in frame 2 stays through frame 4 with no further line, and the release in
    // frame 5 centres it.
    EXPECT_EQ(sticks, (std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(rDown, (std::vector<bool>{false, false, true, false, false, false}));
    // R reads as up again in frame 4 although no line of the script lets it go: a key command is a
    // tap of one frame.
    EXPECT_EQ(rHeld, rDown);
    EXPECT_EQ(script.LastFrame(), 5u);
}

TEST(InputScript, DeltaHoldsFromItsFrameOn) {
    InputScript script = InputScript::Parse("3 delta 33\n5 delta 7\n", "d");
    Input input;
    std::vector<std::optional<float>> deltas;
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        script.Apply(frame, input);
        deltas.push_back(script.Delta());
    }
    // Milliseconds in the script become seconds here. Before frame 3 there is no value at all,
    // which differs from a delta of zero.
    EXPECT_EQ(deltas, (std::vector<std::optional<float>>{std::nullopt, std::nullopt, 0.033f, 0.033f, 0.007f, 0.007f}));
}

TEST(InputScript, CommandsOutOfOrderAndSkippedFramesStillApply) {
    InputScript script = InputScript::Parse("9 stick 0 -1\n4 stick 0.5 0.5\n", "s");
    Input input;
    // Frame 5 is the first one applied. The line for frame 4 is overdue and takes effect, while
    // the line for frame 9 waits even though it stands first in the text.
    script.Apply(5, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.5f, 0.5f));
    script.Apply(20, input);
    EXPECT_EQ(input.Stick(), glm::vec2(0.0f, -1.0f));
}

TEST(InputScript, MalformedLinesNameSourceAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 stick 1 0", "s:1: a line starts with a frame number, 1 or more"},
        {"x stick 1 0", "s:1: a line starts with a frame number, 1 or more"},
        {"\n3", "s:2: a frame number needs a command: stick, release, key or delta"},
        {"3 stick 1", "s:1: stick needs two axes, h and v"},
        {"3 stick 1 up", "s:1: 'up' is not a number"},
        {"3 stick 2 0", "s:1: an axis lies in -1..1, not 2"},
        {"3 key Hyper", "s:1: unknown key 'Hyper'"},
        {"3 jump", "s:1: unknown command 'jump' (stick, release, key or delta)"},
        {"3 delta", "s:1: delta needs a frame time in milliseconds"},
        {"3 delta 0", "s:1: a frame time lies in 0.1..1000 ms, not 0"},
        {"3 delta fast", "s:1: 'fast' is not a number"},
        {"3 release now", "s:1: unexpected 'now' after the command"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "s");
            // Reached only when the text was accepted. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// What is not a script file is refused with one line naming it, before anything is read: a
// folder read as an empty script before, and /dev/zero was read until memory ran out.
TEST(InputScript, OnlyARegularFileOfLimitedSizeLoads) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bricktide-input-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path big = folder / "big.txt";
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream out(big, std::ios::binary);
        const std::string line = "1 release\n";
        // The loop runs on at equality, so the file always passes the limit. With 10-byte lines
        // and 16 MiB, or 16,777,216 bytes, it ends at 16,777,220.
        for (size_t written = 0; written <= InputScript::MaxBytes; written += line.size()) out << line;
    }
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/nonexistent/input.txt", "/nonexistent/input.txt: cannot read the input script"},
        {folder, folder.string() + ": is a folder, not an input script"},
        {"/dev/zero", "/dev/zero: is not a regular file (a device or pipe cannot be an input script)"},
        {big, big.string() + ": an input script may be at most 16 MiB"},
    };
    for (const auto& [file, message] : cases) {
        try {
            InputScript::Load(file);
            ADD_FAILURE() << "loaded " << file;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(Input, AHeldKeyGoesDownOnceUntilReleased) {
    Input input;
    input.PressKey(KeyCode::Alpha1);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Alpha1));
    input.BeginFrame();
    // Pressing a key that is already held must not count as a new press, as with a keyboard's
    // auto-repeat.
    input.PressKey(KeyCode::Alpha1);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Alpha1));
    EXPECT_TRUE(input.GetKey(KeyCode::Alpha1));
    // Let go and pressed within one frame, the key goes down anew even though no new frame has
    // begun.
    input.ReleaseKey(KeyCode::Alpha1);
    input.PressKey(KeyCode::Alpha1);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Alpha1));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::None));
}

TEST(Joystick, ReadsTheRunsStickWithADeadZone) {
    Scene scene;
    Joystick& stick = scene.CreateObject("stick").AddComponent<Joystick>();
    EXPECT_EQ(stick.Axes(), glm::vec2(0.0f));  // no input given to the scene
    Input input;
    scene.Provide(&input);
    // This deflection has a length of about 0.036, small enough to be read as no movement.
    input.SetStick({0.03f, 0.02f});
    EXPECT_EQ(stick.Axes(), glm::vec2(0.0f));
    input.SetStick({0.5f, -0.25f});
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick.Vertical(), -0.25f);
    // Each axis is limited by itself, so a full diagonal keeps both components at 1 rather than
    // being shortened to length 1.
    input.SetStick({3.0f, -3.0f});
    EXPECT_EQ(stick.Axes(), glm::vec2(1.0f, -1.0f));
}

TEST(Joystick, TouchUpTheScreenIsPositiveVerticalAndCappedAtFull) {
    Scene scene;
    Joystick& stick = scene.CreateObject("stick").AddComponent<Joystick>();
    stick.radius = 100.0f;
    glm::vec2 d = stick.DeflectionFromTouch({300, 900}, {350, 900});
    EXPECT_EQ(d, glm::vec2(0.5f, 0.0f));
    // Screen y grows downwards, so a move from 900 to 500 is up and positive. It covers four radii
    // and is capped at 1.
    d = stick.DeflectionFromTouch({300, 900}, {300, 500});
    EXPECT_EQ(d, glm::vec2(0.0f, 1.0f));
}

TEST(KeyCode, NamesRoundTrip) {
    EXPECT_EQ(KeyCodeFromName("R"), KeyCode::R);
    EXPECT_EQ(KeyCodeFromName("Alpha1"), KeyCode::Alpha1);
    // Names are case-sensitive, and an unknown one gives None instead of an error.
    EXPECT_EQ(KeyCodeFromName("r"), KeyCode::None);
    // Goes through the enum's own table, so a key added there is checked too. KeyCodeLimit must
    // stay above every value.
    for (const EnumEntry& e : EnumEntriesOf(KeyCode{})) {
        EXPECT_EQ(static_cast<int>(KeyCodeFromName(e.name)), e.value);
        EXPECT_LT(e.value, KeyCodeLimit);
    }
}

}  // namespace
}  // namespace engine
