/*
 * Reads a PNG's width and height from fixed offsets in its first 24 bytes and stops at the first
 * check that fails. The two outputs are written only on success.
 */
#include "platform/system/picture_header.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t BigEndian(const unsigned char* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

}  // namespace

std::string CheckPictureHeader(const unsigned char* bytes, size_t size, int& width, int& height) {
    if (size < kPictureHeaderBytes || std::memcmp(bytes, kPngSignature, sizeof kPngSignature) != 0) {
        return "not a PNG picture";
    }
    // The chunk's length lies at byte 8, its name at 12, the width at 16 and the height at 20; an
    // IHDR chunk holds 13 bytes.
    if (BigEndian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return "a damaged PNG picture (no header chunk)";
    }
    const uint32_t across = BigEndian(bytes + 16);
    const uint32_t down = BigEndian(bytes + 20);
    if (across == 0 || down == 0) {
        return "a damaged PNG picture (no pixels)";
    }
    // The sides are compared unsigned, so a huge one cannot turn negative, and the product is
    // taken in 64 bits: 8192 x 2048 just passes, 8192 x 2049 does not.
    if (across > static_cast<uint32_t>(kPictureSideLimit) ||
        down > static_cast<uint32_t>(kPictureSideLimit) ||
        static_cast<long long>(across) * down > kPicturePixelLimit) {
        return "a picture of " + std::to_string(across) + " x " + std::to_string(down) +
               " pixels, larger than the game takes";
    }
    width = static_cast<int>(across);
    height = static_cast<int>(down);
    return "";
}
