#pragma once
// Small media files for the tests of downloaded media: real PNG and JPEG pictures (written with
// libpng and libjpeg) and a file that opens like a video.
#include <string>

namespace mf::test {

// A PNG picture of width x height pixels in one colour.
std::string MakePng(int width, int height, unsigned char red = 200);
// A JPEG picture of width x height pixels.
std::string MakeJpeg(int width, int height);
// The head of an MP4 file (an "ftyp" box) with some bytes after it.
std::string MakeVideo();

}  // namespace mf::test
