/*
 * Reads a text script of timed input commands and plays it into an Input frame by frame. Load
 * guards the file's type and size and hands the text to Parse, which validates each line and sorts
 * the commands by frame. Apply then walks that list with a cursor that only moves forward, so it
 * expects frame numbers that do not go back. Keys pressed by one Apply are remembered and released
 * by the next.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace engine {

namespace {

// Gives messages such as "walk.txt:3: key needs a key name". Being noreturn, it lets callers go on
// as if the failed case were gone.
[[noreturn]] void Fail(std::string_view source, int line, std::string_view message) {
    throw InputScriptError(std::string(source) + ":" + std::to_string(line) + ": " + std::string(message));
}

// The next word as a finite number; `word` keeps its text for messages.
float ReadNumber(std::istringstream& words, std::string_view source, int line, std::string_view missing, std::string& word) {
    if (!(words >> word)) Fail(source, line, missing);
    float value;
    size_t used = 0;
    try {
        value = std::stof(word, &used);
    } catch (const std::exception&) {
        Fail(source, line, "'" + word + "' is not a number");
    }
    // stof stops at the first character it cannot use, so "5ms" converts with `used` 1 of 3 and is
    // refused here. It also accepts "nan" and "inf", which the finite test rejects.
    if (used != word.size() || !std::isfinite(value)) Fail(source, line, "'" + word + "' is not a number");
    return value;
}

float ReadAxis(std::istringstream& words, std::string_view source, int line) {
    std::string word;
    const float value = ReadNumber(words, source, line, "stick needs two axes, h and v", word);
    if (value < -1.0f || value > 1.0f) Fail(source, line, "an axis lies in -1..1, not " + word);
    return value;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::string shown = file.string();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file passes this test and the next one, and is reported when the open fails.
    if (std::filesystem::is_directory(status)) throw InputScriptError(shown + ": is a folder, not an input script");
    // Tested before opening, because opening or reading a pipe could block.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw InputScriptError(shown + ": is not a regular file (a device or pipe cannot be an input script)");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(shown + ": cannot read the input script");
    std::string text;
    char chunk[1 << 16];
    // The last, partial read sets the fail state but still delivers bytes, hence the gcount test.
    // A file of 70000 bytes comes as 65536, then 4464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so the text held in memory exceeds the limit by at most one
        // chunk, even if the file grows while being read.
        if (text.size() > MaxBytes)
            throw InputScriptError(shown + ": an input script may be at most " + std::to_string(MaxBytes >> 20) + " MiB");
    }
    return Parse(text, shown);
}

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // With no '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string frameWord, verb;
        // Blank and comment lines are skipped but still counted, so `number` matches the line an
        // editor shows.
        if (!(words >> frameWord)) continue;
        Command command{};
        size_t used = 0;
        long long frame = 0;
        try {
            frame = std::stoll(frameWord, &used);
        } catch (const std::exception&) {
            // `frameWord` holds at least one character, so 0 cannot equal its size and the test
            // below reports the error.
            used = 0;
        }
        // The length test refuses "12x", where stoll stops after 2 of 3 characters. Testing the
        // signed value first keeps a negative frame from becoming a huge unsigned one.
        if (used != frameWord.size() || frame < 1) Fail(source, number, "a line starts with a frame number, 1 or more");
        command.frame = static_cast<uint64_t>(frame);
        if (!(words >> verb)) Fail(source, number, "a frame number needs a command: stick, release, key or delta");
        if (verb == "stick") {
            command.kind = Command::Kind::Stick;
            command.stick.x = ReadAxis(words, source, number);
            command.stick.y = ReadAxis(words, source, number);
        } else if (verb == "release") {
            command.kind = Command::Kind::Release;
        } else if (verb == "key") {
            std::string name;
            if (!(words >> name)) Fail(source, number, "key needs a key name");
            command.kind = Command::Kind::Key;
            command.key = KeyCodeFromName(name);
            if (command.key == KeyCode::None) Fail(source, number, "unknown key '" + name + "'");
        } else if (verb == "delta") {
            std::string word;
            const float ms = ReadNumber(words, source, number, "delta needs a frame time in milliseconds", word);
            if (ms < 0.1f || ms > 1000.0f) Fail(source, number, "a frame time lies in 0.1..1000 ms, not " + word);
            command.kind = Command::Kind::Delta;
            // Stored in seconds: "delta 20" gives 0.02.
            command.delta = static_cast<float>(ms / 1000.0);
        } else {
            Fail(source, number, "unknown command '" + verb + "' (stick, release, key or delta)");
        }
        std::string extra;
        if (words >> extra) Fail(source, number, "unexpected '" + extra + "' after the command");
        script.commands_.push_back(command);
    }
    // Lines may be written in any frame order. The stable sort keeps commands of one frame as
    // written, and both Apply and LastFrame rely on the sorted list.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::Apply(uint64_t frame, Input& input, float deadZone) {
    // Releases come before the new presses: PressKey marks a key as down only if it is not held,
    // so "5 key R" and "6 key R" count as two presses.
    for (KeyCode key : pressed_) input.ReleaseKey(key);
    pressed_.clear();
    // Using <= catches up on skipped frames. With commands at frames 3, 5 and 9, Apply(5) runs the
    // first two and leaves `next_` at 2.
    for (; next_ < commands_.size() && commands_[next_].frame <= frame; ++next_) {
        const Command& c = commands_[next_];
        if (c.kind == Command::Kind::Stick) {
            // Each stick command replaces the deflection, so the last one due in this call is what
            // the scene sees.
            input.SetStick(rest_.Held(c.stick, deadZone));
        } else if (c.kind == Command::Kind::Release) {
            input.SetStick(rest_.Lifted());
        } else if (c.kind == Command::Kind::Delta) {
            // Stays in force until another delta command replaces it.
            delta_ = c.delta;
        } else {
            input.PressKey(c.key);
            pressed_.push_back(c.key);
        }
    }
}

}  // namespace engine
