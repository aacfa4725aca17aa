#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprites.h"

namespace mf {

// The picture formats the game accepts from outside (downloaded media).
enum class ImageFormat { Unknown, Png, Jpeg };

// Limits on a picture from outside: the file's size and each side in pixels.
struct ImageLimits {
    std::size_t maxBytes = std::size_t{8} << 20;
    int maxSide = 4096;
};

// The format a file's first bytes announce (PNG or JPEG signature), or Unknown.
ImageFormat SniffImageFormat(std::string_view bytes);

// Decodes a whole PNG or JPEG picture into RGBA pixels (libpng and libjpeg). A file of another
// kind, a damaged or cut file, or one beyond the limits gives nullopt and, in `error`, why.
std::optional<SpritePixels> DecodeImage(std::string_view bytes, const ImageLimits& limits,
                                        std::string& error);

}  // namespace mf
