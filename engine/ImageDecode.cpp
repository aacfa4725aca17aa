/*
 * Turns the bytes of a PNG or JPEG file into RGBA pixels, four bytes each. DecodeImage checks the
 * file size, picks the format from the leading bytes and hands over to DecodePng or
 * DecodeJpegInto. Both read the header first and pass its sides through SidesWithin before they
 * allocate pixels, so a small file cannot claim a huge picture. A failure leaves its reason in
 * `error` and gives no pixels; libjpeg's failures arrive by a long jump back into DecodeJpegInto.
 */
#include "engine/ImageDecode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace mf {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Takes long long so that the libraries' unsigned sides arrive unchanged; as int, a huge one could
// turn negative.
bool SidesWithin(long long width, long long height, const ImageLimits& limits, std::string& error) {
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide) {
        error = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels is outside 1.." + std::to_string(limits.maxSide);
        return false;
    }
    return true;
}

std::optional<SpritePixels> DecodePng(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    png_image image;
    // libpng's simplified reader requires a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header; the pixels wait for png_image_finish_read.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    if (!SidesWithin(image.width, image.height, limits, error)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it. libpng converts
    // grey, palette and 16-bit pictures to this layout. A 4096x4096 picture takes 64 MiB.
    image.format = PNG_FORMAT_RGBA;
    SpritePixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // The stride of 0 means rows packed without gaps. No background is needed because the alpha
    // channel is kept. This call releases libpng's own state whether it succeeds or not, so the
    // returns below need not free it.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    // libpng accepts a picture whose data was cut but still inflated to the full size only when
    // it warned; a warning here means missing rows, which the game does not show.
    if (image.warning_or_error != 0) {
        error = std::string("damaged PNG: ") + image.message;
        return std::nullopt;
    }
    return out;
}

struct JpegError {
    // Must stay the first member: JpegFail casts libjpeg's pointer to the manager back to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not allow error_exit to return, so this formats the message and jumps to the setjmp
// in DecodeJpegInto.
void JpegFail(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// A warning of libjpeg is a damaged file (a cut stream is padded with grey): refuse it too.
void JpegWarn(j_common_ptr info, int level) {
    // Warnings have level -1; levels from 0 up are trace messages and are dropped.
    if (level < 0) JpegFail(info);
}

// Kept out of the function that calls setjmp, so no local of it is changed after the jump.
struct JpegState {
    jpeg_decompress_struct info;
    JpegError error;
    SpritePixels out;
    std::vector<unsigned char> row;
};

bool DecodeJpegInto(JpegState& s, std::string_view bytes, const ImageLimits& limits, std::string& error) {
    // Fills in the default handlers, so our two must be set after it.
    s.info.err = jpeg_std_error(&s.error.manager);
    s.error.manager.error_exit = JpegFail;
    s.error.manager.emit_message = JpegWarn;
    s.error.message[0] = 0;
    // Returns 0 when first reached and 1 after a jump from JpegFail. It has to come before the
    // first libjpeg call that can fail, or the jump would have no valid target.
    if (setjmp(s.error.jump)) {
        error = std::string("damaged JPEG: ") + s.error.message;
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_create_decompress(&s.info);
    // libjpeg reads straight from `bytes` without copying, so they must stay alive until decoding
    // ends.
    jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&s.info, TRUE);
    if (!SidesWithin(s.info.image_width, s.info.image_height, limits, error)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    // Set after the header is read, which picks a default, and before decompression starts. Grey
    // pictures are widened to three channels too, as the row buffer expects.
    s.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.info);
    const int width = static_cast<int>(s.info.output_width);
    const int height = static_cast<int>(s.info.output_height);
    s.out.width = width;
    s.out.height = height;
    s.out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    s.row.resize(static_cast<std::size_t>(width) * 3);
    while (s.info.output_scanline < s.info.output_height) {
        unsigned char* rows[1] = {s.row.data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(s.info.output_scanline);
        jpeg_read_scanlines(&s.info, rows, 1);
        unsigned char* dst =
            s.out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        // Widens RGB to RGBA, opaque since JPEG has no alpha. With width 2, row 1 starts at byte 8
        // of the pixels, and its pixel x = 1 copies row bytes 3..5 to bytes 12..14 and sets byte
        // 15 to 255.
        for (int x = 0; x < width; ++x) {
            dst[x * 4 + 0] = s.row[static_cast<std::size_t>(x) * 3 + 0];
            dst[x * 4 + 1] = s.row[static_cast<std::size_t>(x) * 3 + 1];
            dst[x * 4 + 2] = s.row[static_cast<std::size_t>(x) * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    // Reads on to the end marker, so a warning here still refuses the picture.
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return true;
}

}  // namespace

ImageFormat SniffImageFormat(std::string_view bytes) {
    // The size is tested before the bytes are read, so an empty or short file is Unknown.
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return ImageFormat::Png;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
        static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::optional<SpritePixels> DecodeImage(std::string_view bytes, const ImageLimits& limits,
                                        std::string& error) {
    if (bytes.size() > limits.maxBytes) {
        error = "picture file of " + std::to_string(bytes.size()) + " bytes is over the limit";
        return std::nullopt;
    }
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, limits, error);
        case ImageFormat::Jpeg: {
            auto state = std::make_unique<JpegState>();
            if (!DecodeJpegInto(*state, bytes, limits, error)) return std::nullopt;
            // Moved explicitly, since a member is not moved on its own and a copy would duplicate
            // the whole pixel buffer.
            return std::move(state->out);
        }
        case ImageFormat::Unknown:
            break;
    }
    error = "not a PNG or JPEG picture";
    return std::nullopt;
}

}  // namespace mf
