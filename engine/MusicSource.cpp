#include "engine/MusicSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace mf {

void MusicSource::SetPitch(float pitch) {
    // A pitch of zero or less, or not a number, would stall or break the mixer.
    if (!(pitch > 0) || !std::isfinite(pitch)) {
        Log::Write("MusicSource: pitch ", pitch, " refused; keeping ", pitch_);
        return;
    }
    pitch_ = pitch;
    if (AudioOutput* audio = services().audio) audio->SetMusicPitch(pitch);
}

void MusicSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (AudioOutput* audio = services().audio) audio->SetMusicVolume(volume_);
}

}  // namespace mf
