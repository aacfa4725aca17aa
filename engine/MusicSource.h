#pragma once
#include "engine/GameObject.h"

namespace mf {

// The scene's music source: the volume and pitch the audio output plays the music at. Features
// that speed the game up raise its pitch; it forwards every change to the audio output.
class MusicSource : public Component {
  public:
    // Playback speed and pitch together: 1 is normal, 1.5 plays faster and higher.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    // From 0 (silent) to 1.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    const char* TypeName() const override { return "MusicSource"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    float pitch_ = 1;
    float volume_ = 1;
};

}  // namespace mf
