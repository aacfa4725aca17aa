#pragma once
#include <string>
#include <string_view>

namespace mf {

// Stands in for the platform's video player, honest about what it is: it decodes nothing. A file
// whose first bytes carry a video container's signature (an MP4 "ftyp" box or a WebM/Matroska
// header) prepares after `prepareSeconds`; any other file never prepares, as a real player stays
// unprepared on a file it cannot read. Once playing, its frame counter runs for `durationSeconds`.
class SimulatedVideoPlayer {
  public:
    struct Settings {
        float prepareSeconds = 0.5f;
        float durationSeconds = 5;
        // The picture size a prepared video reports.
        int width = 720;
        int height = 1280;
        float framesPerSecond = 30;
    };

    // Whether bytes start like a video file the player can read.
    static bool LooksLikeVideo(std::string_view bytes);

    SimulatedVideoPlayer() = default;
    explicit SimulatedVideoPlayer(Settings settings) : settings_(settings) {}

    // Starts preparing the file at path from its first bytes; false when they are not a video
    // (the player then never prepares).
    bool Prepare(const std::string& path, std::string_view head);
    // Moves preparation and playback on by `seconds` of real time.
    void Update(float seconds);
    void Play();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // The file could not be read as a video: it will never prepare.
    bool unreadable() const { return unreadable_; }
    // Frames in the whole video (0 until prepared) and the frame shown now.
    long frameCount() const { return prepared_ ? frameCount_ : 0; }
    long frame() const { return frame_; }
    int width() const { return settings_.width; }
    int height() const { return settings_.height; }
    const std::string& url() const { return path_; }

  private:
    Settings settings_;
    std::string path_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool unreadable_ = false;
    float waited_ = 0;
    double played_ = 0;
    long frameCount_ = 0;
    long frame_ = 0;
};

}  // namespace mf
