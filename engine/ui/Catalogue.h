#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The player's language: the translations of the game's English lines. A catalogue file is a
// JSON object from each English line to its translation; `messages/en.json` beside the levels
// lists every line the game shows (each its own translation) and another language's file
// translates the same lines. The process has one language, chosen once at start; a line the
// catalogue lacks, or a language without a file, stays English.
class Catalogue {
public:
    // The language to show: `chosen` when set (the settings' language), else the first of
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one ("de" of "de_DE.UTF-8"; "C" and
    // "POSIX" name English). Empty for English.
    static std::string Language(std::string_view chosen);

    // Reads `folder`/<language>.json, falling back from "pt_BR" to "pt"; English, a missing
    // file or a damaged one (with a warning) leaves the English lines.
    static void Use(const std::filesystem::path& folder, const std::string& language);

    // `english` in the chosen language.
    static std::string_view Translate(std::string_view english);
};

}  // namespace engine
