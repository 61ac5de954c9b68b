// The message catalogues: every line the player can see is in English's catalogue, every
// catalogue translates the same lines, and a line or a language without a translation stays
// English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Catalogue.h"
#include "game/core/Messages.h"

namespace {

namespace fs = std::filesystem;

const fs::path messages = fs::path(BRICKTIDE_ASSET_DIR) / "messages";

// Parsing throws on a file that can't be opened or isn't valid JSON, so a bad catalogue fails the
// test rather than giving an empty set. Only the keys, the English lines, are kept.
std::set<std::string> Keys(const fs::path& file) {
    std::ifstream in(file);
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    std::set<std::string> keys;
    for (const auto& [key, value] : catalogue.items()) keys.insert(key);
    return keys;
}

// Every "text" and "label" a level or template shows.
void ShownLines(const nlohmann::json& node, std::set<std::string>& lines) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // The key decides what counts, so a bare string inside an array is not collected, and
            // an empty text needs no translation.
            if ((key == "text" || key == "label") && value.is_string() && !value.get<std::string>().empty())
                lines.insert(value.get<std::string>());
            // Descends into every value, matched or not; a plain string or number ends the
            // recursion, being neither object nor array.
            ShownLines(value, lines);
        }
    } else if (node.is_array()) {
        for (const auto& item : node) ShownLines(item, lines);
    }
}

TEST(Messages, EveryShownLineIsInEveryCatalogue) {
    const std::set<std::string> english = Keys(messages / "en.json");
    std::set<std::string> shown;
    // Walks the ids from 0 up to Count, so Count must stay last and the ids without gaps.
    for (int id = 0; id < static_cast<int>(Message::Count); ++id) shown.insert(std::string(EnglishLine(static_cast<Message>(id))));
    for (const char* folder : {"levels", "templates"})
        for (const auto& entry : fs::directory_iterator(fs::path(BRICKTIDE_ASSET_DIR) / folder)) {
            std::ifstream in(entry.path());
            ShownLines(nlohmann::json::parse(in), shown);
        }
    // Checked one way only: a line in en.json that nothing shows does not fail.
    for (const std::string& line : shown) EXPECT_TRUE(english.count(line)) << "not in en.json: \"" << line << "\"";
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(messages)) {
        if (entry.path().filename() == "en.json") continue;
        ++languages;
        // Whole key sets are compared, so a missing line and a leftover one both fail.
        EXPECT_EQ(Keys(entry.path()), english) << entry.path().filename() << " translates other lines than en.json";
    }
    // Without this the loop above would pass with en.json alone.
    EXPECT_GE(languages, 1) << "a second language";
}

TEST(Messages, TheLanguageComesFromTheSettingsThenTheEnvironment) {
    // A null language or lang means the variable is unset for that case.
    struct Case {
        const char* chosen;
        const char* language;
        const char* lang;
        std::string expected;
    };
    // In the second case LANGUAGE "de:en" beats LANG and gives its first entry, "de".
    const Case cases[] = {
        {"", nullptr, "de_DE.UTF-8", "de_DE"},
        {"", "de:en", "fr_FR.UTF-8", "de"},
        {"", nullptr, "C", ""},
        {"", nullptr, nullptr, ""},
        {"pt_BR", nullptr, "de_DE.UTF-8", "pt_BR"},
    };
    for (const Case& c : cases) {
        c.language ? setenv("LANGUAGE", c.language, 1) : unsetenv("LANGUAGE");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        // These could otherwise carry the machine's own locale into the result.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        EXPECT_EQ(engine::Catalogue::Language(c.chosen), c.expected) << c.chosen << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Messages, GermanTranslatesAndWhatItLacksStaysEnglish) {
    engine::Catalogue::Use(messages, "de_DE");
    EXPECT_EQ(Text(Message::LevelFailed, "3"), "Level 3 verloren");
    EXPECT_EQ(engine::Catalogue::Translate("Tap to start"), "Tippen zum Starten");
    EXPECT_EQ(engine::Catalogue::Translate("7/11"), "7/11");
    // Switching straight from German also shows that no German line lingers.
    engine::Catalogue::Use(messages, "xx");
    EXPECT_EQ(Text(Message::LevelFailed, "3"), "Level 3 Failed") << "a language without a catalogue is English";
    engine::Catalogue::Use(messages, "");
}

}  // namespace
