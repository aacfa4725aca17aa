#include "app/desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace mf {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kMixerChannels = 16;
constexpr int kChunkFrames = 1024;
// Pitch is playback speed; beyond these the music is noise or a drone, never what a caller means.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioOutput> SdlAudio::Create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write("audio: no audio system (", SDL_GetError(), "); sounds are silent");
        return std::make_unique<NullAudio>();
    }
    // No format changes are allowed, so every buffer below can be written for exactly this format.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr, 0) != 0) {
        Log::Write("audio: cannot open the audio device (", Mix_GetError(), "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudio>();
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    int channels = Mix_AllocateChannels(kMixerChannels);
    audio->channelVolume_.assign(static_cast<std::size_t>(std::max(channels, 0)), 1.0f);
    Mix_HookMusic(&SdlAudio::MixMusic, audio.get());
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HookMusic(nullptr, nullptr);
    FreeClips();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::FreeClips() {
    // A chunk must not be freed while a channel still reads it.
    Mix_HaltChannel(-1);
    {
        std::lock_guard lock(musicMutex_);
        music_ = nullptr;
    }
    for (Mix_Chunk* chunk : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    stereo_.clear();
    mono_.clear();
}

void SdlAudio::LoadClips(const ClipBank& bank) {
    FreeClips();
    for (const ClipRecipe& recipe : bank.Clips()) {
        std::vector<std::int16_t> mono = SynthesizeClip(recipe, kSampleRate);
        std::vector<std::int16_t> stereo;
        stereo.reserve(mono.size() * kOutputChannels);
        for (std::int16_t sample : mono) stereo.insert(stereo.end(), kOutputChannels, sample);
        Mix_Chunk* chunk = nullptr;
        if (!stereo.empty()) {
            // QuickLoad keeps pointing into our buffer, which lives as long as the chunk.
            chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo.data()),
                                      static_cast<Uint32>(stereo.size() * sizeof(std::int16_t)));
            if (!chunk)
                Log::Write("audio: clip \"", recipe.name, "\" cannot be loaded (", Mix_GetError(), ")");
        }
        mono_.push_back(std::move(mono));
        stereo_.push_back(std::move(stereo));
        chunks_.push_back(chunk);
    }
}

void SdlAudio::PlayOneShot(int clipId, float volume) {
    if (clipId < 0 || clipId >= static_cast<int>(chunks_.size())) {
        Log::Write("audio: no clip with id ", clipId);
        return;
    }
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(clipId)];
    if (!chunk) return;
    if (!std::isfinite(volume)) volume = 1;
    // The volume is set on a free channel before it starts, so the first samples are not too loud.
    for (std::size_t channel = 0; channel < channelVolume_.size(); ++channel) {
        int id = static_cast<int>(channel);
        if (Mix_Playing(id)) continue;
        channelVolume_[channel] = volume;
        Mix_Volume(id, MixVolume(volume * soundVolume_));
        Mix_PlayChannel(id, chunk, 0);
        return;
    }
    // Every channel busy: a burst of cues this dense would not be heard apart anyway.
}

void SdlAudio::SetMusic(int clipId, bool loop) {
    const std::vector<std::int16_t>* music = nullptr;
    if (clipId != kNoClip) {
        if (clipId < 0 || clipId >= static_cast<int>(mono_.size())) {
            Log::Write("audio: no clip with id ", clipId, " for the music");
        } else {
            music = &mono_[static_cast<std::size_t>(clipId)];
        }
    }
    std::lock_guard lock(musicMutex_);
    music_ = music && !music->empty() ? music : nullptr;
    musicPosition_ = 0;
    musicLoops_ = loop;
}

void SdlAudio::SetMusicVolume(float volume) {
    if (!std::isfinite(volume)) return;
    std::lock_guard lock(musicMutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudio::SetMusicPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) return;
    std::lock_guard lock(musicMutex_);
    musicPitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void SdlAudio::SetSoundVolume(float volume) {
    if (!std::isfinite(volume)) return;
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Switching the sound off also quiets the one-shots still ringing.
    for (std::size_t channel = 0; channel < channelVolume_.size(); ++channel) {
        Mix_Volume(static_cast<int>(channel), MixVolume(channelVolume_[channel] * soundVolume_));
    }
}

void SdlAudio::MixMusic(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    int frames = length / static_cast<int>(sizeof(std::int16_t) * kOutputChannels);
    std::lock_guard lock(audio->musicMutex_);
    const std::vector<std::int16_t>* music = audio->music_;
    for (int frame = 0; frame < frames; ++frame) {
        float value = 0;
        if (music) {
            // Reading the clip at `pitch` samples per frame, between neighbours, is a resampling:
            // faster and higher together, as a sped-up record.
            auto size = static_cast<double>(music->size());
            auto index = static_cast<std::size_t>(audio->musicPosition_);
            double fraction = audio->musicPosition_ - static_cast<double>(index);
            std::size_t next = index + 1 < music->size() ? index + 1 : (audio->musicLoops_ ? 0 : index);
            value = static_cast<float>((*music)[index] + ((*music)[next] - (*music)[index]) * fraction) *
                    audio->musicVolume_;
            audio->musicPosition_ += audio->musicPitch_;
            if (audio->musicPosition_ >= size) {
                if (audio->musicLoops_) {
                    audio->musicPosition_ = std::fmod(audio->musicPosition_, size);
                } else {
                    audio->music_ = music = nullptr;
                }
            }
        }
        auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
        for (int c = 0; c < kOutputChannels; ++c) out[frame * kOutputChannels + c] = sample;
    }
}

}  // namespace mf
