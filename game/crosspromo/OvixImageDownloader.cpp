/*
 * Fetches placement media over HTTP, checks the bytes, keeps them in a folder or a map, and turns
 * held pictures into sprites. Load answers from a held medium or opens an entry in
 * currentLoadings_; StartAttempt sends the request, Finish checks and stores the body, and Fail
 * schedules another StartAttempt or records the address in failed_. These steps find the entry
 * again by address, so an answer or a retry whose entry is gone does nothing. Callbacks hear
 * successes only. Whether the folder is empty decides the form of the paths, so it has to be set
 * before the first load.
 */
#include "game/crosspromo/OvixImageDownloader.h"

#include <fstream>
#include <sstream>

#include "engine/ImageDecode.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/VideoPlayer.h"
#include "game/crosspromo/OvixLogs.h"

namespace mf {
namespace {

using Level = OvixLogs::LogLevel;
namespace fs = std::filesystem;

// Marks a path as a key of memory_. ReadMedia and ReadHead go by this prefix first, and only then
// by the folder.
constexpr std::string_view kMemoryPrefix = "memory:/";

std::size_t MaxBytes(OvixTools::MediaKind kind) {
    switch (kind) {
        case OvixTools::MediaKind::Icon:
            return OvixImageDownloader::kMaxIconBytes;
        case OvixTools::MediaKind::Picture:
            return OvixImageDownloader::kMaxPictureBytes;
        case OvixTools::MediaKind::Video:
            return OvixImageDownloader::kMaxVideoBytes;
    }
    // Reached only by a value outside the enum; a limit of 0 then refuses all but empty bytes.
    return 0;
}

// Gives nullopt for a missing, oversized or unreadable file. A file that shrinks after its size
// was taken also fails, because the read then comes up short.
std::optional<std::string> ReadFile(const fs::path& path, std::size_t most) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec || size > most) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in) return std::nullopt;
    return bytes;
}

// Counts regular files directly in the folder, without descending; a folder that cannot be opened
// sums to 0.
std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code e;
        if (entry.is_regular_file(e)) total += entry.file_size(e);
    }
    return total;
}

}  // namespace

// The size is tested first, so oversized bytes are never decoded. Pictures and icons are decoded
// in full and the pixels thrown away, which makes this costly for a large picture.
bool OvixImageDownloader::CheckMedia(std::string_view bytes, MediaKind kind, std::string& error) {
    if (bytes.size() > MaxBytes(kind)) {
        error = "a medium of " + std::to_string(bytes.size()) + " bytes is over its limit";
        return false;
    }
    if (kind == MediaKind::Video) {
        if (!SimulatedVideoPlayer::LooksLikeVideo(bytes)) {
            error = "not a video file";
            return false;
        }
        return true;
    }
    ImageLimits limits;
    limits.maxBytes = MaxBytes(kind);
    limits.maxSide = kMaxPictureSide;
    return DecodeImage(bytes, limits, error).has_value();
}

// An empty result means that the address has no place inside the folder; callers have to test for
// it before using the path.
std::string OvixImageDownloader::PathFor(const std::string& url, MediaKind kind) const {
    if (folder.empty()) return std::string(kMemoryPrefix) + OvixTools::FilenameFromURL(url, kind);
    std::optional<fs::path> path = OvixTools::MediaPath(folder, url, kind);
    return path ? path->string() : std::string();
}

std::optional<std::string> OvixImageDownloader::ReadMedia(const std::string& path) const {
    if (path.compare(0, kMemoryPrefix.size(), kMemoryPrefix) == 0) {
        auto it = memory_.find(path);
        if (it == memory_.end()) return std::nullopt;
        return it->second;
    }
    if (folder.empty() || !OvixTools::IsInsideFolder(folder, path)) return std::nullopt;
    // The kind is not known here, so the largest of the three limits applies; HeldAndValid applies
    // the kind's own limit through CheckMedia.
    return ReadFile(path, kMaxVideoBytes);
}

std::optional<std::string> OvixImageDownloader::ReadHead(const std::string& path, std::size_t bytes) const {
    if (path.compare(0, kMemoryPrefix.size(), kMemoryPrefix) == 0) {
        auto it = memory_.find(path);
        if (it == memory_.end()) return std::nullopt;
        return it->second.substr(0, bytes);
    }
    if (folder.empty() || !OvixTools::IsInsideFolder(folder, path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    // Cuts the buffer to what was really read: asking for 4096 bytes of a 100-byte file gives 100,
    // not 100 followed by zeros.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// Although const, this deletes a file that fails its check. A bad entry in memory_ stays until
// Store overwrites it.
bool OvixImageDownloader::HeldAndValid(const std::string& path, MediaKind kind) const {
    std::optional<std::string> bytes = ReadMedia(path);
    if (!bytes) return false;
    std::string error;
    if (CheckMedia(*bytes, kind, error)) return true;
    // A damaged or cut file from an earlier run is not a medium: it goes, and is fetched again.
    OvixLogs::LogError("A held medium does not check (" + error + "); it is fetched again");
    if (!folder.empty()) {
        std::error_code ec;
        fs::remove(path, ec);
    }
    return false;
}

void OvixImageDownloader::LoadResources(const OvixPlacementPtr& placement) {
    if (!placement) return;
    // The callbacks hold the placement weakly, so a slow download neither keeps it alive nor
    // writes to it after it is gone.
    std::weak_ptr<OvixPlacement> weak = placement;
    auto setter = [weak](void (OvixPlacement::*set)(const std::string&)) {
        return [weak, set](const std::string& path) {
            if (auto p = weak.lock()) ((*p).*set)(path);
        };
    };
    Load(placement->iconURL, MediaKind::Icon, setter(&OvixPlacement::SetIcon));
    if (!placement->videoURL.empty()) {
        Load(placement->videoURL, MediaKind::Video, setter(&OvixPlacement::SetVideo));
        return;
    }
    if (!placement->portraitURL.empty())
        Load(placement->portraitURL, MediaKind::Picture, setter(&OvixPlacement::SetPortrait));
    if (!placement->landscapeURL.empty())
        Load(placement->landscapeURL, MediaKind::Picture, setter(&OvixPlacement::SetLandscape));
}

// The pointer survives growth of the vector, since the entries are held by unique_ptr, but not a
// Take of the same address.
OvixImageDownloader::LoadingInfos* OvixImageDownloader::Find(const std::string& url) {
    for (auto& item : currentLoadings_)
        if (item->url == url) return item.get();
    return nullptr;
}

std::unique_ptr<OvixImageDownloader::LoadingInfos> OvixImageDownloader::Take(const std::string& url) {
    for (auto it = currentLoadings_.begin(); it != currentLoadings_.end(); ++it)
        if ((*it)->url == url) {
            std::unique_ptr<LoadingInfos> item = std::move(*it);
            currentLoadings_.erase(it);
            return item;
        }
    return nullptr;
}

void OvixImageDownloader::Load(const std::string& url, MediaKind kind, PathCallback callback) {
    if (url.empty() || !OvixTools::IsAllowedAddress(url)) {
        OvixLogs::LogError("Refused a medium whose address is not an https address");
        return;
    }
    // Joining adds only the callback; the download keeps the kind given by the first ask.
    if (LoadingInfos* inFlight = Find(url)) {
        if (callback) inFlight->callbacks.push_back(std::move(callback));
        return;
    }
    std::string path = PathFor(url, kind);
    if (path.empty()) {
        OvixLogs::LogError("Refused a medium whose file would leave the media folder");
        return;
    }
    if (HeldAndValid(path, kind)) {
        OvixLogs::Log("Resource already in cache, no download", Level::ALL_EVENTS);
        // The callback runs here, before Load returns, so callers must be ready for an immediate
        // answer.
        if (callback) callback(path);
        return;
    }
    if (failed_.count(url)) {
        // Given up on this run: a later ask does not start the whole round of attempts again.
        return;
    }
    auto item = std::make_unique<LoadingInfos>();
    item->url = url;
    item->kind = kind;
    if (callback) item->callbacks.push_back(std::move(callback));
    // The entry must be listed before StartAttempt, which looks it up by address; item is empty
    // after the move.
    currentLoadings_.push_back(std::move(item));
    StartAttempt(url);
}

void OvixImageDownloader::StartAttempt(const std::string& url) {
    LoadingInfos* item = Find(url);
    HttpClient* http = services().http;
    if (!item) return;
    if (!http) {
        Fail(*item, "no network client", false);
        return;
    }
    item->waiting = false;
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutSeconds = item->kind == MediaKind::Video ? 120 : 30;
    request.maxResponseBytes = MaxBytes(item->kind);
    // The answer carries the address rather than the entry's pointer, because the entry may have
    // been taken by then.
    item->request =
        http->Send(std::move(request), [this, url](const HttpResponse& response) { Finish(url, response); });
}

// Counts the failed attempt, then waits or gives up. With five attempts and a step of 2 s the
// waits are 2, 4, 6 and 8 s, and the fifth failure is final.
void OvixImageDownloader::Fail(LoadingInfos& item, const std::string& error, bool retry) {
    item.request = 0;
    item.lastError = error;
    ++item.attempts;
    OvixLogs::LogError("Error downloading a medium (attempt " + std::to_string(item.attempts) +
                       "): " + error);
    if (retry && item.attempts < kMaxAttempts) {
        item.waiting = true;
        std::string url = item.url;
        Invoke(
            "OvixRetryDownload", kRetryStepSeconds * static_cast<float>(item.attempts),
            [this, url] { StartAttempt(url); }, true);
        return;
    }
    failed_[item.url] = error;
    // Dropping the returned pointer destroys item and its callbacks uncalled, so the address is
    // recorded first and callers must not touch item after Fail.
    Take(item.url);
}

bool OvixImageDownloader::Store(const std::string& path, const std::string& bytes, std::string& error) {
    if (folder.empty()) {
        memory_[path] = bytes;
        return true;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "the media folder cannot be made: " + ec.message();
        return false;
    }
    // The sum covers whatever is already in the folder: with 126 MiB held, a 3 MiB medium would
    // make 129 and is refused, while one of 2 MiB just fits.
    if (FolderBytes(folder) + bytes.size() > kMaxFolderBytes) {
        error = "the media folder is full";
        return false;
    }
    // Written whole under a temporary name, then renamed: a cut write never passes for the medium.
    fs::path final(path);
    fs::path part = final;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a write error that shows only then is still caught by the
        // test below.
        out.close();
        if (!out) {
            fs::remove(part, ec);
            error = "the medium could not be written";
            return false;
        }
    }
    // The temporary file lies in the same folder, so this is a plain rename, and it replaces an
    // older file of that name.
    fs::rename(part, final, ec);
    if (ec) {
        fs::remove(part, ec);
        error = "the medium could not be put in place";
        return false;
    }
    return true;
}

void OvixImageDownloader::Finish(const std::string& url, const HttpResponse& response) {
    LoadingInfos* item = Find(url);
    if (!item) return;
    item->request = 0;
    if (!response.ok) {
        // A client error will not change by asking again.
        bool clientError = response.status >= 400 && response.status < 500;
        // A 404 ends the download at once, while a 503 or a failure without a status is tried
        // again.
        Fail(*item, response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error,
             !clientError);
        return;
    }
    std::string error;
    if (!CheckMedia(response.body, item->kind, error)) {
        // A body that fails its check is retried like a network error, since the next answer may
        // be whole.
        Fail(*item, error, true);
        return;
    }
    std::string path = PathFor(url, item->kind);
    if (path.empty() || !Store(path, response.body, error)) {
        // Storage failures are not retried. The error is still empty only when PathFor found no
        // path.
        Fail(*item, error.empty() ? "no place for the medium" : error, false);
        return;
    }
    // The entry leaves the list before its callbacks run, so a callback that loads the same
    // address finds the held medium instead of joining a finished download.
    std::unique_ptr<LoadingInfos> done = Take(url);
    for (auto& cb : done->callbacks)
        if (cb) cb(path);
}

// Starts no download. Empty addresses other than the icon's are passed over, and the first medium
// not held ends the check before CheckReady.
bool OvixImageDownloader::LoadFromCache(OvixPlacement& placement) {
    if (placement.iconURL.empty()) return false;
    struct Medium {
        const std::string* url;
        std::string* path;
        MediaKind kind;
    };
    const Medium media[] = {{&placement.iconURL, &placement.iconPath, MediaKind::Icon},
                            {&placement.portraitURL, &placement.portraitPath, MediaKind::Picture},
                            {&placement.landscapeURL, &placement.landscapePath, MediaKind::Picture},
                            {&placement.videoURL, &placement.videoPath, MediaKind::Video}};
    for (const Medium& m : media) {
        if (m.url->empty()) continue;
        std::string path = PathFor(*m.url, m.kind);
        if (path.empty() || !HeldAndValid(path, m.kind)) return false;
        *m.path = path;
    }
    placement.CheckReady(true);
    return true;
}

// Only successes are remembered in sprites_; a path that is not held or does not decode is tried
// afresh on each call.
SpriteId OvixImageDownloader::SpriteFor(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.sprite;
    SpriteRegistry* registry = services().sprites;
    std::optional<std::string> bytes = ReadMedia(path);
    if (!registry || !bytes) return 0;
    ImageLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    limits.maxSide = kMaxPictureSide;
    std::string error;
    std::optional<SpritePixels> pixels = DecodeImage(*bytes, limits, error);
    if (!pixels) {
        OvixLogs::LogError("A held picture does not decode: " + error);
        return 0;
    }
    Picture picture;
    picture.width = pixels->width;
    picture.height = pixels->height;
    // The registered function has to be copyable; sharing the pixels keeps its copies cheap, and
    // each call hands out a fresh copy of them.
    auto shared = std::make_shared<SpritePixels>(std::move(*pixels));
    picture.sprite =
        registry->Add("Ovix/" + fs::path(path).filename().string(), [shared] { return *shared; });
    sprites_[path] = picture;
    return picture.sprite;
}

// Sizes are known only after SpriteFor has made the sprite, so it has to be called first.
std::pair<int, int> OvixImageDownloader::PictureSize(const std::string& path) const {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) return {0, 0};
    return {it->second.width, it->second.height};
}

void OvixImageDownloader::PruneFolder(const std::set<std::string>& keepURLs) {
    if (folder.empty()) return;
    std::set<std::string> keep;
    // The kind behind an address is not known here, so its file name under each of the three kinds
    // is kept.
    for (const std::string& url : keepURLs)
        for (MediaKind kind : {MediaKind::Icon, MediaKind::Picture, MediaKind::Video})
            keep.insert(OvixTools::FilenameFromURL(url, kind));
    std::error_code ec;
    // Files are collected first and removed after the walk, so the folder does not change under
    // its iterator.
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code e;
        // Subfolders are left alone. The symlink test also catches links that dangle or lead to a
        // folder; removing one deletes the link, not its target.
        if (!entry.is_regular_file(e) && !entry.is_symlink(e)) continue;
        if (!keep.count(entry.path().filename().string())) doomed.push_back(entry.path());
    }
    for (const fs::path& path : doomed) fs::remove(path, ec);
    if (!doomed.empty())
        OvixLogs::Log("Removed " + std::to_string(doomed.size()) + " media files no placement uses",
                      Level::ALL_EVENTS);
}

void OvixImageDownloader::OnDestroy() {
    // Request callbacks hold a bare this, so open requests are cancelled before the entries go. An
    // entry waiting for a retry has request 0 and nothing to cancel.
    if (HttpClient* http = services().http)
        for (auto& item : currentLoadings_)
            if (item->request) http->Cancel(item->request);
    currentLoadings_.clear();
}

}  // namespace mf
