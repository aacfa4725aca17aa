/*
 * Keeps clip recipes in a bank, renders a recipe to 16-bit samples, and provides a player that
 * records clip names instead of making sound. A clip's id is its index in the bank, and Add only
 * appends, so ids stay valid as the bank grows. SynthesizeClip multiplies Wave, EnvelopeLevel and
 * the gain for each sample. Durations, gains and envelope values that are not finite are skipped
 * or replaced before they reach the arithmetic.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace mf {
namespace {

// The record is drained by the driver's `sounds` op; a long unattended run that never asks must
// not grow it without bound, so the oldest half goes when it fills.
constexpr std::size_t kMaxRecorded = 8192;

bool IsUsable(float seconds) {
    return std::isfinite(seconds) && seconds > 0;
}

// Expects phase as a fraction of one cycle, from 0 up to 1, and returns a level from -1 to 1. The
// noise state must start nonzero, since xorshift never leaves zero.
float Wave(Waveform waveform, double phase, std::uint32_t& noise) {
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Phase 0 gives -1, 0.5 gives 1 and 0.75 gives 0.
            return static_cast<float>(1 - 4 * std::abs(phase - 0.5));
        case Waveform::Saw:
            return static_cast<float>(2 * phase - 1);
        case Waveform::Noise:
            // A fixed-seed xorshift keeps a clip the same on every start and leaves the game's
            // random source untouched.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
        case Waveform::Silence:
            break;
    }
    return 0;
}

// Returns the volume factor at t seconds into a note. With attack 0.1, decay 0.1, sustain 0.5 and
// no release, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75. A stage of zero length is never entered,
// which also avoids dividing by it.
float EnvelopeLevel(const Envelope& env, float t, float length) {
    float attack = std::max(0.0f, std::isfinite(env.attack) ? env.attack : 0.0f);
    float decay = std::max(0.0f, std::isfinite(env.decay) ? env.decay : 0.0f);
    float release = std::max(0.0f, std::isfinite(env.release) ? env.release : 0.0f);
    float sustain = std::isfinite(env.sustain) ? std::clamp(env.sustain, 0.0f, 1.0f) : 1.0f;
    // A note shorter than its envelope squeezes the envelope rather than cutting it, so it still
    // starts and ends at zero and does not click.
    float total = attack + decay + release;
    if (total > length && total > 0) {
        // Attack 0.1, decay 0.1 and release 0.2 in a note of 0.2 give k = 0.5, so the stages
        // become 0.05, 0.05 and 0.1.
        float k = length / total;
        attack *= k;
        decay *= k;
        release *= k;
    }
    float level = sustain;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1 - (1 - sustain) * (t - attack) / decay;
    }
    float left = length - t;
    // The release scales whatever level the earlier stages gave, so it fades to zero from there
    // without a jump.
    if (release > 0 && left < release) level *= std::max(0.0f, left / release);
    return level;
}

}  // namespace

int ClipBank::Add(ClipRecipe recipe) {
    int existing = Find(recipe.name);
    if (existing != kNoClip) {
        Log::Write("audio: clip \"", recipe.name, "\" is defined twice; the first one stays");
        // The caller gets the first clip's id, so a duplicate name still yields something
        // playable.
        return existing;
    }
    clips_.push_back(std::move(recipe));
    return static_cast<int>(clips_.size()) - 1;
}

int ClipBank::Find(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return static_cast<int>(i);
    }
    return kNoClip;
}

const ClipRecipe* ClipBank::Get(int id) const {
    if (id < 0 || id >= Size()) return nullptr;
    return &clips_[static_cast<std::size_t>(id)];
}

std::string_view ClipBank::NameOf(int id) const {
    const ClipRecipe* clip = Get(id);
    return clip ? std::string_view(clip->name) : std::string_view();
}

// Notes, when present, replace the recipe's own duration. Unusable ones add nothing, as in
// SynthesizeClip: 0.2, -1 and 0.3 sum to 0.5 before the cap.
float ClipDuration(const ClipRecipe& recipe) {
    float total = 0;
    if (recipe.notes.empty()) {
        if (IsUsable(recipe.duration)) total = recipe.duration;
    } else {
        for (const Note& note : recipe.notes) {
            if (IsUsable(note.duration)) total += note.duration;
        }
    }
    return std::min(total, kMaxClipSeconds);
}

std::vector<std::int16_t> SynthesizeClip(const ClipRecipe& recipe, int sampleRate) {
    std::vector<std::int16_t> out;
    if (recipe.waveform == Waveform::Silence || sampleRate <= 0) return out;

    std::vector<Note> notes = recipe.notes;
    if (notes.empty()) notes.push_back({recipe.startFrequency, recipe.duration});
    double glide = 1;
    if (std::isfinite(recipe.startFrequency) && std::isfinite(recipe.endFrequency) &&
        recipe.startFrequency > 0 && recipe.endFrequency > 0) {
        // The glide is an end-to-start ratio applied to every note: 440 to 880 gives 2, so a note
        // at 300 ends near 600.
        glide = static_cast<double>(recipe.endFrequency) / recipe.startFrequency;
    }
    float gain = std::isfinite(recipe.gain) ? std::clamp(recipe.gain, 0.0f, 1.0f) : 0.0f;
    auto limit = static_cast<std::size_t>(kMaxClipSeconds * static_cast<float>(sampleRate));
    out.reserve(std::min(limit, static_cast<std::size_t>(ClipDuration(recipe) * sampleRate) + 1));

    // Declared outside the loop so that noise carries on across notes instead of restarting with
    // each one.
    std::uint32_t noise = 0x9E3779B9u;
    for (const Note& note : notes) {
        if (!IsUsable(note.duration)) continue;
        auto count = static_cast<std::size_t>(std::lround(note.duration * static_cast<float>(sampleRate)));
        // A note without a usable frequency is a rest: it still fills its time with zeros, so
        // later notes keep their place.
        bool rest = !(std::isfinite(note.frequency) && note.frequency > 0);
        double phase = 0;
        for (std::size_t i = 0; i < count && out.size() < limit; ++i) {
            if (rest) {
                out.push_back(0);
                continue;
            }
            float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            float value =
                gain * EnvelopeLevel(recipe.envelope, t, note.duration) * Wave(recipe.waveform, phase, noise);
            // Clamping before scaling keeps the result within ±32767, which fits the 16-bit
            // sample.
            out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
            // The glide is exponential so it sounds even across the note.
            double frequency = note.frequency * std::pow(glide, static_cast<double>(t) / note.duration);
            // Phase is summed step by step because the frequency changes during the note. Dropping
            // the whole part keeps it in the range Wave expects.
            phase += frequency / sampleRate;
            phase -= std::floor(phase);
        }
    }
    return out;
}

void NullAudio::LoadClips(const ClipBank& bank) {
    bank_ = bank;
}

void NullAudio::PlayOneShot(int clipId, float /*volume*/) {
    const ClipRecipe* clip = bank_.Get(clipId);
    if (!clip) {
        Log::Write("audio: no clip with id ", clipId);
        return;
    }
    if (played_.size() >= kMaxRecorded) {
        // Removing 4096 names at once spares a full shift of the vector on each later play.
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kMaxRecorded / 2));
    }
    played_.push_back(clip->name);
}

void NullAudio::SetMusic(int clipId, bool loop) {
    if (clipId != kNoClip && !bank_.Get(clipId)) {
        Log::Write("audio: no clip with id ", clipId, " for the music");
        // An unknown id clears the music rather than leaving the previous clip set, and looping is
        // then off as well.
        clipId = kNoClip;
    }
    musicClip_ = clipId;
    musicLoops_ = clipId != kNoClip && loop;
}

std::vector<std::string> NullAudio::TakePlayed() {
    std::vector<std::string> out;
    // The swap hands over the names without copying and leaves the record empty for the next call.
    out.swap(played_);
    return out;
}

}  // namespace mf
