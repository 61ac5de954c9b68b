#include "engine/services/Services.h"

namespace engine {

Services::Services(Database database, Settings settings) : database(std::move(database)), settings(std::move(settings)) {
    MoveSettingsFromSave();
    Apply();
}

void Services::ChangeSettings(const SettingValues& values) {
    settings.Set(values);
    Apply();
}

void Services::SetMuted(bool muted) {
    SettingValues values = settings.Get();
    values.mute = muted;
    ChangeSettings(values);
}

// The save's copy goes only after the settings file holds it, so a crash in between leaves it
// in one place or both, and the next start finishes the move.
void Services::MoveSettingsFromSave() {
    if (!store.HasKey(MutedKey)) return;
    if (!settings.Stored()) {
        SettingValues values = settings.Get();
        values.mute = store.GetInt(MutedKey, 0) != 0;
        if (!settings.Set(values)) return;
    }
    store.Remove(MutedKey);
}

void Services::Apply() {
    const SettingValues& values = settings.Get();
    audio.SetMusicVolume(static_cast<float>(values.musicVolume) / static_cast<float>(SettingValues::MaxVolume));
    audio.SetEffectsVolume(static_cast<float>(values.effectsVolume) / static_cast<float>(SettingValues::MaxVolume));
    audio.SetMuted(settings.Get().mute);
    haptics.SetVibration(settings.Get().vibration);
}

}  // namespace engine
