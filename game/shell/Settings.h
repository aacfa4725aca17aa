#pragma once
#include "engine/Sprites.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class Image;
class MusicSource;

// The settings toggles: music, sound and reminder notifications, each stored as 0 for on and 1
// for off ("MusicOn", "SoundOn", "NotificationsOn"), with the settings panel that holds them.
class Settings : public SingletonBehaviour<Settings> {
  public:
    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kSoundKey = "SoundOn";
    static constexpr const char* kNotificationsKey = "NotificationsOn";
    // The music's level while it is on, at start and after every toggle alike.
    static constexpr float kMusicVolume = 0.6f;

    Image* musicImage = nullptr;
    Image* soundImage = nullptr;
    Image* notificationsImage = nullptr;
    SpriteId onSprite = 0;
    SpriteId offSprite = 0;
    MusicSource* music = nullptr;
    GameObject* panel = nullptr;

    void OnClick_Music();
    void OnClick_Sound();
    void OnClick_Notification();
    bool IsNotificationsEnable() const { return _notificationsOn; }
    bool MusicOn() const { return _musicOn; }
    bool SoundOn() const { return _soundOn; }
    void OnClick_OpenPanel();
    void OnClick_ClosePanel();
    bool PanelOpen() const;

    void Start() override;
    const char* TypeName() const override { return "Settings"; }

  private:
    void Apply();
    bool _musicOn = true;
    bool _soundOn = true;
    bool _notificationsOn = true;
};

}  // namespace mf
