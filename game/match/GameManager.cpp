/*
 * Prepares the application when its component is created: frame rate, sleep, social SDK and
 * analytics, with haptics enabled later at start. Everything outside the engine is reached through
 * the scene's services, looked up anew on each use; a scene that provides none skips those steps.
 * The haptic methods are also offered as named operations, so scene data can bind them.
 */
#include "game/match/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"

namespace {
constexpr int TargetFrameRate = 60;
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(GameManager::GameState) {
    // Static because the returned span only points at the table; the unnamed parameter serves just
    // to select the overload.
    static constexpr std::array<engine::EnumEntry, 4> entries{
        {{"PreStart", 0}, {"InGame", 1}, {"GameOver", 2}, {"GameEnded", 3}}};
    return entries;
}

engine::Services* GameManager::Services() const { return GetScene().Provided<engine::Services>(); }

void GameManager::OnCreate() {
    // The first live instance keeps the slot; a further one still runs the setup below.
    if (!instance) instance = this;
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    engine::Application::SetSleepTimeout(engine::Application::NeverSleep);
    state = GameState::PreStart;
    initSocialSdk();
    if (engine::Services* services = Services()) services->analytics.Initialize();
}

void GameManager::OnStart() {
    if (engine::Services* services = Services()) services->haptics.SetEnabled(true);
}

void GameManager::initSocialSdk() {
    engine::Services* services = Services();
    if (!services) return;
    engine::SocialSdk& sdk = services->socialSdk;
    // An SDK set up earlier is only activated, not initialised a second time.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK outlives the scene, so the callback holds the SDK, not this component.
    if (!_onSocialSdkReady) _onSocialSdkReady = [&sdk] { sdk.ActivateApp(); };
    // Here activation is left to the callback, which is built once and reused on later calls.
    sdk.Initialize(_onSocialSdkReady);
}

// Without services the pulse is dropped silently, so callers need no test of their own; the other
// pulses work alike.
void GameManager::TriggerLightTaptic() {
    if (engine::Services* services = Services()) services->haptics.Play(engine::HapticPulse::Light);
}
void GameManager::TriggerMediumTaptic() {
    if (engine::Services* services = Services()) services->haptics.Play(engine::HapticPulse::Medium);
}
void GameManager::TriggerHeavyTaptic() {
    if (engine::Services* services = Services()) services->haptics.Play(engine::HapticPulse::Heavy);
}
void GameManager::TriggerSuccessTaptic() {
    if (engine::Services* services = Services()) services->haptics.Play(engine::HapticPulse::Success);
}
void GameManager::TriggerSelectionHaptic() {
    if (engine::Services* services = Services()) services->haptics.Play(engine::HapticPulse::Selection);
}

void GameManager::Reflect(engine::Fields& f) {
    f.Field("state", state);
    f.Operation("TriggerLightTaptic", [this] { TriggerLightTaptic(); });
    f.Operation("TriggerMediumTaptic", [this] { TriggerMediumTaptic(); });
    f.Operation("TriggerHeavyTaptic", [this] { TriggerHeavyTaptic(); });
    f.Operation("TriggerSuccessTaptic", [this] { TriggerSuccessTaptic(); });
    f.Operation("TriggerSelectionHaptic", [this] { TriggerSelectionHaptic(); });
}
