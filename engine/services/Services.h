#pragma once
#include <utility>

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
    explicit Services(Database database) : database(std::move(database)) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Database database;
    KeyValueStore store{database};
    Analytics analytics{database};
    Haptics haptics;
    SocialSdk socialSdk;
};

}  // namespace engine
