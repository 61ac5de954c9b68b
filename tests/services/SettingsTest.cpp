/*
 * Checks the settings store, mostly against real files in a temporary folder: one Settings object
 * writes, and another built on the same folder plays the part of the next run. The constructor
 * does the reading, so the tests write the file and start the log capture before they build the
 * object. Set returns false when the file cannot be written, yet Get still gives the new values.
 * Bad values are met in two ways: those passed to Set are corrected one by one, while one bad line
 * in the file sets the whole file aside and brings back the defaults.
 */
#include "engine/services/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "services/TempDir.h"

namespace {
namespace fs = std::filesystem;
using engine::SettingValues;
using engine::ShadowQuality;

// Looks only at the folder itself, not below it, and throws if the folder does not exist. The
// order of the result is whatever the file system gives, so callers check its size before they
// index it.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("settings.conf.damaged-")) found.push_back(entry.path());
    return found;
}

TEST(Settings, AFirstRunHasTheDefaultsAndWritesNothing) {
    TempDir dir;
    // The folder named here does not exist yet; the last check shows that merely building Settings
    // does not create it.
    engine::Settings settings(dir.Path() / "bricktide");
    EXPECT_EQ(settings.Get(), SettingValues{});
    EXPECT_FALSE(settings.Stored());
    EXPECT_FALSE(fs::exists(dir.Path() / "bricktide"));
}

TEST(Settings, WhatIsSetIsReadByTheNextRunAndAnotherVersionsKeysSurvive) {
    TempDir dir;
    const fs::path file = dir.Path() / engine::Settings::FileName;
    // Carriage returns, a comment, a blank line and the unknown key haptics must all be read
    // without the file counting as damaged.
    WriteBytes(file, "# a later version's file\r\nmusicVolume=40\r\nhaptics=strong\r\n\r\n");
    SettingValues values;
    {
        engine::Settings settings(dir.Path());
        ASSERT_TRUE(settings.Stored());
        EXPECT_EQ(settings.Get().musicVolume, 40);
        values = settings.Get();
        values.mute = true;
        values.effectsVolume = 0;
        values.vibration = false;
        values.renderScale = 0.5f;
        values.shadowQuality = ShadowQuality::Off;
        values.language = "pt_BR";
        EXPECT_TRUE(settings.Set(values));
    }
    engine::Settings next(dir.Path());
    EXPECT_EQ(next.Get(), values);
    const std::string text = ReadBytes(file);
    // The line feeds on both sides make this match a whole line, and show that the carriage
    // returns read earlier are not written back.
    EXPECT_NE(text.find("\nrenderScale=0.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nhaptics=strong\n"), std::string::npos) << text;
    values.renderScale.reset();
    next.Set(values);
    EXPECT_FALSE(engine::Settings(dir.Path()).Get().renderScale.has_value()) << "auto is kept as auto";
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
}

TEST(Settings, ValuesOutsideTheirRangesAreBroughtIntoThem) {
    engine::Settings settings = engine::Settings::InMemory();
    SettingValues values;
    values.musicVolume = 250;
    values.effectsVolume = -3;
    values.renderScale = 0.01f;
    values.language = "../../etc";
    // A corrected value is no failure: 250 becomes 100, -3 becomes 0, and Set still returns true.
    EXPECT_TRUE(settings.Set(values));
    EXPECT_EQ(settings.Get().musicVolume, 100);
    EXPECT_EQ(settings.Get().effectsVolume, 0);
    EXPECT_EQ(settings.Get().renderScale, SettingValues::MinRenderScale);
    EXPECT_EQ(settings.Get().language, "");
}

// Never silently overwritten: the file is moved aside whole, a warning names both paths and
// what is wrong, and the run plays with the defaults.
TEST(Settings, ADamagedFileIsSetAsideAndTheDefaultsAreUsed) {
    struct Case {
        const char* what;
        // A string rather than a pointer, so that bytes after a NUL count: the binary case passes
        // the length 9, which is 6 for "mute=1" and 3 control bytes.
        std::string bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"no equals sign", "mute=1\nloud\n", "line 2 is not key=value"},
        {"a volume out of range", "musicVolume=101\n", "line 1: musicVolume must be a whole number from 0 to 100"},
        {"a switch that is not 0 or 1", "vibration=yes\n", "line 1: vibration must be 0 or 1"},
        {"an unknown shadow quality", "shadowQuality=ultra\n", "line 1: shadowQuality must be off, hard or soft"},
        {"a render scale of nan", "renderScale=nan\n", "line 1: renderScale must be auto or a number from 0.25 to 1"},
        {"a path as the language", "language=../x\n", "line 1: language must be empty or a language code such as de or pt_BR"},
        {"a key twice", "mute=1\nmute=0\n", "line 2: mute is set twice"},
        {"binary bytes", std::string("mute=1\0\1\2", 9), "line 1 is not text"},
        {"too big", std::string(70000, '#'), "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.Path() / engine::Settings::FileName;
        WriteBytes(file, c.bytes);
        engine::LogCapture log;
        engine::Settings settings(dir.Path());
        EXPECT_EQ(settings.Get(), SettingValues{});
        EXPECT_FALSE(settings.Stored());
        const std::vector<fs::path> aside = SetAsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        // Comparing the whole list also proves that there was exactly one warning.
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{"damaged settings file " + file.string() + " (" + c.problem +
                                                           ") moved to " + aside[0].string() + "; playing with the defaults"});
    }
}

TEST(Settings, AFolderThatCannotBeWrittenCostsAWarningAndTheValuesHoldForTheRun) {
    TempDir dir;
    // A plain file in the parent's place makes creating the folder fail for root too, whom
    // permission bits would not stop.
    const fs::path blocker = dir.Path() / "blocker";
    WriteBytes(blocker, "a file, not a folder");
    engine::LogCapture log;
    engine::Settings settings(blocker / "bricktide");
    SettingValues values;
    values.mute = true;
    EXPECT_FALSE(settings.Set(values));
    EXPECT_TRUE(settings.Get().mute);
    // The capture began before the constructor ran, so a single warning means that only the failed
    // save was reported, not the missing file.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(log.Warnings()[0].starts_with("cannot save the settings to " + (blocker / "bricktide" / "settings.conf").string()))
        << log.Warnings()[0];
    EXPECT_EQ(ReadBytes(blocker), "a file, not a folder");
}

}  // namespace
