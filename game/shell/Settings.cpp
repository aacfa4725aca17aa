/*
 * Keeps three toggles in step between memory, the key-value store and what the player sees and
 * hears. Start reads the flags; each toggle click flips one, stores it and calls Apply, which sets
 * the pictures and volumes from the flags. With no store the flags begin as on and changes live
 * only in memory.
 */
#include "game/shell/Settings.h"

#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/MusicSource.h"
#include "engine/UI.h"
#include "game/board/SoundManager.h"

namespace mf {
namespace {

// A stored toggle: 0 (or absent) is on; any other value is off.
bool ReadOn(const KeyValueStore* store, const char* key) {
    return !store || store->GetInt(key, 0) == 0;
}

void Store(KeyValueStore* store, const char* key, bool on) {
    if (store) store->SetInt(key, on ? 0 : 1);
}

void Click() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ButtonClick);
}

}  // namespace

void Settings::Start() {
    KeyValueStore* store = services().store;
    _musicOn = ReadOn(store, kMusicKey);
    _soundOn = ReadOn(store, kSoundKey);
    _notificationsOn = ReadOn(store, kNotificationsKey);
    Apply();
}

void Settings::Apply() {
    auto show = [this](Image* image, bool on) {
        if (image) image->sprite = on ? onSprite : offSprite;
    };
    // A missing picture, music source or audio output is passed over, so the rest still follow the
    // flags.
    show(musicImage, _musicOn);
    show(soundImage, _soundOn);
    show(notificationsImage, _notificationsOn);
    if (music) music->SetVolume(_musicOn ? kMusicVolume : 0);
    if (AudioOutput* audio = services().audio) audio->SetSoundVolume(_soundOn ? 1 : 0);
}

void Settings::OnClick_Music() {
    _musicOn = !_musicOn;
    Store(services().store, kMusicKey, _musicOn);
    Apply();
    Click();
}

void Settings::OnClick_Sound() {
    _soundOn = !_soundOn;
    Store(services().store, kSoundKey, _soundOn);
    Apply();
    // The click is heard when the sound has just come on, not when it has just gone.
    Click();
}

void Settings::OnClick_Notification() {
    _notificationsOn = !_notificationsOn;
    Store(services().store, kNotificationsKey, _notificationsOn);
    // Only the picture changes here; the flag itself takes effect through whoever asks
    // IsNotificationsEnable.
    Apply();
    Click();
}

void Settings::OnClick_OpenPanel() {
    if (panel) panel->SetActive(true);
    Click();
}

void Settings::OnClick_ClosePanel() {
    if (panel) panel->SetActive(false);
    Click();
}

bool Settings::PanelOpen() const {
    // A panel that is itself active under a hidden parent counts as closed.
    return panel && panel->activeInHierarchy();
}

}  // namespace mf
