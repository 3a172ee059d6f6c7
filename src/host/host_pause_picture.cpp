// The pause menu's picture (host/host_pause_picture.h).

#include "host/host_pause_picture.h"

#include "host/host_board.h"
#include "platform/kit.h"
#include "platform/raster/raster.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/menu_palette.h"
#include "shell/pause_menu_layout.h"
#include "shell/touch_menu.h"

#include <algorithm>
#include <cstdio>

namespace {

// Full alpha in the top byte of a 0xAARRGGBB pixel. It is ORed into colours written straight to
// the picture, so that no pixel is left with a partial alpha.
constexpr uint32_t kOpaque = 0xFF000000u;

// Text sizes of the desktop menu. The touch menu takes its sizes from its measures and comes back
// to the small one only for a hint that would not fit.
constexpr int kLargeText = 22;
constexpr int kSmallText = 13;
// The wood lies outside the board's own box, so a panel takes up this much more on each side than
// its measures say.
constexpr int kFrame = 8;

// The game's own face: it asks for it by this name and the kit finds it or one like it.
constexpr const char* kGameFace = "メイリオ";

// Cuts the box at the screen's edges, which the frame around a board may overhang: with x = -3 and
// width = 10, columns 0 to 6 are filled.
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
    // Unlike FillBox nothing is cut here, so the box must lie wholly on the screen or the index
    // runs out of its row or the buffer.
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // The speckle depends on the pixel's place alone, so the dust stays still when the
            // menu is redrawn. Unsigned products may wrap without harm. About one pixel in 23 is
            // dusted: (0, 0) hashes to 0 and is, (1, 0) leaves a remainder of 11 and is not.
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
    // Adds to what is already there, so a second call on the same box brightens it further, and a
    // band must be drawn before its text or the text is lightened too. The box is not cut at the
    // screen's edges.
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
    // Set before the fonts are opened, so a failure is reported once and not tried again at each
    // redraw. ClosePausePicture clears it for the next start of the kit.
    pause.fontsTried = true;
    pause.large = kit.OpenTextFace(kGameFace, kLargeText);
    // A negative face means none was opened; the small one is not even asked for when the large
    // one failed.
    pause.small = pause.large >= 0 ? kit.OpenTextFace(kGameFace, kSmallText) : -1;
    if (pause.large < 0 || pause.small < 0) {
        std::fprintf(stderr, "porukaton: no font for the pause menu; it is drawn without text\n");
    }
}

// Draws the text with its top-left corner at (x, y), or its top-right corner
// there when `right`; returns its width.
int DrawText(std::vector<uint32_t>& pixels, const SdlKit& kit, int font, const std::string& text,
             uint32_t color, int x, int y, bool right = false) {
    // Without a face or a text the width is 0, so callers that place the next text after this one
    // still get a usable position.
    if (text.empty() || font < 0) {
        return 0;
    }
    const RasterPicture picture = kit.DrawTextPicture(font, text, color);
    const RasterTarget target{pixels.data(), kScreenWidth, kScreenHeight};
    BlitRaster(target, picture, right ? x - picture.width : x, y, true);
    return picture.width;
}

// Touch text sizes follow the page's scale, so faces are opened as sizes come up and kept by size.
// A failed face is kept as well, which spares asking the kit again at each redraw.
int TouchFace(PausePicture& pause, SdlKit& kit, int size) {
    const auto found = pause.touchFaces.find(size);
    if (found != pause.touchFaces.end()) {
        return found->second;
    }
    const int face = kit.OpenTextFace(kGameFace, size);
    pause.touchFaces[size] = face;
    return face;
}

enum class Align { Left, Centre, Right };

// Draws the text with its top at y, beginning, centred on or ending at x; returns its width.
int DrawTextAt(std::vector<uint32_t>& pixels, const SdlKit& kit, int font, const std::string& text,
               uint32_t color, int x, int y, Align align) {
    if (text.empty() || font < 0) {
        return 0;
    }
    const RasterPicture picture = kit.DrawTextPicture(font, text, color);
    const RasterTarget target{pixels.data(), kScreenWidth, kScreenHeight};
    // For centred text the half is rounded down: a picture 41 wide at x = 100 begins at 80.
    const int left = align == Align::Left     ? x
                     : align == Align::Centre ? x - picture.width / 2
                                              : x - picture.width;
    BlitRaster(target, picture, left, y, true);
    return picture.width;
}

// The board in its wooden frame.
void DrawBoard(std::vector<uint32_t>& px, int x, int y, int width, int height) {
    // Painted from the outside in, each box covering the middle of the last. For a board at x =
    // 100 and 200 wide, the dark wood spans 92 to 308, the light wood 94 to 306 and the board 100
    // to 300. The dust comes last, or the board's fill would hide it.
    FillBox(px, x - kFrame, y - kFrame, width + 2 * kFrame, height + 2 * kFrame, kOpaque | kMenuWoodDark);
    FillBox(px, x - kFrame + 2, y - kFrame + 2, width + 2 * kFrame - 4, height + 2 * kFrame - 4,
            kOpaque | kMenuWoodLight);
    FillBox(px, x, y, width, height, kOpaque | kMenuBoard);
    DustBox(px, x, y, width, height);
}

// A button drawn on the board: a chalk outline a finger wide, its sign in the middle.
void DrawButton(std::vector<uint32_t>& px, const SdlKit& kit, int font, const std::string& sign, bool chosen,
                int x, int y, int width, int height, int textSize) {
    const uint32_t chalk = kOpaque | kMenuChalkLine;
    // The outline is set 4 pixels inside the given box, so buttons side by side stay apart. In a
    // box 60 wide the upright lines cover columns 4 to 5 and 54 to 55.
    FillBox(px, x + 4, y + 4, width - 8, 2, chalk);
    FillBox(px, x + 4, y + height - 6, width - 8, 2, chalk);
    FillBox(px, x + 4, y + 4, 2, height - 8, chalk);
    FillBox(px, x + width - 6, y + 4, 2, height - 8, chalk);
    DrawTextAt(px, kit, font, sign, MenuTextColor(MenuText::Value, chosen), x + width / 2,
               y + (height - textSize) / 2 - 2, Align::Centre);
}

// The first page or the question before quitting, as the touch menu: a page of rows a
// finger tall, the page buttons under them when there are more pages, and touch hints.
void DrawTouchMenu(PausePicture& pause, SdlKit& kit, const PauseMenu& pauseMenu, const GameSettings& settings,
                   double cssPerPixel) {
    std::vector<uint32_t>& px = pause.picture;
    // PublishMenu reads the same view for the positions it gives the page, so rows and buttons
    // must be placed from these measures and not from numbers of their own.
    const TouchMenuView view = ViewTouchMenu(pauseMenu, settings, cssPerPixel);
    const TouchMenuMeasures& m = view.measures;
    const MenuPicture& menu = view.picture;
    const int large = TouchFace(pause, kit, m.largeText);
    const int small = TouchFace(pause, kit, m.smallText);
    const int x = m.panelX;
    const int y = m.panelY;
    const int width = m.panelWidth;
    DrawBoard(px, x, y, width, m.panelHeight);

    // The title, its English under it, and the page's number.
    DrawTextAt(px, kit, large, menu.titleJapanese, MenuTextColor(MenuText::Title, false), x + 20, y + 6,
               Align::Left);
    DrawTextAt(px, kit, small, menu.titleEnglish, MenuTextColor(MenuText::TitleCaption, false), x + 20,
               y + 10 + m.largeText, Align::Left);
    if (m.pages > 1) {
        // The view counts pages from 0, the player from 1: the first of three shows as 1/3.
        DrawTextAt(px, kit, large, std::to_string(view.page + 1) + "/" + std::to_string(m.pages),
                   MenuTextColor(MenuText::TitleCaption, false), x + width - 20, y + 6, Align::Right);
    }
    FillBox(px, x + 16, m.firstRowY - 5, width - 32, 2, kOpaque | kMenuChalkLine);

    const bool main = pauseMenu.page == MenuPage::Main;
    const int lines = static_cast<int>(menu.lines.size());
    const int first = view.page * m.rowsPerPage;
    for (int line = first; line < std::min(lines, first + m.rowsPerPage); ++line) {
        const MenuLine& row = menu.lines[static_cast<size_t>(line)];
        const int top = m.firstRowY + (line - first) * m.rowHeight;
        // Only the main page has values that go in steps. Which setting a line stands for depends
        // on the menu's place, so the line number alone does not tell.
        const TouchValue kind = main ? TouchValueOf(MainRowOfLine(pauseMenu.place, line)) : TouchValue::None;
        if (row.selected) {
            LightenBox(px, x + 8, top + 2, width - 16, m.rowHeight - 4);
        }
        // The rule takes the row's last pixel line, just below the band, which ends 2 pixels short
        // of the row.
        FillBox(px, x + 20, top + m.rowHeight - 1, width - 40, 1,
                kOpaque | AddToColor(kMenuBoard, kMenuBand));
        // The name, and its English under it where the row is tall enough, else beside it.
        const uint32_t label = MenuTextColor(MenuText::Label, row.selected);
        const uint32_t caption = MenuTextColor(MenuText::Caption, row.selected);
        // With texts of 28 and 16 two lines need a row of 58. In a row of 60 the name starts 5
        // below the top and the English 37 below it.
        const bool twoLines = m.rowHeight >= m.largeText + m.smallText + 14;
        if (twoLines) {
            const int textTop = top + (m.rowHeight - m.largeText - m.smallText - 6) / 2;
            DrawTextAt(px, kit, large, row.japanese, label, x + 24, textTop, Align::Left);
            DrawTextAt(px, kit, small, row.english, caption, x + 24, textTop + m.largeText + 4, Align::Left);
        } else {
            const int textTop = top + (m.rowHeight - m.largeText) / 2 - 2;
            const int labelWidth =
                DrawTextAt(px, kit, large, row.japanese, label, x + 24, textTop, Align::Left);
            // The English starts 10 pixels after the name and is lowered by the difference in
            // size, so that the two texts end at about the same height.
            DrawTextAt(px, kit, small, row.english, caption, x + 34 + labelWidth,
                       textTop + m.largeText - m.smallText, Align::Left);
        }
        // A row without a value gets no - and + either, as those are drawn further down.
        if (row.value.empty()) {
            continue;
        }
        // The value: between its - and + when it goes in steps, else at the row's end. A
        // value of two languages on two lines.
        const uint32_t valueColor = MenuTextColor(MenuText::Value, row.selected);
        const bool steps = kind == TouchValue::Steps;
        // The middle of the gap between the buttons: with - at 300, 50 wide, and + at 450, the
        // value is centred on 400.
        const int valueX = steps ? (m.minusX + m.buttonWidth + m.plusX) / 2 : x + width - 24;
        const Align align = steps ? Align::Centre : Align::Right;
        const size_t split = row.value.find(" / ");
        if (split == std::string::npos) {
            DrawTextAt(px, kit, large, row.value, valueColor, valueX,
                       top + (m.rowHeight - m.largeText) / 2 - 2, align);
        } else {
            const int textTop = top + (m.rowHeight - 2 * m.smallText - 4) / 2;
            DrawTextAt(px, kit, small, row.value.substr(0, split), valueColor, valueX, textTop, align);
            // Skips the three characters of the separator. Only the first one splits the value; a
            // later one would stay in the second line.
            DrawTextAt(px, kit, small, row.value.substr(split + 3), valueColor, valueX,
                       textTop + m.smallText + 4, align);
        }
        if (steps) {
            DrawButton(px, kit, large, "-", row.selected, m.minusX, top, m.buttonWidth, m.rowHeight,
                       m.largeText);
            DrawButton(px, kit, large, "+", row.selected, m.plusX, top, m.buttonWidth, m.rowHeight,
                       m.largeText);
        }
    }
    // A negative pagerY means there are no page buttons.
    if (m.pagerY >= 0) {
        // The page buttons: the page before on the left half, the page after on the right.
        const int half = width / 2;
        // For a panel 400 wide the buttons span 8 to 196 and 204 to 392 from its left edge.
        DrawButton(px, kit, large, "◀ 前へ", false, x + 8, m.pagerY, half - 12, m.rowHeight, m.largeText);
        DrawButton(px, kit, large, "次へ ▶", false, x + half + 4, m.pagerY, half - 12, m.rowHeight,
                   m.largeText);
    }
    // The hints in the caption's size, or the desktop menu's where they would not fit.
    const uint32_t hintColor = MenuTextColor(MenuText::Hint, false);
    // The hint is rendered once just to measure it. A missing face counts as fitting, which also
    // keeps a negative face away from the kit.
    const bool fits = small < 0 || kit.DrawTextPicture(small, menu.hint, hintColor).width <= width - 40;
    // Centred between hintY and the panel's bottom by the size of the face really used. The
    // fallback face exists because DrawPausePicture opens the desktop fonts for the touch menu
    // too.
    DrawTextAt(px, kit, fits ? small : pause.small, menu.hint, hintColor, x + 20,
               m.hintY + (m.panelY + m.panelHeight - m.hintY - (fits ? m.smallText : kSmallText)) / 2 - 2,
               Align::Left);
}

}  // namespace

void DimPausePicture(PausePicture& pause, const std::vector<uint32_t>& frame) {
    // The last game picture at 40 %.
    pause.dimmed = frame;
    for (uint32_t& p : pause.dimmed) {
        // Multiplied before dividing, to keep whole-number precision: 255 becomes 102 and 200
        // becomes 80.
        const uint32_t r = ((p >> 16) & 0xFF) * 2 / 5;
        const uint32_t g = ((p >> 8) & 0xFF) * 2 / 5;
        const uint32_t b = (p & 0xFF) * 2 / 5;
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    // Makes the next ShowPauseMenu draw the menu over the new background.
    pause.drawn = false;
}

void DrawPausePicture(PausePicture& pause, SdlKit& kit, const PauseMenu& pauseMenu,
                      const GameSettings& settings, const RunsPages& runs, const HostBoard* board,
                      double cssPerPixel) {
    OpenMenuFonts(pause, kit);
    // Each drawing starts from the clean dimmed picture; over the last one, bands and text would
    // pile up.
    pause.picture = pause.dimmed;
    // ShowPauseMenu compares this with the page's current scale and redraws the touch menu when
    // they differ.
    pause.drawnScale = cssPerPixel;
    if (DrawnAsTouchMenu(pauseMenu)) {
        DrawTouchMenu(pause, kit, pauseMenu, settings, cssPerPixel);
        pause.drawn = true;
        return;
    }
    std::vector<uint32_t>& px = pause.picture;
    // Without a board its page is described like the other pages, so the board is read only where
    // it is known to exist.
    const bool onBoard = pauseMenu.page == MenuPage::Board && board != nullptr;
    const MenuPicture menu =
        onBoard ? DescribeHostBoardPage(*board) : DescribeMenu(pauseMenu, settings, runs);
    const MenuPanel panel = PauseMenuPanel(static_cast<int>(menu.lines.size()));
    const int rowHeight = panel.rowHeight;
    const int height = panel.height;
    const int x = panel.x;
    const int y = panel.y;

    DrawBoard(px, x, y, panel.width, height);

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
        // size() counts bytes, not characters: in UTF-8 four kana make 12 and stay large, five
        // make 15 and go small. The small text is set 8 pixels lower to sit in line with the name.
        DrawText(px, kit, line.value.size() > 12 ? pause.small : pause.large, line.value,
                 MenuTextColor(MenuText::Value, line.selected), x + panel.width - 26,
                 rowY + (line.value.size() > 12 ? 10 : 2), true);
        rowY += rowHeight;
    }
    if (onBoard && board->page.keyboard.open) {
        // The on-screen keyboard, key by key where a touch finds them (NameKeyBox).
        const NameKeyboard& keyboard = board->page.keyboard;
        const auto& keys = NameKeyboardKeys();
        for (size_t row = 0; row < keys.size(); ++row) {
            for (size_t column = 0; column < keys[row].size(); ++column) {
                const bool chosen =
                    static_cast<int>(row) == keyboard.row && static_cast<int>(column) == keyboard.column;
                const KeyBox box = NameKeyBox(panel, static_cast<int>(row), static_cast<int>(column));
                if (chosen) {
                    // Lightened twice, so the chosen key stands out more than a chosen row.
                    LightenBox(px, box.x, box.y, box.width, box.height);
                    LightenBox(px, box.x, box.y, box.width, box.height);
                }
                // Rows of more than three keys use the large face, rows with fewer keys the small
                // one.
                DrawText(px, kit, keys[row].size() > 3 ? pause.large : pause.small, keys[row][column],
                         MenuTextColor(MenuText::Value, chosen), box.x + 4, box.y + 4);
            }
        }
    }
    DrawText(px, kit, pause.small, menu.hint, MenuTextColor(MenuText::Hint, false), x + 24, y + height - 28);
    pause.drawn = true;
}

// An empty dimmed picture keeps ShowPauseMenu from showing anything. The fonts stay open for the
// next time the menu opens.
void ClearPausePicture(PausePicture& pause) {
    pause.dimmed.clear();
    pause.picture.clear();
    pause.drawn = false;
}

// For the kit's end: the faces are forgotten as well, so that after a new start they are asked for
// again and no old number is used.
void ClosePausePicture(PausePicture& pause) {
    ClearPausePicture(pause);
    pause.large = -1;
    pause.small = -1;
    pause.fontsTried = false;
    pause.touchFaces.clear();
}
