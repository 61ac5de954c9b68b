/*
 * Maps key names to key codes and back through one constant table. Input scripts and recordings
 * look names up here, and recordings also write them, so renaming an entry makes existing files
 * unreadable.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {
constexpr EnumEntry Entry(std::string_view name, KeyCode key) { return {name, static_cast<int>(key)}; }

// A key missing here cannot be named in a script and is not seen by InputCapture, which walks this
// table. Its order is also the order in which a captured frame lists its keys.
constexpr auto entries = std::to_array<EnumEntry>({
    Entry("None", KeyCode::None), Entry("Backspace", KeyCode::Backspace), Entry("Tab", KeyCode::Tab),
    Entry("Return", KeyCode::Return), Entry("Escape", KeyCode::Escape), Entry("Space", KeyCode::Space),
    Entry("Alpha0", KeyCode::Alpha0), Entry("Alpha1", KeyCode::Alpha1), Entry("Alpha2", KeyCode::Alpha2),
    Entry("Alpha3", KeyCode::Alpha3), Entry("Alpha4", KeyCode::Alpha4), Entry("Alpha5", KeyCode::Alpha5),
    Entry("Alpha6", KeyCode::Alpha6), Entry("Alpha7", KeyCode::Alpha7), Entry("Alpha8", KeyCode::Alpha8),
    Entry("Alpha9", KeyCode::Alpha9),
    Entry("A", KeyCode::A), Entry("B", KeyCode::B), Entry("C", KeyCode::C), Entry("D", KeyCode::D),
    Entry("E", KeyCode::E), Entry("F", KeyCode::F), Entry("G", KeyCode::G), Entry("H", KeyCode::H),
    Entry("I", KeyCode::I), Entry("J", KeyCode::J), Entry("K", KeyCode::K), Entry("L", KeyCode::L),
    Entry("M", KeyCode::M), Entry("N", KeyCode::N), Entry("O", KeyCode::O), Entry("P", KeyCode::P),
    Entry("Q", KeyCode::Q), Entry("R", KeyCode::R), Entry("S", KeyCode::S), Entry("T", KeyCode::T),
    Entry("U", KeyCode::U), Entry("V", KeyCode::V), Entry("W", KeyCode::W), Entry("X", KeyCode::X),
    Entry("Y", KeyCode::Y), Entry("Z", KeyCode::Z),
    Entry("UpArrow", KeyCode::UpArrow), Entry("DownArrow", KeyCode::DownArrow),
    Entry("RightArrow", KeyCode::RightArrow), Entry("LeftArrow", KeyCode::LeftArrow),
    Entry("F1", KeyCode::F1), Entry("F2", KeyCode::F2), Entry("F3", KeyCode::F3), Entry("F4", KeyCode::F4),
    Entry("F5", KeyCode::F5), Entry("F6", KeyCode::F6), Entry("F7", KeyCode::F7), Entry("F8", KeyCode::F8),
    Entry("F9", KeyCode::F9), Entry("F10", KeyCode::F10), Entry("F11", KeyCode::F11), Entry("F12", KeyCode::F12),
    Entry("RightShift", KeyCode::RightShift), Entry("LeftShift", KeyCode::LeftShift),
    Entry("RightControl", KeyCode::RightControl), Entry("LeftControl", KeyCode::LeftControl),
});
}  // namespace

// The argument's value is ignored; its type alone picks this overload. The span views static data
// and stays valid for the whole run.
std::span<const EnumEntry> EnumEntriesOf(KeyCode) { return entries; }

// A linear search with exact, case-sensitive matching: "space" is not found. The name "None" gives
// the same result as an unknown name, so callers reject both with one test.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const EnumEntry& e : entries)
        if (e.name == name) return static_cast<KeyCode>(e.value);
    return KeyCode::None;
}

}  // namespace engine
