/*
 * Turns a run's input into text, one line a frame, and back into frames that can be applied to an
 * Input. InputCapture::Capture reads the Input into a RecordedFrame, and RecordingWriter writes a
 * header and then each frame as its differences from the one before. Recording::Load reads the
 * file and hands the text to Parse, which rebuilds full frames by carrying delta and stick
 * forward; RecordedFrame::Apply then sets an Input from one. Writer and parser must agree on
 * header order, item letters, escapes and the check, and both number frames from 1, so a change on
 * one side needs its match on the other.
 */
#include "engine/input/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

constexpr std::string_view magic = "bricktide-recording";

// to_chars ignores the locale and, given no precision, writes the shortest text that reads back to
// the same value. The shortest form of a double takes at most 24 characters, so 32 are enough for
// the floats and doubles written here.
template <class T>
void AppendNumber(std::string& out, T value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// The whole text has to be one number: "0.5x", " 0.5" and an empty text all give nullopt.
// from_chars does read "nan" and "inf", so callers that need a range test for it themselves.
std::optional<float> ReadFloat(std::string_view text) {
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// "x,y" at the start of `text`; the rest is left in `text` (after a comma, if any).
std::optional<glm::vec2> ReadPair(std::string_view& text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const size_t end = text.find(',', comma + 1);
    const auto x = ReadFloat(text.substr(0, comma));
    // With no second comma `end` is npos, which substr takes as "to the end". For "3,4,Menu/Fire"
    // y is "4" and "Menu/Fire" stays in `text`; for "3,4" nothing stays.
    const auto y = ReadFloat(text.substr(comma + 1, end == std::string_view::npos ? end : end - comma - 1));
    if (!x || !y) return std::nullopt;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return glm::vec2(*x, *y);
}

// A space would split the item in ReadItems, and a bare '%' would read as the start of a code, so
// both are replaced: "Fire 50%" becomes "Fire%2050%25". Commas can stay, because ReadPair takes
// just the first two and leaves the rest of the path whole.
std::string Escape(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

// Undoes Escape and accepts nothing Escape would not write: a '%' followed by other characters, or
// by too few at the end of the text, gives nullopt.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::string_view code = text.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "20")
            out += ' ';
        else
            return std::nullopt;
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return out;
}

// A frame line's check: FNV-1a over its frame number and its items, folded to 16 bits. The
// number is part of it, so a lost or repeated line fails like a damaged one.
uint16_t Check(uint64_t frame, std::string_view items) {
    uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view s) {
        // Bytes go in as unsigned char, since a signed char would spread its sign over the upper
        // bits and the check would differ between platforms.
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
    };
    mix(std::to_string(frame));
    // Keeps the number's digits apart from the items; without it frame 1 with items "2" and frame
    // 12 with none would hash the same.
    mix(":");
    mix(items);
    // Both halves of the hash count: 0x12345678 folds to 0x1234 ^ 0x5678 = 0x444c.
    return static_cast<uint16_t>((h >> 16) ^ (h & 0xffffu));
}

// The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 text, would be negative
// there and count as control bytes.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// A value from the file as a message shows it: control bytes (a CR, an escape) become '?', and
// a long one is cut.
std::string Shown(std::string_view value) {
    std::string out(value.substr(0, 40));
    std::replace_if(out.begin(), out.end(), IsControl, '?');
    return value.size() > 40 ? out + "..." : out;
}

bool HasControlBytes(std::string_view value) { return std::any_of(value.begin(), value.end(), IsControl); }

// Empty when the key has no entry in the enum's table.
std::string_view KeyName(KeyCode key) {
    for (const EnumEntry& e : EnumEntriesOf(KeyCode{}))
        if (e.value == static_cast<int>(key)) return e.name;
    return {};
}

// Reads one frame's items onto `frame`, which holds the previous frame's delta and stick;
// false when an item is not one of the recording's.
bool ReadItems(std::string_view items, RecordedFrame& frame) {
    // Takes one item off the front each time round. On failure `frame` may already hold some of
    // the line's items, so the caller has to drop it.
    while (!items.empty()) {
        const size_t space = items.find(' ');
        std::string_view item = items.substr(0, space);
        items = space == std::string_view::npos ? std::string_view() : items.substr(space + 1);
        // A leading or doubled space leaves an empty item, and item[0] below needs at least one
        // character.
        if (item.empty()) return false;
        const char kind = item[0];
        item.remove_prefix(1);
        if (kind == 'd') {
            const auto delta = ReadFloat(item);
            // Written as a negation so that NaN fails too, along with zero and negative deltas.
            if (!delta || !(*delta > 0.0f)) return false;
            frame.delta = *delta;
        } else if (kind == 's') {
            const auto stick = ReadPair(item);
            if (!stick || !item.empty()) return false;
            frame.stick = *stick;
        } else if (kind == '+' || kind == '-') {
            const KeyCode key = KeyCodeFromName(item);
            if (key == KeyCode::None) return false;
            (kind == '+' ? frame.pressed : frame.released).push_back(key);
        } else if (kind == 't' && !item.empty() && (item[0] == 'u' || item[0] == 'a')) {
            RecordedTap tap;
            tap.when = item[0] == 'u' ? RecordedTap::When::DuringFrame : RecordedTap::When::AfterFrame;
            item.remove_prefix(1);
            const auto at = ReadPair(item);
            // ReadPair has taken the coordinates off `item`, so what is left is the path. For
            // "tu3,4,Menu/Fire" that is "Menu/Fire", and an empty rest gives the empty target of a
            // button that was gone.
            auto target = Unescape(item);
            if (!at || !target) return false;
            tap.at = *at;
            tap.target = std::move(*target);
            frame.taps.push_back(std::move(tap));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// Settled when the program is built, from the compiler's predefined macros. Big-endian 64-bit
// PowerPC and 32-bit RISC-V match no branch and become "unknown".
std::string_view ThisArchitecture() {
#if defined(__x86_64__)
    return "amd64";
#elif defined(__aarch64__)
    return "arm64";
#elif defined(__i386__)
    return "i386";
#elif defined(__arm__)
    return "armhf";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return "ppc64el";
#elif defined(__s390x__)
    return "s390x";
#else
    return "unknown";
#endif
}

// Presses go in before releases, so a key in both lists goes down and ends the frame up. Delta and
// taps are not applied here; they are left to the caller.
void RecordedFrame::Apply(Input& input) const {
    input.SetStick(stick);
    for (KeyCode key : pressed) {
        // Released and pressed again within the frame: it goes down once more.
        if (input.GetKey(key)) input.ReleaseKey(key);
        input.PressKey(key);
    }
    for (KeyCode key : released) input.ReleaseKey(key);
}

// Works out each key's change from this frame's state and from held_, the state at the previous
// call, so it has to be called once a frame with none skipped. Taps are left empty for the caller
// to add.
RecordedFrame InputCapture::Capture(const Input& input, float delta) {
    RecordedFrame frame;
    frame.delta = delta;
    frame.stick = input.Stick();
    for (const EnumEntry& e : EnumEntriesOf(KeyCode{})) {
        const auto key = static_cast<KeyCode>(e.value);
        if (key == KeyCode::None) continue;
        const auto i = static_cast<size_t>(e.value);
        const bool down = input.GetKeyDown(key), held = input.GetKey(key);
        if (down) frame.pressed.push_back(key);
        // Up at the end of the frame is a release if the key went down in this frame or was held
        // after the last one. A quick tap (down, not held) therefore lands in both lists, while a
        // key that stays held lands in neither.
        if (!held && (down || held_.test(i))) frame.released.push_back(key);
        // Comes after the test above, which needs the previous frame's value.
        held_.set(i, held);
    }
    return frame;
}

RecordingWriter::RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header)
    : file_(file), out_(std::fopen(file.c_str(), "wb")) {
    if (!out_) throw RecordingError(file.string() + ": cannot write the recording");
    // Parse expects these lines in exactly this order, so a line added or moved here needs the
    // same change in its `keys` list.
    std::string text = std::string(magic) + " " + std::to_string(Recording::FormatVersion) + "\n";
    text += "program " + header.program + "\n";
    text += "architecture " + header.architecture + "\n";
    text += "level " + header.level + "\n";
    text += "content " + header.levelContent + "\n";
    text += "seed " + std::to_string(header.seed) + "\n";
    text += "level-number " + std::to_string(header.levelNumber) + "\n";
    text += "fixed-step ";
    AppendNumber(text, header.fixedDelta);
    text += std::string("\nopponents ") + (header.idleOpponents ? "idle" : "active");
    text += "\nstart-frame " + std::to_string(header.startFrame) + "\nstart-time ";
    AppendNumber(text, header.startTime);
    text += "\nrandom-draws " + std::to_string(header.randomDraws);
    text += "\ncreation-index " + std::to_string(header.creationIndex) + "\nheld-keys";
    // With no keys held the line is "held-keys" without a space, which Parse reads as an empty
    // value.
    for (KeyCode key : header.heldKeys) text += " " + std::string(KeyName(key));
    text += "\nframes\n";
    // fwrite may only fill the stream's buffer, so a full disk can first show at the flush; both
    // results count.
    if (std::fwrite(text.data(), 1, text.size(), out_.get()) != text.size() || std::fflush(out_.get()) != 0)
        throw RecordingError(file.string() + ": cannot write the recording");
}

// Builds the line from what changed since the last frame written, kept in delta_ and stick_. A
// frame with no change, keys or taps becomes the check alone.
bool RecordingWriter::Write(const RecordedFrame& frame) {
    if (failed_) return false;
    line_.clear();
    auto item = [this](char kind) {
        if (!line_.empty()) line_ += ' ';
        line_ += kind;
    };
    if (frames_ == 0 || frame.delta != delta_) {
        item('d');
        AppendNumber(line_, frame.delta);
    }
    // stick_ starts at zero, as does the frame Parse starts from, so a stick at rest needs no item
    // on the first line.
    if (frame.stick != stick_) {
        item('s');
        AppendNumber(line_, frame.stick.x);
        line_ += ',';
        AppendNumber(line_, frame.stick.y);
    }
    for (KeyCode key : frame.pressed) {
        item('+');
        line_ += KeyName(key);
    }
    for (KeyCode key : frame.released) {
        item('-');
        line_ += KeyName(key);
    }
    for (const RecordedTap& tap : frame.taps) {
        item('t');
        line_ += tap.when == RecordedTap::When::DuringFrame ? 'u' : 'a';
        AppendNumber(line_, tap.at.x);
        line_ += ',';
        AppendNumber(line_, tap.at.y);
        line_ += ',';
        line_ += Escape(tap.target);
    }
    char check[16];
    // The check covers the items without the space that follows them; Parse strips that space
    // before comparing. frames_ counts the lines already written, so this one is frames_ + 1.
    std::snprintf(check, sizeof check, "%s~%04x\n", line_.empty() ? "" : " ", Check(frames_ + 1, line_));
    line_ += check;
    if (std::fwrite(line_.data(), 1, line_.size(), out_.get()) != line_.size() || std::fflush(out_.get()) != 0) {
        // Stays set: part of the line may be in the file by now, and a frame added after it would
        // carry on that broken line.
        failed_ = true;
        return false;
    }
    // Counted and remembered only once written, so the next line's differences and number refer to
    // a frame the file holds.
    ++frames_;
    delta_ = frame.delta;
    stick_ = frame.stick;
    return true;
}

Recording Recording::Load(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload does not throw. A missing file passes the checks below and is
    // reported when it fails to open.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status)) throw RecordingError(file.string() + ": is a folder, not a recording");
    // A FIFO would wait for a writer for good, and a device such as /dev/zero never ends.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw RecordingError(file.string() + ": is not a regular file, so not a recording");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    auto tooBig = [&] {
        return RecordingError(file.string() + ": a recording may be at most " + std::to_string(MaxBytes >> 20) + " MiB");
    };
    if (!error && size > MaxBytes) throw tooBig();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecordingError(file.string() + ": cannot read the recording");
    // No more than the limit, in case the file grew since it was measured.
    std::string text;
    char chunk[1 << 16];
    // The last, short read sets the stream's fail state but still delivers bytes, so gcount has to
    // be looked at as well. The read after it delivers none and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxBytes) throw tooBig();
    }
    return Parse(text, file.string());
}

// A broken header throws, as no run can be set up from it. A broken frame line only ends the
// reading: the frames before it are kept and `stopped` says why.
Recording Recording::Parse(std::string_view text, std::string_view source) {
    Recording recording;
    size_t pos = 0;
    int lineNumber = 0;
    // The next line; false at the end, with lineNumber naming the line that is missing. A
    // line without its newline leaves pos past the end of the text.
    auto nextLine = [&](std::string_view& line) {
        ++lineNumber;
        if (pos >= text.size()) return false;
        const size_t end = text.find('\n', pos);
        line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // The check does not cover the CR, so a file saved with CRLF line ends still matches.
        if (line.ends_with('\r')) line.remove_suffix(1);
        return true;
    };
    auto fail = [&](const std::string& message) {
        throw RecordingError(std::string(source) + ":" + std::to_string(lineNumber) + ": " + message);
    };

    std::string_view line;
    if (!nextLine(line) || line.substr(0, magic.size() + 1) != std::string(magic) + " ")
        fail("not a bricktide recording");
    if (line.substr(magic.size() + 1) != std::to_string(FormatVersion))
        fail("recording format " + Shown(line.substr(magic.size() + 1)) + ", this program reads format " +
             std::to_string(FormatVersion));

    RecordingHeader& h = recording.header;
    const char* const keys[] = {"program",     "architecture", "level",       "content",    "seed",
                                "level-number", "fixed-step",  "opponents",   "start-frame", "start-time",
                                "random-draws", "creation-index", "held-keys"};
    for (const char* key : keys) {
        // A header line without its newline is refused, since its value may be cut: "seed 12"
        // could be the start of "seed 1234".
        if (!nextLine(line) || pos > text.size()) fail("the header ends before '" + std::string(key) + "'");
        const size_t space = line.find(' ');
        if (line.substr(0, space) != key) fail("expected '" + std::string(key) + "' in the header");
        const std::string value(space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
        const std::string name = key;
        auto number = [&](auto& out) {
            // The whole value has to be used up and fit the field's type, so "12x", an empty value
            // and a number too large for the field all fail.
            const auto result = std::from_chars(value.data(), value.data() + value.size(), out);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size()) fail("'" + Shown(value) + "' is not a " + name);
        };
        // Above what a run reaches before the recording starts (see Recording).
        auto atMost = [&](auto got, auto most, const std::string& reach) {
            if (got > most) fail(name + " " + Shown(value) + " is more than a run reaches " + reach);
        };
        if ((name == "program" || name == "architecture" || name == "level") && (value.empty() || HasControlBytes(value)))
            fail("'" + Shown(value) + "' is not " + (name == "architecture" ? "an " : "a ") + name);
        if (name == "program") {
            h.program = value;
        } else if (name == "architecture") {
            h.architecture = value;
        } else if (name == "level") {
            h.level = value;
        } else if (name == "content") {
            if (value.size() != 16 || value.find_first_not_of("0123456789abcdef") != std::string::npos)
                fail("'" + Shown(value) + "' is not a content hash");
            h.levelContent = value;
        } else if (name == "seed") {
            number(h.seed);
        } else if (name == "level-number") {
            number(h.levelNumber);
        } else if (name == "fixed-step") {
            const auto step = ReadFloat(value);
            // The negated comparisons also turn away NaN, which ReadFloat lets through.
            if (!step || !(*step >= SceneSettings::MinFixedDelta) || !(*step <= SceneSettings::MaxFixedDelta))
                fail("fixed-step '" + Shown(value) + "' is not a step of 0.001 to 0.1 s, as levels have");
            h.fixedDelta = *step;
        } else if (name == "opponents") {
            if (value != "idle" && value != "active") fail("opponents are 'active' or 'idle', not '" + Shown(value) + "'");
            h.idleOpponents = value == "idle";
        } else if (name == "start-frame") {
            number(h.startFrame);
            atMost(h.startFrame, MaxStartFrame, "(at most " + std::to_string(MaxStartFrame) + ")");
        } else if (name == "start-time") {
            number(h.startTime);
            // from_chars accepts "inf" and "nan", so reading the number is not enough.
            if (!std::isfinite(h.startTime) || h.startTime < 0.0) fail("'" + Shown(value) + "' is not a start-time");
            atMost(h.startTime, MaxStartTime, "(at most " + std::to_string(static_cast<uint64_t>(MaxStartTime)) + " s)");
        } else if (name == "random-draws") {
            number(h.randomDraws);
            // Needs start-time, which comes earlier in the header and is already limited, so
            // neither the cast nor the product can overflow. A start at 12.3 s rounds up to 13 and
            // allows 1000 * 14 = 14000 draws.
            const auto seconds = static_cast<uint64_t>(std::ceil(h.startTime));
            atMost(h.randomDraws, MaxDrawsPerSecond * (seconds + 1),
                   "in the " + std::to_string(seconds) + " s before the recording starts");
        } else if (name == "creation-index") {
            number(h.creationIndex);
            // The + 1 leaves room for objects made before the first frame: at start-frame 0 up to
            // 1,000,000 are allowed.
            atMost(h.creationIndex, MaxCreationsPerFrame * (h.startFrame + 1),
                   "in the " + std::to_string(h.startFrame) + " frames before the recording starts");
        } else {
            std::istringstream names(value);
            for (std::string word; names >> word;) {
                const KeyCode key = KeyCodeFromName(word);
                if (key == KeyCode::None) fail("unknown key '" + Shown(word) + "' among the held-keys");
                h.heldKeys.push_back(key);
            }
        }
    }
    if (!nextLine(line) || line != "frames") fail("expected 'frames' after the header");

    // Carries delta and stick from line to line, starting from a stick at rest as the writer does.
    RecordedFrame last;
    while (nextLine(line)) {
        // The last line has no newline, so its writing was cut off, even if what is there looks
        // whole.
        if (pos > text.size()) {
            recording.stopped = "line " + std::to_string(lineNumber) + " is cut short";
            break;
        }
        // "<items> ~hhhh", or "~hhhh" alone for a frame like the one before.
        bool sound = line.size() >= 5 && line[line.size() - 5] == '~';
        std::string_view items = sound ? line.substr(0, line.size() - 5) : std::string_view();
        if (!items.empty()) {
            sound = sound && items.size() > 1 && items.back() == ' ';
            items.remove_suffix(1);
        }
        unsigned check = 0;
        const std::string_view checkText = sound ? line.substr(line.size() - 4) : std::string_view();
        const auto parsed = std::from_chars(checkText.data(), checkText.data() + checkText.size(), check, 16);
        // Comes from the frames accepted so far, not from the file, so a lost line shows up as a
        // failed check on the next one.
        const uint64_t number = recording.frames.size() + 1;
        RecordedFrame frame;
        frame.delta = last.delta;
        frame.stick = last.stick;
        // Items are read only after the check matches. parsed.ec needs no test: text that is no
        // number leaves ptr at the start, short of the end. A first line without a delta is
        // refused, as there is no earlier one to carry on.
        if (!sound || parsed.ptr != checkText.data() + checkText.size() || check != Check(number, items) ||
            !ReadItems(items, frame) || (number == 1 && items.substr(0, 1) != "d")) {
            recording.stopped = "line " + std::to_string(lineNumber) + " is damaged";
            break;
        }
        // Copied here, then moved into `last`; the other way round would store an emptied frame.
        recording.frames.push_back(frame);
        last = std::move(frame);
    }
    return recording;
}

}  // namespace engine
