#include "engine/services/SocialSdk.h"

#include <gtest/gtest.h>

namespace {

// The game's start-up: activate at once when initialised, else from the completion callback.
void StartUp(engine::SocialSdk& sdk) {
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        sdk.Initialize([&sdk] { sdk.ActivateApp(); });
}

TEST(SocialSdk, CompletionCallbackRunsOnceInitialised) {
    engine::SocialSdk sdk;
    EXPECT_FALSE(sdk.IsInitialized());
    int calls = 0;
    bool initialisedInCallback = false;
    sdk.Initialize([&] {
        ++calls;
        initialisedInCallback = sdk.IsInitialized();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(initialisedInCallback);
    EXPECT_TRUE(sdk.IsInitialized());
}

TEST(SocialSdk, EachStartUpActivatesTheAppOnce) {
    engine::SocialSdk sdk;
    StartUp(sdk);
    EXPECT_EQ(sdk.Activations(), 1);
    StartUp(sdk);  // the next scene, after a reload
    EXPECT_EQ(sdk.Activations(), 2);
}

}  // namespace
