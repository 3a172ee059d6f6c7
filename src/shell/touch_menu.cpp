#include "shell/touch_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "shell/pause_menu.h"

namespace {

constexpr int kMargin = 8;           // from the picture's edge to the panel
constexpr int kTitleHeight = 56;     // the page's title, with its page number
constexpr int kHintHeight = 40;      // the touch hints at the foot
constexpr int kLeastRowHeight = 42;  // never closer than the desktop's menu sets them

}  // namespace

TouchMenuMeasures MeasureTouchMenu(double cssPerPixel, int rows) {
    TouchMenuMeasures m;
    const double scale = cssPerPixel > 0.0 ? cssPerPixel : 1.0;
    m.panelX = kMargin;
    m.panelY = kMargin;
    m.panelWidth = kScreenWidth - 2 * kMargin;
    m.panelHeight = kScreenHeight - 2 * kMargin;
    m.firstRowY = m.panelY + kTitleHeight;
    const int room = m.panelHeight - kTitleHeight - kHintHeight;
    // The smallest whole height that is a finger's 44 CSS pixels, but no taller than the room.
    m.rowHeight = std::min(
        room, std::max(kLeastRowHeight, static_cast<int>(std::ceil(kFingerRowCssPixels / scale - 1e-9))));
    m.rowsPerPage = std::max(1, room / m.rowHeight);
    m.pages = std::max(1, (std::max(rows, 0) + m.rowsPerPage - 1) / m.rowsPerPage);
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

std::vector<int> MainRowsFor(const MenuPlace& place) {
    std::vector<int> rows;
    for (int row = 0; row < kMainRows; ++row) {
        const bool doesNothing =
            (place.web && row == kRowWindowSize) ||
            (place.touch && (row == kRowWindowSize || row == kRowFullscreen || row == kRowControls));
        if (doesNothing) {
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}
