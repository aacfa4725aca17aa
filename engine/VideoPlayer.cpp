/*
 * Moves a pretend video from preparing to prepared to playing, purely by adding up elapsed
 * seconds. Prepare resets every counter and flag, Update advances whichever stage is active, and
 * Play takes effect only once preparation is over, so an earlier call is dropped rather than
 * remembered.
 */
#include "engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mf {

bool SimulatedVideoPlayer::LooksLikeVideo(std::string_view bytes) {
    if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") return true;
    static constexpr unsigned char kEbml[4] = {0x1a, 0x45, 0xdf, 0xa3};
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kEbml, 4) == 0;
}

bool SimulatedVideoPlayer::Prepare(const std::string& path, std::string_view head) {
    path_ = path;
    prepared_ = playing_ = false;
    waited_ = 0;
    played_ = 0;
    frame_ = 0;
    unreadable_ = !LooksLikeVideo(head);
    preparing_ = !unreadable_;
    frameCount_ = std::max(1L, std::lround(settings_.durationSeconds * settings_.framesPerSecond));
    return !unreadable_;
}

void SimulatedVideoPlayer::Update(float seconds) {
    if (preparing_) {
        waited_ += seconds;
        if (waited_ >= settings_.prepareSeconds) {
            preparing_ = false;
            prepared_ = true;
        }
        return;
    }
    if (!playing_) return;
    played_ += seconds;
    // At 30 frames per second, 2.5 played seconds give frame 75; the cap keeps a long step from
    // passing the end.
    frame_ = std::min(frameCount_, static_cast<long>(played_ * settings_.framesPerSecond));
    if (frame_ >= frameCount_) playing_ = false;
}

void SimulatedVideoPlayer::Play() {
    if (prepared_) playing_ = true;
}

}  // namespace mf
