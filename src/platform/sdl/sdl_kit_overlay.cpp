// What the shell draws over the game's picture with the SDL kit (platform/sdl/sdl_kit.h):
// filled boxes behind its cards and bars, the width of a text, and the clipboard. The
// game itself never calls these.

#include "platform/sdl/sdl_kit_state.h"

#include <algorithm>

int SdlKit::FillBox(int x, int y, int width, int height, unsigned color) {
    SdlKitState& s = *state;
    if (!s.ready || s.frame.empty()) {
        return -1;
    }
    const RasterBox box = FrameBoxAt(x, y, width, height);
    const uint32_t pixel = kBlackPixel | (color & 0xFFFFFFu);
    // A clear or a black still owed goes under the box, not over it.
    FrameTargetIn(s, box);
    for (int row = box.top; row < box.bottom; ++row) {
        const auto start = s.frame.begin() + static_cast<std::ptrdiff_t>(row) * kScreenWidth;
        std::fill(start + box.left, start + box.right, pixel);
    }
    return 0;
}

int SdlKit::TextWidth(const char* text, int font) const {
    const SdlKitState& s = *state;
    const int index = font - kFontHandleBase;
    if (text == nullptr || *text == '\0' || index < 0 || index >= static_cast<int>(s.fonts.size())) {
        return 0;
    }
    int width = 0;
    int height = 0;
    TTF_Font* body = s.fonts[static_cast<size_t>(index)].text.body;
    if (body == nullptr || TTF_SizeUTF8(body, text, &width, &height) != 0) {
        return 0;
    }
    return width + 2 * s.fonts[static_cast<size_t>(index)].text.edgeSize;
}

bool SdlKit::CopyText(const std::string& text) {
    return state->ready && SDL_SetClipboardText(text.c_str()) == 0;
}
