#include "shell/touch_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/kit.h"

namespace {

constexpr int kMargin = 8;             // from the picture's edge to the panel
constexpr int kLeastTitleHeight = 56;  // the desktop's title, with its chalk line
constexpr int kLeastHintHeight = 40;   // the touch hints at the foot
constexpr int kLeastRowHeight = 42;    // never closer than the desktop's menu sets them
constexpr int kLeastButtonWidth = 48;
constexpr int kValueWidth = 160;    // between a value's − and +
constexpr double kLargeCss = 15.0;  // a row's name, CSS pixels
constexpr double kSmallCss = 11.0;  // its caption and the hints
constexpr int kLargeText = 22;      // the desktop menu's sizes, the least
constexpr int kSmallText = 13;
constexpr int kLargestLarge = 36;
constexpr int kLargestSmall = 26;

// The smallest whole number of picture pixels that shows `css` CSS pixels.
int PicturePixels(double css, double scale) {
    return static_cast<int>(std::ceil(css / scale - 1e-9));
}

}  // namespace

TouchMenuMeasures MeasureTouchMenu(double cssPerPixel, int rows) {
    TouchMenuMeasures m;
    const double scale = cssPerPixel > 0.0 ? cssPerPixel : 1.0;
    rows = std::max(rows, 0);
    m.largeText = std::clamp(PicturePixels(kLargeCss, scale), kLargeText, kLargestLarge);
    m.smallText = std::clamp(PicturePixels(kSmallCss, scale), kSmallText, kLargestSmall);
    m.panelX = kMargin;
    m.panelY = kMargin;
    m.panelWidth = kScreenWidth - 2 * kMargin;
    m.panelHeight = kScreenHeight - 2 * kMargin;
    m.titleHeight = std::max(kLeastTitleHeight, m.largeText + m.smallText + 18);
    const int hintHeight = std::max(kLeastHintHeight, m.smallText + 18);
    m.firstRowY = m.panelY + m.titleHeight;
    m.hintY = m.panelY + m.panelHeight - hintHeight;
    const int room = m.hintY - m.firstRowY;
    // The smallest whole height that is a finger's 44 CSS pixels, but no taller than the room.
    m.rowHeight = std::min(room, std::max(kLeastRowHeight, PicturePixels(kFingerRowCssPixels, scale)));
    m.rowsPerPage = std::max(1, room / m.rowHeight);
    if (rows > m.rowsPerPage) {
        // The page buttons take a row's room above the hints (on a picture too small for a
        // finger's two rows, each takes half).
        m.rowHeight = std::min(m.rowHeight, room / 2);
        m.rowsPerPage = std::max(1, (room - m.rowHeight) / m.rowHeight);
        m.pagerY = m.hintY - m.rowHeight;
    }
    m.pages = std::max(1, (rows + m.rowsPerPage - 1) / m.rowsPerPage);
    if (m.pages == 1) {
        m.pagerY = -1;
    }
    m.buttonWidth = std::max(kLeastButtonWidth, PicturePixels(kFingerRowCssPixels, scale));
    m.plusX = m.panelX + m.panelWidth - 12 - m.buttonWidth;
    m.minusX = m.plusX - kValueWidth - m.buttonWidth;
    return m;
}

int TouchMenuPageOf(const TouchMenuMeasures& measures, int row) {
    return measures.rowsPerPage > 0 && row >= 0 ? row / measures.rowsPerPage : 0;
}

int TouchMenuRowAt(const TouchMenuMeasures& measures, int rows, int page, float x, float y) {
    if (x < measures.panelX || x >= measures.panelX + measures.panelWidth || y < measures.firstRowY) {
        return -1;
    }
    const int onPage = static_cast<int>(std::floor((y - measures.firstRowY) / measures.rowHeight));
    if (onPage >= measures.rowsPerPage) {
        return -1;
    }
    const int row = page * measures.rowsPerPage + onPage;
    return row < rows ? row : -1;
}

bool DrawnAsTouchMenu(const PauseMenu& menu) {
    return menu.open && menu.place.touch && (menu.page == MenuPage::Main || menu.page == MenuPage::AskQuit);
}

TouchValue TouchValueOf(int mainRow) {
    switch (mainRow) {
    case kRowMusic:
    case kRowEffects:
    case kRowWindowSize:
    case kRowSpeed:
    case kRowGhost: return TouchValue::Steps;
    case kRowFullscreen:
    case kRowToggledFire:
    case kRowHighContrast: return TouchValue::Switch;
    default: return TouchValue::None;
    }
}

TouchMenuView ViewTouchMenu(const PauseMenu& menu, const GameSettings& settings, double cssPerPixel) {
    TouchMenuView view;
    view.picture = DescribePauseMenu(menu, settings);
    const int lines = static_cast<int>(view.picture.lines.size());
    view.measures = MeasureTouchMenu(cssPerPixel, lines);
    for (int line = 0; line < lines; ++line) {
        if (view.picture.lines[static_cast<size_t>(line)].selected) {
            view.cursorLine = line;
        }
    }
    view.page = view.cursorLine >= 0 ? TouchMenuPageOf(view.measures, view.cursorLine) : 0;
    return view;
}

MenuResult TapTouchMenu(PauseMenu& menu, GameSettings& settings, double cssPerPixel, float x, float y,
                        int largestScale) {
    if (!DrawnAsTouchMenu(menu)) {
        return MenuResult{};
    }
    const TouchMenuView view = ViewTouchMenu(menu, settings, cssPerPixel);
    const TouchMenuMeasures& m = view.measures;
    const int lines = static_cast<int>(view.picture.lines.size());
    const bool main = menu.page == MenuPage::Main;
    const auto cursorOf = [&](int line) { return main ? MainRowOfLine(menu.place, line) : line; };
    const bool inPanel = x >= m.panelX && x < m.panelX + m.panelWidth;
    if (m.pagerY >= 0 && inPanel && y >= m.pagerY && y < m.pagerY + m.rowHeight) {
        // The page before (the left half) or after (the right half), round; its first row chosen.
        const int by = x < m.panelX + m.panelWidth / 2.0f ? -1 : 1;
        const int page = (view.page + by + m.pages) % m.pages;
        menu.cursor = cursorOf(page * m.rowsPerPage);
        return MenuResult{};
    }
    const int line = TouchMenuRowAt(m, lines, view.page, x, y);
    if (line < 0) {
        return MenuResult{};
    }
    menu.cursor = cursorOf(line);
    const TouchValue value = main ? TouchValueOf(menu.cursor) : TouchValue::None;
    if (value != TouchValue::Steps) {
        return StepPauseMenu(menu, settings, MenuInput::Confirm, largestScale);
    }
    if (x >= m.minusX && x < m.minusX + m.buttonWidth) {
        return StepPauseMenu(menu, settings, MenuInput::Left, largestScale);
    }
    if (x >= m.plusX && x < m.plusX + m.buttonWidth) {
        return StepPauseMenu(menu, settings, MenuInput::Right, largestScale);
    }
    return MenuResult{};  // the row's name or its value: it is chosen, nothing changes
}
