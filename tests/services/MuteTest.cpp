/*
 * Checks where the mute switch and the volumes are kept between runs and how they reach the audio
 * mixer. A run is a block that builds a Services on a folder and lets it go, so the next one sees
 * only what was stored. The last test also plants a mute value in the save database and checks
 * which store holds it afterwards.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace {

engine::Services OpenRun(const TempDir& dir) { return engine::Services(engine::Database(dir.Path()), engine::Settings(dir.Path())); }

TEST(Services, TheMuteSwitchIsRememberedForTheNextRun) {
    TempDir dir;
    {
        engine::Services run = OpenRun(dir);
        EXPECT_FALSE(run.audio.Muted()) << "sound is on until muted";
        run.SetMuted(true);
        EXPECT_TRUE(run.audio.Muted());
    }
    {
        engine::Services next = OpenRun(dir);
        EXPECT_TRUE(next.audio.Muted());
        // Turning sound back on must be stored as well: without that, the third run would read the
        // true left by the first.
        next.SetMuted(false);
    }
    engine::Services third = OpenRun(dir);
    EXPECT_FALSE(third.audio.Muted());
}

// The volumes of the settings reach the mixer, at start and whenever they change.
TEST(Services, TheMusicAndEffectsVolumesComeFromTheSettings) {
    TempDir dir;
    {
        engine::Services run = OpenRun(dir);
        EXPECT_FLOAT_EQ(run.audio.MusicVolume(), 0.8f) << "the default";
        engine::SettingValues values = run.settings.Get();
        // Settings hold volumes as percentages and the mixer as fractions, so 30 becomes 0.3f and
        // 55 becomes 0.55f.
        values.musicVolume = 30;
        values.effectsVolume = 55;
        run.ChangeSettings(values);
        EXPECT_FLOAT_EQ(run.audio.MusicVolume(), 0.3f);
        EXPECT_FLOAT_EQ(run.audio.EffectsVolume(), 0.55f);
    }
    engine::Services next = OpenRun(dir);
    EXPECT_FLOAT_EQ(next.audio.MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(next.audio.EffectsVolume(), 0.55f);
}

// Earlier versions kept the switch in the save. It moves to the settings once; where settings
// already exist they win, and where they cannot be written the save keeps it.
TEST(Services, TheMuteSwitchMovesFromTheSaveToTheSettingsOnce) {
    struct Case {
        const char* what;
        bool settingsBefore;  // a settings file with mute=0 exists already
        bool settingsWritable;
        bool mutedAfter;
        bool savedKeyAfter;
    };
    // The save starts with 1 in all three. With no settings file, the 1 moves over and its key
    // goes; with mute=0 already there, the 0 stays and the key still goes; with the config path
    // blocked, the 1 applies and stays in the save.
    const Case cases[] = {
        {"first start of this version", false, true, true, false},
        {"a crash after the move, before the save let go of it", true, true, false, false},
        {"settings that cannot be written", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path config = dir.Path() / "config";
        {
            engine::Database old(dir.Path());
            engine::KeyValueStore(old).SetInt(engine::Services::MutedKey, 1);
        }
        if (c.settingsBefore) engine::Settings(config).Set({});
        if (!c.settingsWritable) WriteBytes(config, "a file where the folder should be");
        engine::LogCapture log;
        {
            engine::Services run(engine::Database(dir.Path()), engine::Settings(config));
            EXPECT_EQ(run.audio.Muted(), c.mutedAfter);
            // The blocked settings write gives exactly one warning; the other two cases give none.
            EXPECT_EQ(log.Warnings().size(), c.settingsWritable ? 0u : 1u);
        }
        engine::Database again(dir.Path());
        EXPECT_EQ(engine::KeyValueStore(again).HasKey(engine::Services::MutedKey), c.savedKeyAfter);
        if (c.settingsWritable) {
            EXPECT_EQ(engine::Settings(config).Get().mute, c.mutedAfter);
        }
    }
}

}  // namespace
