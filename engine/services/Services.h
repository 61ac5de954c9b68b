#pragma once
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/services/Analytics.h"
#include "engine/services/Database.h"
#include "engine/services/Haptics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SocialSdk.h"

namespace engine {

// The platform services of one run. The app creates it once, before the first scene, and it
// outlives every scene reload. It stays where it was made, because the store and the analytics
// queue refer to its database.
struct Services {
    // The store key of the mute switch: 1 muted, 0 (or none) sound on.
    static constexpr const char* MutedKey = "Muted";

    explicit Services(Database database) : database(std::move(database)) {
        audio.SetMuted(store.GetInt(MutedKey, 0) != 0);
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Database database;
    KeyValueStore store{database};
    Analytics analytics{database};
    Haptics haptics;
    SocialSdk socialSdk;
    Audio audio;

    // Mutes or unmutes the sound and remembers it for the next run.
    void SetMuted(bool muted) {
        audio.SetMuted(muted);
        store.SetInt(MutedKey, muted ? 1 : 0);
    }
};

}  // namespace engine
