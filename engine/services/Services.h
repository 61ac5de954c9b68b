#pragma once
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/services/Analytics.h"
#include "engine/services/Database.h"
#include "engine/services/Haptics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Settings.h"
#include "engine/services/SocialSdk.h"

namespace engine {

// The platform services of one run. The app creates it once, before the first scene, and it
// outlives every scene reload. It stays where it was made, because the store and the analytics
// queue refer to its database.
struct Services {
    // Where earlier versions kept the mute switch in the save (1 muted). It moves to the
    // settings once, when there are none yet, and leaves the save once the settings hold it.
    static constexpr const char* MutedKey = "Muted";

    explicit Services(Database database, Settings settings = Settings::InMemory());
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Database database;
    KeyValueStore store{database};
    Analytics analytics{database};
    Settings settings;
    Haptics haptics;
    SocialSdk socialSdk;
    Audio audio;

    // Stores the settings at once and puts them into effect.
    void ChangeSettings(const SettingValues& values);
    // Mutes or unmutes the sound and remembers it for the next run.
    void SetMuted(bool muted);

private:
    void MoveSettingsFromSave();
    void Apply();
};

}  // namespace engine
