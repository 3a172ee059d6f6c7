// The pause menu's measures (shell/pause_menu_layout.h).

#include "shell/pause_menu_layout.h"

#include "platform/kit.h"
#include "shell/pause_menu.h"

#include <cmath>

namespace {

constexpr int kPanelWidth = 500;
constexpr int kTitleHeight = 64;  // the title and the chalk line under it
constexpr int kHintHeight = 36;   // the line of hints at the bottom
// Pages of more rows than these set them closer together, to fit the screen.
constexpr int kRowsAtFullHeight = 8;
constexpr int kRowsAtMiddleHeight = 10;
constexpr int kRowsAtSmallHeight = 12;
constexpr int kRowsAtSmallerHeight = 14;
constexpr int kRowsAtSmallestHeight = 16;
constexpr int kRowsAtTablesHeight = 18;  // the board's page with a table: up to 20

}  // namespace

MenuPanel PauseMenuPanel(int rows) {
    MenuPanel panel;
    panel.rowHeight = rows > kRowsAtTablesHeight     ? 19
                      : rows > kRowsAtSmallestHeight ? 20
                      : rows > kRowsAtSmallerHeight  ? 25
                      : rows > kRowsAtSmallHeight    ? 27
                      : rows > kRowsAtMiddleHeight   ? 30
                      : rows > kRowsAtFullHeight     ? 33
                                                     : 42;
    panel.width = kPanelWidth;
    panel.height = kTitleHeight + rows * panel.rowHeight + kHintHeight;
    panel.x = (kScreenWidth - panel.width) / 2;
    panel.y = (kScreenHeight - panel.height) / 2;
    panel.firstRowY = panel.y + kTitleHeight - 2;
    return panel;
}

int MenuRowAt(const MenuPanel& panel, int rows, float x, float y) {
    if (x < panel.x || x >= panel.x + panel.width || y < panel.firstRowY) {
        return -1;
    }
    const int row = static_cast<int>(std::floor((y - panel.firstRowY) / panel.rowHeight));
    return row < rows ? row : -1;
}
