// The pause menu's picture (platform/sdl/sdl_pause_picture.h).

#include "platform/sdl/sdl_pause_picture.h"

#include "platform/kit.h"
#include "shell/pause_menu_layout.h"

#include <algorithm>
#include <cstdio>

namespace {

// The board's colours: its green, its wooden frame, chalk.
constexpr uint32_t kBoardGreen = 0xFF2C4A3Eu;
constexpr uint32_t kWoodLight = 0xFFA06C40u;
constexpr uint32_t kWoodDark = 0xFF8A5A33u;
// Text colours for RenderText, with the top byte left at zero; the fill colours go straight into
// the picture and bring their own 0xFF.
constexpr uint32_t kChalkWhite = 0xF0F0E4u;
constexpr uint32_t kChalkYellow = 0xFAE68Cu;
constexpr uint32_t kChalkFaint = 0xB4C8BCu;

constexpr int kLargeText = 22;
constexpr int kSmallText = 13;
constexpr int kFrame = 8;

// The game's own face: it asks for it by this name and the kit finds it or one like it.
constexpr const char* kGameFace = "メイリオ";

// Limits rows and columns to the screen: a box at x = -8 with width 20 fills columns 0 to 11.
void FillBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height, uint32_t color) {
    const int left = std::max(0, x);
    const int right = std::min(kScreenWidth, x + width);
    for (int row = std::max(0, y); row < std::min(kScreenHeight, y + height); ++row) {
        std::fill(pixels.begin() + row * kScreenWidth + left, pixels.begin() + row * kScreenWidth + right,
                  color);
    }
}

// The board's chalk dust: a faint fixed speckle over its green.
void DustBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height) {
    // There is no clipping here or in LightenBox; the box must lie wholly inside the picture.
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // Made from the coordinates with no random source, so a redraw puts the specks back in
            // the same places.
            const uint32_t hash =
                (static_cast<uint32_t>(column) * 73856093u) ^ (static_cast<uint32_t>(row) * 19349663u);
            if (hash % 23 == 0) {
                // One addition for three channels, safe from carries on the flat board green:
                // 2C4A3E becomes 345447.
                pixels[static_cast<size_t>(row) * kScreenWidth + column] += 0x00080A09u;
            }
        }
    }
}

// Lightens a box, as a band of rubbed chalk under the chosen line.
void LightenBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            uint32_t& p = pixels[static_cast<size_t>(row) * kScreenWidth + column];
            // The cap at 255 keeps a bright channel from spilling into the next one when they are
            // joined below.
            const uint32_t r = std::min(255u, ((p >> 16) & 0xFF) + 18);
            const uint32_t g = std::min(255u, ((p >> 8) & 0xFF) + 22);
            const uint32_t b = std::min(255u, (p & 0xFF) + 18);
            p = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

// Tries the fonts once, success or not; ClosePausePicture clears the flag so that they can be
// opened again.
void OpenMenuFonts(PausePicture& pause) {
    if (pause.fontsTried) {
        return;
    }
    pause.fontsTried = true;
    const FontFile file = FindFontFile(kGameFace);
    const int antialiased = 2;
    // If the large font fails the small one isn't tried. Text in a font that didn't open is
    // skipped by DrawText.
    if (!OpenTextFont(pause.large, file, kLargeText, antialiased, 0) ||
        !OpenTextFont(pause.small, file, kSmallText, antialiased, 0)) {
        std::fprintf(stderr, "porukaton: no font for the pause menu; it is drawn without text\n");
    }
}

// Draws the text with its top-left corner at (x, y), or its top-right corner
// there when `right`; returns its width.
int DrawText(std::vector<uint32_t>& pixels, const TextFont& font, const std::string& text, uint32_t color,
             int x, int y, bool right = false) {
    // Returns no width, so text placed after this one moves up to its start.
    if (text.empty() || font.body == nullptr) {
        return 0;
    }
    const RasterPicture picture = RenderText(font, text.c_str(), color, 0);
    const RasterTarget target{pixels.data(), kScreenWidth, kScreenHeight};
    // Right-aligned text needs its width before it can be placed, which is why it is rendered
    // first.
    BlitRaster(target, picture, right ? x - picture.width : x, y, true);
    return picture.width;
}

}  // namespace

// Call it with the game's frame before DrawPausePicture, which paints over the copy made here. The
// frame itself isn't changed.
void DimPausePicture(PausePicture& pause, const std::vector<uint32_t>& frame) {
    // The last game picture at 40 %.
    pause.dimmed = frame;
    for (uint32_t& p : pause.dimmed) {
        // Two fifths of each channel, rounded down: 255 becomes 102 and 128 becomes 51.
        const uint32_t r = ((p >> 16) & 0xFF) * 2 / 5;
        const uint32_t g = ((p >> 8) & 0xFF) * 2 / 5;
        const uint32_t b = (p & 0xFF) * 2 / 5;
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    // A picture drawn earlier has the old background, so it must be made again.
    pause.drawn = false;
}

// Builds the whole picture anew from the dimmed copy, so it can be called after a menu change
// without dimming again. The caller can read `drawn` to see whether that is needed.
void DrawPausePicture(PausePicture& pause, const PauseMenu& pauseMenu, const GameSettings& settings) {
    OpenMenuFonts(pause);
    pause.picture = pause.dimmed;
    std::vector<uint32_t>& px = pause.picture;
    const MenuPicture menu = DescribePauseMenu(pauseMenu, settings);
    // The panel's place and row height come from the shared layout, given the number of lines; the
    // offsets below are counted from it.
    const MenuPanel panel = PauseMenuPanel(static_cast<int>(menu.lines.size()));
    const int rowHeight = panel.rowHeight;
    const int height = panel.height;
    const int x = panel.x;
    const int y = panel.y;

    FillBox(px, x - kFrame, y - kFrame, panel.width + 2 * kFrame, height + 2 * kFrame, kWoodDark);
    // Two pixels further in on each side, which leaves the dark wood showing as a thin outer edge.
    FillBox(px, x - kFrame + 2, y - kFrame + 2, panel.width + 2 * kFrame - 4, height + 2 * kFrame - 4,
            kWoodLight);
    FillBox(px, x, y, panel.width, height, kBoardGreen);
    // After the green and before the text, because the dust is added without a cap.
    DustBox(px, x, y, panel.width, height);

    const int titleWidth = DrawText(px, pause.large, menu.titleJapanese, kChalkWhite, x + 24, y + 14);
    DrawText(px, pause.small, menu.titleEnglish, kChalkFaint, x + 24 + titleWidth + 12, y + 22);
    FillBox(px, x + 20, y + 50, panel.width - 40, 2, 0xFFB4C0B8u);  // a chalk line

    int rowY = panel.firstRowY;
    for (const MenuLine& line : menu.lines) {
        const uint32_t color = line.selected ? kChalkYellow : kChalkWhite;
        if (line.selected) {
            // Lightens what is already there, so it has to come before the row's arrow and text.
            LightenBox(px, x + 12, rowY - 2, panel.width - 24, rowHeight - 4);
            DrawText(px, pause.large, "▶", color, x + 18, rowY + 2);
        }
        const int labelWidth = DrawText(px, pause.large, line.japanese, color, x + 46, rowY + 2);
        DrawText(px, pause.small, line.english, line.selected ? kChalkYellow : kChalkFaint,
                 x + 46 + labelWidth + 10, rowY + 10);
        // The length is in bytes, so Japanese text passes the limit with fewer characters than
        // Latin text. Both the font and the y offset follow the same test.
        DrawText(px, line.value.size() > 12 ? pause.small : pause.large, line.value, color,
                 x + panel.width - 26, rowY + (line.value.size() > 12 ? 10 : 2), true);
        rowY += rowHeight;
    }
    DrawText(px, pause.small, menu.hint, kChalkFaint, x + 24, y + height - 28);
    pause.drawn = true;
}

// Drops the pixels but keeps the fonts open, so the next pause needn't load them again.
void ClearPausePicture(PausePicture& pause) {
    pause.dimmed.clear();
    pause.picture.clear();
    pause.drawn = false;
}

void ClosePausePicture(PausePicture& pause) {
    ClearPausePicture(pause);
    CloseTextFont(pause.large);
    CloseTextFont(pause.small);
    // With the fonts closed, the next draw has to open them afresh, and this flag would prevent
    // it.
    pause.fontsTried = false;
}
