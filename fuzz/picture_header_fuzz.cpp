// Any bytes given to the picture header check: it answers without a crash, and a
// picture it lets through is within the size the game takes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    const std::string reason = CheckPictureHeader(data, size, width, height);
    if (reason.empty() &&
        (width < 1 || height < 1 || width > kPictureSideLimit || height > kPictureSideLimit ||
         static_cast<long long>(width) * height > kPicturePixelLimit)) {
        std::abort();
    }
    return 0;
}
