#pragma once

// A picture's size read from its file's first bytes, before anything decodes it: a
// small file can claim an enormous picture, and decoding one takes gigabytes or
// worse. The game's pictures are PNG files, the largest 640 x 480.

#include <cstddef>
#include <string>

constexpr int kPictureSideLimit = 8192;
constexpr long long kPicturePixelLimit = 4096ll * 4096ll;

// The bytes a header check needs: the PNG signature and the IHDR chunk up to the height.
constexpr size_t kPictureHeaderBytes = 24;

// "" when `bytes` start a PNG file whose size is within the limits (then `width` and
// `height` are set); otherwise why not.
std::string CheckPictureHeader(const unsigned char* bytes, size_t size, int& width, int& height);
