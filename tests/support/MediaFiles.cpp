/*
 * Encodes pictures in memory with libpng and libjpeg and assembles a video header by hand, without
 * touching the disk. The returned strings hold binary data with zero bytes, so use their size,
 * never a C string.
 */
#include "tests/support/MediaFiles.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace mf::test {

std::string MakePng(int width, int height, unsigned char red) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = red;
        pixels[i + 1] = 80;
        // Blue follows the pixel index and wraps after 250, so pixel 251 is 0 again.
        pixels[i + 2] = static_cast<unsigned char>(i / 4 % 251);
        pixels[i + 3] = 255;
    }
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the second call writes. A row stride
    // of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::string MakeJpeg(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // Set before the compressor is created, since creation already reports errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself, which is why it is freed below. Pointer
    // and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 120);
    while (info.next_scanline < info.image_height) {
        unsigned char* rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

std::string MakeVideo() {
    // The explicit length keeps the zero bytes. The literal is split because "\x18f" would read
    // the f as another hex digit.
    std::string v(
        "\0\0\0\x18"
        "ftypmp42\0\0\0\0mp42isom",
        24);
    v += std::string(1000, '\x11');
    return v;
}

}  // namespace mf::test
