#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Sprites.h"
#include "game/crosspromo/OvixPlacement.h"
#include "game/crosspromo/OvixTools.h"

namespace mf {

// Downloads the placements' media, one download per address, and keeps them in the media folder
// (".OvixTemp" in the data folder; in memory when there is none). A medium counts only once it
// has been checked for its kind and size and written whole; failed downloads are tried again a few
// times with growing waits.
class OvixImageDownloader : public Component {
  public:
    using MediaKind = OvixTools::MediaKind;
    using PathCallback = std::function<void(const std::string& path)>;

    // At most this many attempts per address; the waits between them grow by 2 s each.
    static constexpr int kMaxAttempts = 5;
    static constexpr float kRetryStepSeconds = 2;
    static constexpr std::size_t kMaxIconBytes = std::size_t{2} << 20;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;
    static constexpr std::size_t kMaxVideoBytes = std::size_t{48} << 20;
    // The media folder never grows past this.
    static constexpr std::uintmax_t kMaxFolderBytes = std::uintmax_t{128} << 20;
    static constexpr int kMaxPictureSide = 4096;

    // One download in flight.
    struct LoadingInfos {
        std::string url;
        std::vector<PathCallback> callbacks;
        MediaKind kind = MediaKind::Icon;
        int attempts = 0;
        HttpRequestId request = 0;
        // Waiting before its next attempt.
        bool waiting = false;
        // The last failure, for `state`.
        std::string lastError;
    };

    // The media folder; empty: media are held in memory only.
    std::filesystem::path folder;

    // Queues the placement's icon, then its video, or else its portrait and landscape pictures.
    void LoadResources(const OvixPlacementPtr& placement);
    // Queues one medium: joins a download of the same address in flight, answers at once from a
    // held medium that checks, else downloads.
    void Load(const std::string& url, MediaKind kind, PathCallback callback);
    // Sets the placement's paths from media already held and marks it ready when all are there.
    bool LoadFromCache(OvixPlacement& placement);
    // The bytes of a held medium, or nullopt.
    std::optional<std::string> ReadMedia(const std::string& path) const;
    // The first bytes of a held medium (a video's head, for the player), or nullopt.
    std::optional<std::string> ReadHead(const std::string& path, std::size_t bytes) const;
    // A sprite of the held picture at path (decoded once), or 0 when it does not decode.
    SpriteId SpriteFor(const std::string& path);
    // The picture size of the sprite made for path ({0, 0} when none).
    std::pair<int, int> PictureSize(const std::string& path) const;
    // Deletes every file of the media folder that none of these addresses uses, and leftovers of
    // interrupted writes.
    void PruneFolder(const std::set<std::string>& keepURLs);
    // Whether a medium's bytes are of its kind and within its size (a page is not an icon).
    static bool CheckMedia(std::string_view bytes, MediaKind kind, std::string& error);

    const std::vector<std::unique_ptr<LoadingInfos>>& currentLoadings() const { return currentLoadings_; }
    // Addresses that failed for good this run, with why.
    const std::map<std::string, std::string>& failed() const { return failed_; }

    void OnDestroy() override;
    const char* TypeName() const override { return "OvixImageDownloader"; }

  private:
    std::string PathFor(const std::string& url, MediaKind kind) const;
    bool HeldAndValid(const std::string& path, MediaKind kind) const;
    void StartAttempt(const std::string& url);
    void Finish(const std::string& url, const HttpResponse& response);
    void Fail(LoadingInfos& item, const std::string& error, bool retry);
    bool Store(const std::string& path, const std::string& bytes, std::string& error);
    LoadingInfos* Find(const std::string& url);
    std::unique_ptr<LoadingInfos> Take(const std::string& url);

    std::vector<std::unique_ptr<LoadingInfos>> currentLoadings_;
    std::map<std::string, std::string> memory_;
    std::map<std::string, std::string> failed_;
    struct Picture {
        SpriteId sprite = 0;
        int width = 0, height = 0;
    };
    std::map<std::string, Picture> sprites_;
};

}  // namespace mf
