#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ShadowQuality.h"  // a plain enum: no drawing code comes with it

namespace engine {

// "off", "hard", "soft": the form in the settings file.
std::string_view ShadowQualityName(ShadowQuality quality);

// The player's choices. The defaults are what a first run plays with.
struct SettingValues {
    static constexpr int MaxVolume = 100;
    static constexpr float MinRenderScale = 0.25f;
    static constexpr float MaxRenderScale = 1.0f;

    bool mute = false;
    int musicVolume = 80;     // 0 to MaxVolume
    int effectsVolume = 100;  // 0 to MaxVolume
    bool vibration = true;
    // None: chosen as the frames go; else the 3D pass's share of the window's size per axis,
    // MinRenderScale to MaxRenderScale.
    std::optional<float> renderScale;
    ShadowQuality shadowQuality = ShadowQuality::Hard;
    // Empty: from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); else a code such as
    // "de" or "pt_BR" (letters, '_' and '-', at most 16).
    std::string language;

    bool operator==(const SettingValues&) const = default;
};

// The player's settings, read once at start and written whole on every change, in
// <folder>/settings.conf: key=value lines a person can read and edit, e.g.
//
//   mute=0  musicVolume=80  effectsVolume=100  vibration=1
//   renderScale=auto (or 0.25 to 1)  shadowQuality=off|hard|soft  language= (or a code)
//
// Blank lines and lines starting with '#' are skipped; keys this version does not know (a later
// version's) are kept as they are. A change is written to a new file that replaces the old one
// by a rename, so a crash leaves one or the other, never a mix; a power cut may lose the last
// change. A file that does not read as settings (a line without '=', a value out of range, a
// key twice) is renamed to settings.conf.damaged-<UTC time> with a warning, and the defaults are
// used. Settings never stop the game: a file that cannot be read or written costs a warning and
// the values stay in effect for the run.
class Settings {
public:
    static constexpr const char* FileName = "settings.conf";

    // Reads <folder>/settings.conf; the folder is made at the first change.
    explicit Settings(std::filesystem::path folder);
    // Defaults, changed in memory only.
    static Settings InMemory();

    const SettingValues& Get() const { return values_; }
    // Takes `values`, with numbers brought into their ranges and a malformed language taken as
    // none, and writes them at once. False when they could not be written (a warning says why).
    bool Set(SettingValues values);

    // True when the values came from a file (false on a first run, or after a damaged one).
    bool Stored() const { return stored_; }

private:
    Settings() = default;
    void Read();
    bool Write();

    std::filesystem::path folder_;  // empty: in memory
    SettingValues values_;
    std::vector<std::string> otherLines_;  // keys of a later version, kept for it
    bool stored_ = false;
};

}  // namespace engine
