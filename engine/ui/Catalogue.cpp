/*
 * Picks the language and keeps its translations in one map for the whole process. Language yields
 * a code, Use refills the map from that code's file, and Translate looks lines up in it. Views
 * returned by Translate may point into the map, so they must not be kept across a call to Use,
 * which clears it.
 */
#include "engine/ui/Catalogue.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, std::string, std::less<>>& Lines() {
    static std::map<std::string, std::string, std::less<>> lines;
    return lines;
}

// "de_DE.UTF-8" -> "de_DE": the language and country, without encoding or modifier.
std::string Code(std::string_view value) {
    std::string code;
    for (const char c : value) {
        if (c == '.' || c == '@' || c == ':') break;
        // One unexpected character voids the whole code, so no '/' gets into the file name Use
        // builds.
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_' && c != '-') return "";
        code += c;
    }
    return code == "C" || code == "POSIX" ? "" : code;
}

}  // namespace

std::string Catalogue::Language(std::string_view chosen) {
    if (!chosen.empty()) return Code(chosen);
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides, even when it means English: LC_ALL=C wins
        // over LANG=de_DE.
        if (value != nullptr && *value != '\0') return Code(value);
    }
    return "";
}

void Catalogue::Use(const std::filesystem::path& folder, const std::string& language) {
    Lines().clear();
    if (language.empty() || language == "en" || language.rfind("en_", 0) == 0) return;
    std::filesystem::path file = folder / (language + ".json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) file = folder / (language.substr(0, language.find('_')) + ".json");
    if (!std::filesystem::is_regular_file(file, error)) return;
    try {
        std::ifstream in(file);
        const nlohmann::json lines = nlohmann::json::parse(in);
        // A translation that is not a string throws too; the handler then drops the lines already
        // added, so the game never shows a half-loaded language.
        for (const auto& [english, translated] : lines.items()) Lines()[english] = translated.get<std::string>();
    } catch (const std::exception&) {
        Lines().clear();
        LogWarning("the language file " + file.string() + " is damaged; the game speaks English");
    }
}

std::string_view Catalogue::Translate(std::string_view english) {
    const auto& lines = Lines();
    const auto found = lines.find(english);
    return found == lines.end() ? english : std::string_view(found->second);
}

}  // namespace engine
