#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace mf {

// The SDL_mixer backend: renders every clip of the bank when it is loaded, plays one-shots on free
// mixer channels and mixes the music source itself, so its pitch can change while it plays.
class SdlAudio : public AudioOutput {
  public:
    // Opens the default audio device; when that fails, logs why and gives the silent backend.
    static std::unique_ptr<AudioOutput> Create();
    // Stops every sound and closes the device.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The AudioOutput operations; a one-shot with every channel busy is dropped.
    void LoadClips(const ClipBank& bank) override;
    void PlayOneShot(int clipId, float volume = 1.0f) override;
    void SetMusic(int clipId, bool loop = true) override;
    void SetMusicVolume(float volume) override;
    void SetMusicPitch(float pitch) override;
    void SetSoundVolume(float volume) override;

  private:
    SdlAudio() = default;
    void FreeClips();
    // Fills the music part of the mix; runs on the audio thread.
    static void MixMusic(void* self, std::uint8_t* stream, int length);

    std::vector<std::vector<std::int16_t>> mono_;    // per clip, at the device rate
    std::vector<std::vector<std::int16_t>> stereo_;  // per clip, what its chunk points into
    std::vector<Mix_Chunk*> chunks_;                 // per clip; null for a silent one
    std::vector<float> channelVolume_;               // volume each channel's one-shot asked for
    float soundVolume_ = 1;

    // Shared with the audio thread.
    std::mutex musicMutex_;
    const std::vector<std::int16_t>* music_ = nullptr;
    double musicPosition_ = 0;
    bool musicLoops_ = false;
    float musicVolume_ = 1;
    float musicPitch_ = 1;
};

}  // namespace mf
