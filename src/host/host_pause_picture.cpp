// The pause menu's picture (host/host_pause_picture.h).

#include "host/host_pause_picture.h"

#include "platform/kit.h"
#include "platform/raster/raster.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/menu_palette.h"
#include "shell/pause_menu_layout.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

constexpr int kLargeText = 22;
constexpr int kSmallText = 13;
constexpr int kFrame = 8;

// The game's own face: it asks for it by this name and the kit finds it or one like it.
constexpr const char* kGameFace = "メイリオ";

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
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            const uint32_t hash =
                (static_cast<uint32_t>(column) * 73856093u) ^ (static_cast<uint32_t>(row) * 19349663u);
            if (hash % 23 == 0) {
                uint32_t& p = pixels[static_cast<size_t>(row) * kScreenWidth + column];
                p = kOpaque | AddToColor(p, kMenuDust);
            }
        }
    }
}

// Lightens a box, as a band of rubbed chalk under the chosen line.
void LightenBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            uint32_t& p = pixels[static_cast<size_t>(row) * kScreenWidth + column];
            p = kOpaque | AddToColor(p, kMenuBand);
        }
    }
}

void OpenMenuFonts(PausePicture& pause, SdlKit& kit) {
    if (pause.fontsTried) {
        return;
    }
    pause.fontsTried = true;
    pause.large = kit.OpenTextFace(kGameFace, kLargeText);
    pause.small = pause.large >= 0 ? kit.OpenTextFace(kGameFace, kSmallText) : -1;
    if (pause.large < 0 || pause.small < 0) {
        std::fprintf(stderr, "porukaton: no font for the pause menu; it is drawn without text\n");
    }
}

// Draws the text with its top-left corner at (x, y), or its top-right corner
// there when `right`; returns its width.
int DrawText(std::vector<uint32_t>& pixels, const SdlKit& kit, int font, const std::string& text,
             uint32_t color, int x, int y, bool right = false) {
    if (text.empty() || font < 0) {
        return 0;
    }
    const RasterPicture picture = kit.DrawTextPicture(font, text, color);
    const RasterTarget target{pixels.data(), kScreenWidth, kScreenHeight};
    BlitRaster(target, picture, right ? x - picture.width : x, y, true);
    return picture.width;
}

}  // namespace

void DimPausePicture(PausePicture& pause, const std::vector<uint32_t>& frame) {
    // The last game picture at 40 %.
    pause.dimmed = frame;
    for (uint32_t& p : pause.dimmed) {
        const uint32_t r = ((p >> 16) & 0xFF) * 2 / 5;
        const uint32_t g = ((p >> 8) & 0xFF) * 2 / 5;
        const uint32_t b = (p & 0xFF) * 2 / 5;
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    pause.drawn = false;
}

void DrawPausePicture(PausePicture& pause, SdlKit& kit, const PauseMenu& pauseMenu,
                      const GameSettings& settings, const RunsPages& runs) {
    OpenMenuFonts(pause, kit);
    pause.picture = pause.dimmed;
    std::vector<uint32_t>& px = pause.picture;
    const MenuPicture menu = DescribeMenu(pauseMenu, settings, runs);
    const MenuPanel panel = PauseMenuPanel(static_cast<int>(menu.lines.size()));
    const int rowHeight = panel.rowHeight;
    const int height = panel.height;
    const int x = panel.x;
    const int y = panel.y;

    FillBox(px, x - kFrame, y - kFrame, panel.width + 2 * kFrame, height + 2 * kFrame,
            kOpaque | kMenuWoodDark);
    FillBox(px, x - kFrame + 2, y - kFrame + 2, panel.width + 2 * kFrame - 4, height + 2 * kFrame - 4,
            kOpaque | kMenuWoodLight);
    FillBox(px, x, y, panel.width, height, kOpaque | kMenuBoard);
    DustBox(px, x, y, panel.width, height);

    const int titleWidth = DrawText(px, kit, pause.large, menu.titleJapanese,
                                    MenuTextColor(MenuText::Title, false), x + 24, y + 14);
    DrawText(px, kit, pause.small, menu.titleEnglish, MenuTextColor(MenuText::TitleCaption, false),
             x + 24 + titleWidth + 12, y + 22);
    FillBox(px, x + 20, y + 50, panel.width - 40, 2, kOpaque | kMenuChalkLine);  // a chalk line

    int rowY = panel.firstRowY;
    for (const MenuLine& line : menu.lines) {
        const uint32_t label = MenuTextColor(MenuText::Label, line.selected);
        if (line.selected) {
            LightenBox(px, x + 12, rowY - 2, panel.width - 24, rowHeight - 4);
            DrawText(px, kit, pause.large, "▶", label, x + 18, rowY + 2);
        }
        const int labelWidth = DrawText(px, kit, pause.large, line.japanese, label, x + 46, rowY + 2);
        DrawText(px, kit, pause.small, line.english, MenuTextColor(MenuText::Caption, line.selected),
                 x + 46 + labelWidth + 10, rowY + 10);
        DrawText(px, kit, line.value.size() > 12 ? pause.small : pause.large, line.value,
                 MenuTextColor(MenuText::Value, line.selected), x + panel.width - 26,
                 rowY + (line.value.size() > 12 ? 10 : 2), true);
        rowY += rowHeight;
    }
    DrawText(px, kit, pause.small, menu.hint, MenuTextColor(MenuText::Hint, false), x + 24, y + height - 28);
    pause.drawn = true;
}

void ClearPausePicture(PausePicture& pause) {
    pause.dimmed.clear();
    pause.picture.clear();
    pause.drawn = false;
}

void ClosePausePicture(PausePicture& pause) {
    ClearPausePicture(pause);
    pause.large = -1;
    pause.small = -1;
    pause.fontsTried = false;
}
