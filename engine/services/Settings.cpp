/*
 * Loads, checks and rewrites the player's settings file. Read parses line by line through Take
 * into a local copy and adopts it only when the whole file is good; otherwise SetAside moves the
 * file away and the defaults stay. Set corrects the values, adopts them and has Write turn them
 * into text and replace the file. Lines with unknown keys travel from Read to Write in
 * otherLines_, and stored_ turns true after a good read or a successful write.
 */
#include "engine/services/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Log.h"
#include "engine/services/SetAside.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Far more than any settings file; a bigger one is not ours.
constexpr std::uintmax_t MaxFileSize = 64 * 1024;

// Take searches this list by ShadowQualityName, so a new quality needs an entry here as well as a
// case there, or its own saved name would be refused at the next start.
constexpr ShadowQuality Qualities[] = {ShadowQuality::Off, ShadowQuality::Hard, ShadowQuality::Soft};

// An empty code passes, because all_of holds for an empty range. Take and Set share this check, so
// a language that Set lets through is one Read accepts, and a line break can never get into the
// file by way of it.
bool ValidLanguage(std::string_view code) {
    return code.size() <= 16 &&
           std::all_of(code.begin(), code.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// The whole text must be the number: from_chars skips no leading blanks, and the check on `end`
// refuses leftovers. With a range of 0 to 100, "80" gives 80, while "80x", " 80" and "101" give
// none.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

// Why the value is not one of `key`'s, or empty when it was taken.
std::string Take(SettingValues& values, std::string_view key, std::string_view text) {
    if (key == "mute" || key == "vibration") {
        const std::optional<bool> on = ParseBool(text);
        if (!on) return "0 or 1";
        (key == "mute" ? values.mute : values.vibration) = *on;
    } else if (key == "musicVolume" || key == "effectsVolume") {
        const std::optional<int> volume = ParseInt(text, 0, SettingValues::MaxVolume);
        if (!volume) return "a whole number from 0 to " + std::to_string(SettingValues::MaxVolume);
        (key == "musicVolume" ? values.musicVolume : values.effectsVolume) = *volume;
    } else if (key == "renderScale") {
        if (text == "auto") {
            values.renderScale.reset();
            return {};
        }
        float scale = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
        // from_chars also reads "nan", and every ordered comparison with NaN is false, so the
        // negated tests refuse it where `scale < MinRenderScale` would let it pass.
        if (error != std::errc() || end != text.data() + text.size() || !(scale >= SettingValues::MinRenderScale) ||
            !(scale <= SettingValues::MaxRenderScale))
            return "auto or a number from 0.25 to 1";
        values.renderScale = scale;
    } else if (key == "shadowQuality") {
        const auto* found = std::find_if(std::begin(Qualities), std::end(Qualities),
                                         [&](ShadowQuality q) { return ShadowQualityName(q) == text; });
        if (found == std::end(Qualities)) return "off, hard or soft";
        values.shadowQuality = *found;
    } else if (key == "language") {
        if (!ValidLanguage(text)) return "empty or a language code such as de or pt_BR";
        values.language = text;
    }
    return {};
}

// Keep this list in step with Take and Text. A key that Text writes but this list lacks would be
// kept as an unknown line too, so the next save would hold it twice and the next Read would call
// the file damaged.
bool Known(std::string_view key) {
    for (const char* name : {"mute", "musicVolume", "effectsVolume", "vibration", "renderScale", "shadowQuality", "language"})
        if (key == name) return true;
    return false;
}

std::string Text(const SettingValues& values, const std::vector<std::string>& otherLines) {
    char scale[16] = "auto";
    // Six significant digits at most, so a scale of one third is saved as 0.333333 and fits the
    // buffer easily.
    if (values.renderScale) std::snprintf(scale, sizeof scale, "%g", *values.renderScale);
    std::string text = "# Bricktide settings: written by the game, read at its start.\n";
    text += "mute=" + std::to_string(values.mute ? 1 : 0) + "\n";
    text += "musicVolume=" + std::to_string(values.musicVolume) + "\n";
    text += "effectsVolume=" + std::to_string(values.effectsVolume) + "\n";
    text += "vibration=" + std::to_string(values.vibration ? 1 : 0) + "\n";
    text += std::string("renderScale=") + scale + "\n";
    text += "shadowQuality=" + std::string(ShadowQualityName(values.shadowQuality)) + "\n";
    text += "language=" + values.language + "\n";
    // Only lines with unknown keys come back here; Read drops comments and blank lines, so those a
    // person added do not survive a save.
    for (const std::string& line : otherLines) text += line + "\n";
    return text;
}

// Writes the whole of `bytes` to `fd` and syncs it; false with errno set otherwise.
bool WriteAll(int fd, const std::string& bytes) {
    // One write may take only part of the bytes, so the loop goes on from `done`; a call
    // interrupted by a signal is simply repeated.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    // The data must reach the disk before Write renames the file, or a power cut could leave the
    // new name on an incomplete file.
    return ::fdatasync(fd) == 0;
}

}  // namespace

std::string_view ShadowQualityName(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Off: return "off";
        case ShadowQuality::Hard: return "hard";
        case ShadowQuality::Soft: return "soft";
    }
    return "hard";
}

Settings::Settings(fs::path folder) : folder_(std::move(folder)) { Read(); }

// The folder stays empty, which Set takes as the sign to skip writing.
Settings Settings::InMemory() { return Settings(); }

void Settings::Read() {
    const fs::path file = folder_ / FileName;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // No file is a first run: the defaults stay and stored_ stays false, which lets Services take
    // the mute switch over from the save.
    if (!fs::exists(status)) return;
    std::string problem;
    std::string bytes;
    if (!fs::is_regular_file(status)) {
        problem = "not a regular file";
    } else if (fs::file_size(file, error) > MaxFileSize) {
        problem = "larger than " + std::to_string(MaxFileSize / 1024) + " KiB";
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            // The file is left where it is, since failing to open it says nothing about its
            // contents.
            LogWarning("cannot read the settings in " + file.string() + ": " + std::strerror(errno) + "; playing with the defaults");
            return;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    SettingValues values;
    std::vector<std::string> others;
    std::set<std::string, std::less<>> seen;
    size_t number = 0;
    // A problem found above skips the loop, and the first bad line ends it. The count goes up in
    // the loop header, so lines left by `continue` are counted too and the warning names the line
    // an editor shows.
    for (size_t at = 0; problem.empty() && at < bytes.size(); ++number) {
        size_t end = bytes.find('\n', at);
        // The last line may lack its line break; `at` then lands past the end and the loop stops.
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        // An editor may have saved the file with CRLF line ends; a '\r' left in place would make
        // "1\r" a bad value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(number + 1);
        if (line.find('\0') != std::string_view::npos) problem = where + " is not text";
        if (!problem.empty() || line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem = where + " is not key=value";
            continue;
        }
        const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
        // This comes before the Known check, so an unknown key set twice is damage as well.
        if (!seen.emplace(key).second) {
            problem = where + ": " + std::string(key) + " is set twice";
        } else if (!Known(key)) {
            others.emplace_back(line);
        } else if (const std::string expected = Take(values, key, value); !expected.empty()) {
            problem = where + ": " + std::string(key) + " must be " + expected;
        }
    }
    if (problem.empty()) {
        values_ = values;
        otherLines_ = std::move(others);
        stored_ = true;
        return;
    }
    const fs::path aside = SetAside(file, error);
    if (error)
        LogWarning("damaged settings file " + file.string() + " (" + problem + ") cannot be moved aside: " + error.message() +
                   "; playing with the defaults");
    else
        LogWarning("damaged settings file " + file.string() + " (" + problem + ") moved to " + aside.string() +
                   "; playing with the defaults");
}

bool Settings::Set(SettingValues values) {
    values.musicVolume = std::clamp(values.musicVolume, 0, SettingValues::MaxVolume);
    values.effectsVolume = std::clamp(values.effectsVolume, 0, SettingValues::MaxVolume);
    if (values.renderScale) {
        // clamp would hand NaN back unchanged, as both of its comparisons are false, so NaN
        // becomes full scale first.
        const float scale = std::isnan(*values.renderScale) ? SettingValues::MaxRenderScale : *values.renderScale;
        values.renderScale = std::clamp(scale, SettingValues::MinRenderScale, SettingValues::MaxRenderScale);
    }
    if (!ValidLanguage(values.language)) values.language.clear();
    // Adopted before the write, so a failed save still leaves the new values in effect for this
    // run. In memory the result is true, though stored_ does not change.
    values_ = std::move(values);
    return folder_.empty() || Write();
}

// A new file beside the old one, synced, then renamed over it, and the folder synced so that
// the rename itself lasts.
bool Settings::Write() {
    const fs::path file = folder_ / FileName;
    std::error_code error;
    fs::create_directories(folder_, error);
    // The temporary file lies in the same folder because a rename replaces its target in one step
    // only within one file system. mkstemp fills in the X's in place, so `temp` then holds the
    // real name.
    std::string temp = (folder_ / (std::string(FileName) + ".XXXXXX")).string();
    const int fd = error ? -1 : ::mkstemp(temp.data());
    std::string reason = error ? error.message() : fd < 0 ? std::strerror(errno) : "";
    if (fd >= 0) {
        const bool written = WriteAll(fd, Text(values_, otherLines_));
        // Read before close, which may change errno.
        if (!written) reason = std::strerror(errno);
        ::close(fd);
        if (written) fs::rename(temp, file, error);
        if (written && error) reason = error.message();
        // A non-empty `reason` means the new file did not take the old one's place, so it is
        // removed; `error` can be reused because its message is already saved.
        if (!reason.empty()) fs::remove(temp, error);
    }
    if (!reason.empty()) {
        LogWarning("cannot save the settings to " + file.string() + ": " + reason + "; they hold for this run");
        return false;
    }
    // The new file is already in place, so failing to open the folder does not make the save a
    // failure.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    stored_ = true;
    return true;
}

}  // namespace engine
