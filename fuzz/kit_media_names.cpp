// Media file names made from arbitrary addresses (and downloaded bytes checked as media): a name
// stays inside the media folder, uses only hex digits, a dot and an allowed extension, and two
// different addresses never share a name. The checks of downloaded media never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ImageDecode.h"
#include "engine/Log.h"
#include "game/crosspromo/OvixImageDownloader.h"
#include "game/crosspromo/OvixTools.h"

namespace {

using mf::OvixTools::MediaKind;

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckName(const std::string& url, MediaKind kind) {
    std::string name = mf::OvixTools::FilenameFromURL(url, kind);
    Check(name.size() > 33 && name[32] == '.');
    for (std::size_t i = 0; i < 32; ++i)
        Check((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'));
    std::string ext = name.substr(33);
    if (kind == MediaKind::Video) {
        Check(ext == "mp4" || ext == "webm");
    } else {
        Check(ext == "png" || ext == "jpg" || ext == "jpeg");
    }
    const std::filesystem::path folder = "/data/.OvixTemp";
    auto path = mf::OvixTools::MediaPath(folder, url, kind);
    Check(path.has_value() && path->parent_path() == folder && mf::OvixTools::IsInsideFolder(folder, *path));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Two addresses, split at the first newline.
    std::size_t cut = input.find('\n');
    std::string a(input.substr(0, cut));
    std::string b(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
    for (MediaKind kind : {MediaKind::Icon, MediaKind::Picture, MediaKind::Video}) {
        CheckName(a, kind);
        CheckName(b, kind);
        if (a != b)
            Check(mf::OvixTools::FilenameFromURL(a, kind).substr(0, 32) !=
                  mf::OvixTools::FilenameFromURL(b, kind).substr(0, 32));
    }
    (void)mf::OvixTools::IsAllowedAddress(a);
    // The whole input as a downloaded medium of each kind.
    std::string error;
    for (MediaKind kind : {MediaKind::Icon, MediaKind::Video})
        (void)mf::OvixImageDownloader::CheckMedia(input, kind, error);
    mf::ImageLimits small;
    small.maxSide = 512;
    if (auto pixels = mf::DecodeImage(input, small, error))
        Check(pixels->width > 0 && pixels->width <= 512 && pixels->height > 0 && pixels->height <= 512 &&
              pixels->rgba.size() ==
                  static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height) * 4);
    mf::Log::Clear();
    return 0;
}
