/*
 * Tracks which of a placement's media files have arrived and tells waiting callers once the set is
 * complete. Each setter stores a local path and rechecks the whole set, so files may arrive in any
 * order.
 */
#include "game/crosspromo/OvixPlacement.h"

namespace mf {

const char* OvixPlacement::TypeName(OvixPlacementType type) {
    switch (type) {
        case OvixPlacementType::FULLSCREEN:
            return "FULLSCREEN";
        case OvixPlacementType::APP_PAGE:
            return "APP_PAGE";
        case OvixPlacementType::EMBED:
            return "EMBED";
        case OvixPlacementType::NATIVE:
            return "NATIVE";
        case OvixPlacementType::SQUARE:
            return "SQUARE";
    }
    return "FULLSCREEN";
}

// The icon is always required; the other files only if their address is set. A placement with an
// icon and a video address is ready without any images.
bool OvixPlacement::AllMediaPresent() const {
    return !iconPath.empty() && (portraitURL.empty() || !portraitPath.empty()) &&
           (landscapeURL.empty() || !landscapePath.empty()) && (videoURL.empty() || !videoPath.empty());
}

void OvixPlacement::SetIcon(const std::string& path) {
    iconPath = path;
    CheckReady(AllMediaPresent());
}

void OvixPlacement::SetPortrait(const std::string& path) {
    portraitPath = path;
    CheckReady(AllMediaPresent());
}

void OvixPlacement::SetLandscape(const std::string& path) {
    landscapePath = path;
    CheckReady(AllMediaPresent());
}

void OvixPlacement::SetVideo(const std::string& path) {
    videoPath = path;
    CheckReady(AllMediaPresent());
}

void OvixPlacement::CheckReady(bool newState) {
    // Callbacks run only on the change from not ready to ready, so setting another path on a ready
    // placement does not repeat them.
    if (newState == ready_) return;
    ready_ = newState;
    if (!ready_) return;
    // A callback may register another one: run the ones taken now, each once.
    std::vector<ReadyCallback> callbacks = std::move(readyCallbacks_);
    readyCallbacks_.clear();
    for (auto& cb : callbacks) cb(*this);
}

void OvixPlacement::SetResourceReadyCallback(ReadyCallback callback) {
    if (!callback) return;
    // Already ready, so the callback runs inside this call and is not stored.
    if (ready_) {
        callback(*this);
        return;
    }
    readyCallbacks_.push_back(std::move(callback));
}

std::vector<std::string> OvixPlacement::MediaURLs() const {
    std::vector<std::string> out;
    for (const std::string* url : {&iconURL, &portraitURL, &landscapeURL, &videoURL})
        if (!url->empty()) out.push_back(*url);
    return out;
}

OvixPlacement::SquareInfos OvixPlacement::GetSquareInfos() const {
    SquareInfos copy = squareInfos;
    // The host gets the local file to play, not the remote address.
    copy.video_url = videoPath;
    return copy;
}

}  // namespace mf
