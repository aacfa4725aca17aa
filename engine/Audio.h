#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

// The id of no clip: stops the music, and is what a lookup of an unknown name gives.
inline constexpr int kNoClip = -1;

// The shape of the tone a clip is made of.
enum class Waveform { Silence, Sine, Square, Triangle, Saw, Noise };

// Loudness over the life of one note, in seconds and as a level from 0 to 1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.04f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// One note of a clip's sequence; a frequency of 0 is a rest.
struct Note {
    float frequency = 440;
    float duration = 0.1f;
};

// How to synthesize one clip, so the game needs no audio files. Without notes the clip is one tone
// of `duration` gliding from the start to the end frequency; with notes it plays them in order, each
// shaped by the envelope and gliding by the same end/start ratio. A silent clip makes no sound but
// can still be played, so a cue that is requested but never heard still shows in the record.
struct ClipRecipe {
    std::string name;
    Waveform waveform = Waveform::Sine;
    float startFrequency = 440;
    float endFrequency = 440;
    float duration = 0.1f;
    Envelope envelope;
    std::vector<Note> notes;
    float gain = 0.5f;
};

// The clips of the game by id (their position) and name.
class ClipBank {
  public:
    // Adds a clip and gives its id; a name already present keeps its first clip (logged).
    int Add(ClipRecipe recipe);
    // The id of the clip with that name, or kNoClip.
    int Find(std::string_view name) const;
    // The clip with that id, or null.
    const ClipRecipe* Get(int id) const;
    // The name of a clip, or empty for an unknown id.
    std::string_view NameOf(int id) const;
    // Number of clips; ids run from 0 to Size() - 1.
    int Size() const { return static_cast<int>(clips_.size()); }
    // Every clip, in id order.
    const std::vector<ClipRecipe>& Clips() const { return clips_; }

  private:
    std::vector<ClipRecipe> clips_;
};

// Renders a clip to mono 16-bit samples at the given rate. The same recipe always gives the same
// samples (noise included). A silent clip and nonsense lengths give no samples; a note with a
// nonsense frequency is a rest; clips are cut at kMaxClipSeconds.
std::vector<std::int16_t> SynthesizeClip(const ClipRecipe& recipe, int sampleRate);
inline constexpr float kMaxClipSeconds = 60;

// Length in seconds of a clip as SynthesizeClip renders it.
float ClipDuration(const ClipRecipe& recipe);

// Where sounds go: one-shot cues that overlap freely, and one music source with volume and pitch.
// Volumes run from 0 (silent) to 1.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Takes the clips that ids refer to from now on (a backend renders them here).
    virtual void LoadClips(const ClipBank& bank) = 0;
    // Plays a clip once over whatever is playing, at volume times the sound volume.
    virtual void PlayOneShot(int clipId, float volume = 1.0f) = 0;
    // Puts a clip on the music source from its start (kNoClip stops the music).
    virtual void SetMusic(int clipId, bool loop = true) = 0;
    // Volume of the music source.
    virtual void SetMusicVolume(float volume) = 0;
    // Playback speed and pitch of the music source together (1 is normal, 1.5 plays faster and higher).
    virtual void SetMusicPitch(float pitch) = 0;
    // Volume of every one-shot, playing or to come (0 is the sound switched off).
    virtual void SetSoundVolume(float volume) = 0;
};

// The silent backend: plays nothing and records what was asked, for tests, the headless driver and
// as the fallback when no audio device opens.
class NullAudio : public AudioOutput {
  public:
    // The AudioOutput operations; each only keeps what it was asked.
    void LoadClips(const ClipBank& bank) override;
    void PlayOneShot(int clipId, float volume = 1.0f) override;
    void SetMusic(int clipId, bool loop = true) override;
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void SetMusicPitch(float pitch) override { musicPitch_ = pitch; }
    void SetSoundVolume(float volume) override { soundVolume_ = volume; }

    // Names of the one-shots played since the last take, oldest first; clears the record.
    std::vector<std::string> TakePlayed();
    // Names of the one-shots played since the last take.
    const std::vector<std::string>& Played() const { return played_; }
    // The clip on the music source, or kNoClip.
    int MusicClip() const { return musicClip_; }
    // What the music source and the one-shots were last set to.
    bool MusicLoops() const { return musicLoops_; }
    float MusicVolume() const { return musicVolume_; }
    float MusicPitch() const { return musicPitch_; }
    float SoundVolume() const { return soundVolume_; }

  private:
    ClipBank bank_;
    std::vector<std::string> played_;
    int musicClip_ = kNoClip;
    bool musicLoops_ = false;
    float musicVolume_ = 1;
    float musicPitch_ = 1;
    float soundVolume_ = 1;
};

}  // namespace mf
