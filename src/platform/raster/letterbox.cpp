/*
 * Takes the largest whole scale, or a fractional fit when that is 0, and centres the picture.
 */
#include "platform/raster/letterbox.h"

#include "platform/kit.h"

#include <algorithm>

PictureFit FitPicture(int width, int height) {
    PictureFit fit{};
    if (width <= 0 || height <= 0) {
        return fit;
    }
    // 1920 x 1080 gives min(3, 2) = 2, a 1280 x 960 picture at (320, 60).
    fit.scale = std::min(width / kScreenWidth, height / kScreenHeight);
    if (fit.scale >= 1) {
        fit.width = kScreenWidth * fit.scale;
        fit.height = kScreenHeight * fit.scale;
    } else if (static_cast<long long>(width) * kScreenHeight <=
               static_cast<long long>(height) * kScreenWidth) {
        // Narrower than 4:3: the picture takes the full width.
        fit.width = width;
        // Multiplied in 64 bits, before dividing, to keep precision without overflow.
        fit.height = static_cast<int>(static_cast<long long>(width) * kScreenHeight / kScreenWidth);
    } else {
        fit.width = static_cast<int>(static_cast<long long>(height) * kScreenWidth / kScreenHeight);
        fit.height = height;
    }
    fit.x = (width - fit.width) / 2;
    fit.y = (height - fit.height) / 2;
    return fit;
}
