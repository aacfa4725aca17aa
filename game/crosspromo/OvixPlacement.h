#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprites.h"

namespace mf {

// One placement of a campaign: a promoted app shown under a name the host asks for, with its media
// addresses, where each medium is held once downloaded, and whether all of them are.
class OvixPlacement {
  public:
    enum class OvixPlacementType { FULLSCREEN = 0, APP_PAGE = 1, EMBED = 2, NATIVE = 3, SQUARE = 4 };

    // The promoted app. `icon` is filled only in copies handed to the host.
    struct AppInfos {
        std::string title, link, impression_link, storeId, developer, version, description;
        // The icon address as the server gave it.
        std::string iconURL;
        float rating = 0;
        int ratingCount = 0;
        // A picture decoded from the icon file (host copies only); 0 when none.
        SpriteId icon = 0;
    };

    // Texts of a square video placement.
    struct SquareInfos {
        std::string video_url, button, title, app_name;
        bool exclamation = false;
    };

    using ReadyCallback = std::function<void(OvixPlacement&)>;

    int ID = 0;
    OvixPlacementType type = OvixPlacementType::FULLSCREEN;
    std::string name;
    bool seen = false;
    AppInfos appInfos;
    SquareInfos squareInfos;
    std::string portraitURL, landscapeURL, videoURL, iconURL;
    std::string iconPath, portraitPath, landscapePath, videoPath;

    // The kind's name as the server writes it ("FULLSCREEN", ...).
    static const char* TypeName(OvixPlacementType type);

    void SetIcon(const std::string& path);
    void SetPortrait(const std::string& path);
    void SetLandscape(const std::string& path);
    void SetVideo(const std::string& path);
    // Stores the new readiness; on a change to ready calls every registered callback once.
    void CheckReady(bool newState);
    // Calls callback at once when ready, otherwise once when it becomes ready.
    void SetResourceReadyCallback(ReadyCallback callback);
    bool IsReady() const { return ready_; }
    // Whether every present address has its medium held.
    bool AllMediaPresent() const;
    // Whether the placement is full-screen and shows a video.
    bool IsVideo() const { return !videoURL.empty(); }
    bool IsNative() const { return type == OvixPlacementType::NATIVE; }
    bool Match(const AppInfos& infos) const { return appInfos.storeId == infos.storeId; }
    bool Match(const SquareInfos& infos) const { return !videoPath.empty() && videoPath == infos.video_url; }
    const std::string& GetTrackLink() const { return appInfos.link; }
    const std::string& GetImpressionLink() const { return appInfos.impression_link; }
    // Every media address the placement uses (icon first).
    std::vector<std::string> MediaURLs() const;
    // A copy for the host whose `video_url` is the local video file.
    SquareInfos GetSquareInfos() const;

  private:
    bool ready_ = false;
    std::vector<ReadyCallback> readyCallbacks_;
};

using OvixPlacementPtr = std::shared_ptr<OvixPlacement>;

}  // namespace mf
