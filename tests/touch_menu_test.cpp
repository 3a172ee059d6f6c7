// The touch menu's measures (rows a finger can hit at the page's scale, only the rows
// that do something there) and the theatre bar's layout (no piece ever over another).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/pause_menu.h"
#include "shell/theatre_bar.h"
#include "shell/touch_menu.h"

namespace {

// The picture's CSS width on the pages the web check plays (web/layout.js's sizes).
TEST(TouchMenu, RowsAreAFingerTallAtThePagesScale) {
    const double pictureWidths[] = {320, 374, 392, 402, 500, 549, 640, 1280};
    for (const double width : pictureWidths) {
        const double scale = width / 640.0;
        for (const int rows : {1, 4, 10, 13}) {
            SCOPED_TRACE(std::to_string(width) + " CSS px wide, " + std::to_string(rows) + " rows");
            const TouchMenuMeasures m = MeasureTouchMenu(scale, rows);
            EXPECT_GE(m.rowHeight * scale, kFingerRowCssPixels - 1e-9) << m.rowHeight << " px rows";
            EXPECT_GE(m.rowsPerPage, 1);
            // Every page's rows lie inside the panel, above its hints, and the panel in the picture.
            EXPECT_LE(m.firstRowY + m.rowsPerPage * m.rowHeight, m.panelY + m.panelHeight);
            EXPECT_GE(m.panelX, 0);
            EXPECT_LE(m.panelX + m.panelWidth, 640);
            EXPECT_LE(m.panelY + m.panelHeight, 480);
            EXPECT_EQ(m.pages, (rows + m.rowsPerPage - 1) / m.rowsPerPage);
            // Each row is found where it is drawn, on its own page, and nowhere else.
            for (int row = 0; row < rows; ++row) {
                const int page = TouchMenuPageOf(m, row);
                ASSERT_LT(page, m.pages);
                const float y = static_cast<float>(m.firstRowY + (row - page * m.rowsPerPage) * m.rowHeight) +
                                static_cast<float>(m.rowHeight) / 2.0f;
                EXPECT_EQ(TouchMenuRowAt(m, rows, page, 320.0f, y), row);
                EXPECT_EQ(TouchMenuRowAt(m, rows, page, 2.0f, y), -1) << "left of the panel";
            }
            EXPECT_EQ(TouchMenuRowAt(m, rows, 0, 320.0f, static_cast<float>(m.firstRowY - 1)), -1);
        }
    }
    // A phone's picture 320 CSS pixels wide: half a CSS pixel to the picture's pixel.
    const TouchMenuMeasures phone = MeasureTouchMenu(0.5, 10);
    EXPECT_EQ(phone.rowHeight, 88);
    EXPECT_EQ(phone.rowsPerPage, 4);
    EXPECT_EQ(phone.pages, 3);
    // At 2x the desktop's own row height stays.
    EXPECT_EQ(MeasureTouchMenu(2.0, 10).rowHeight, 42);
}

TEST(TouchMenu, OnlyTheRowsThatDoSomethingThere) {
    const auto has = [](const std::vector<int>& rows, int row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    const std::vector<int> desktop = MainRowsFor({false, false});
    const std::vector<int> web = MainRowsFor({false, true});
    const std::vector<int> touch = MainRowsFor({true, true});
    EXPECT_EQ(desktop.size(), static_cast<size_t>(kMainRows));
    EXPECT_FALSE(has(web, kRowWindowSize));
    EXPECT_TRUE(has(web, kRowFullscreen));
    EXPECT_TRUE(has(web, kRowControls));
    for (const int row : {kRowWindowSize, kRowFullscreen, kRowControls}) {
        EXPECT_FALSE(has(touch, row)) << row;
    }
    for (const int row : {kRowResume, kRowRestart, kRowMusic, kRowEffects, kRowRecords, kRowReplays,
                          kRowSpeed, kRowToggledFire, kRowHighContrast, kRowQuit}) {
        EXPECT_TRUE(has(touch, row)) << row;
    }
    EXPECT_TRUE(std::is_sorted(touch.begin(), touch.end()));
}

// A stand-in for the bar's font: a byte of ASCII 7 pixels, any other character 13.
int Measure(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += c < 0x80 ? 7 : 13;
        i += length;
    }
    return width;
}

TEST(TheatreBar, NoPieceIsEverWrittenOverAnother) {
    for (const long long total : {600ll, 60ll * 60 * 22 + 38 * 60, 60ll * 60 * 125}) {
        const BarLayout layout = LayOutTheatreBar(total, Measure);
        SCOPED_TRACE(total);
        for (int slot = 0; slot < kBarSlots; ++slot) {
            ASSERT_TRUE(layout.shown[slot]) << slot;
            EXPECT_GE(layout.x[slot], layout.bandX);
            EXPECT_LE(layout.x[slot] + layout.width[slot], layout.bandX + layout.bandWidth);
            if (slot > 0) {
                EXPECT_GT(layout.x[slot], layout.x[slot - 1] + layout.width[slot - 1]) << "slots apart";
            }
        }
        // Every state the theatre can be in writes each piece inside its own slot.
        Theatre theatre;
        theatre.total = total;
        for (const bool paused : {false, true}) {
            for (int speed = 0; speed < kTheatreSpeeds; ++speed) {
                for (const long long pass : {0ll, 59ll, 3000ll, total}) {
                    for (const int yearFrame : {0, 1, 5999, 7199}) {
                        for (const unsigned held : {0u, 0x3fu, 0x11u}) {
                            theatre.paused = paused;
                            theatre.speed = speed;
                            theatre.pass = pass;
                            theatre.yearFrame = yearFrame;
                            const auto pieces = TheatreBarPieces(theatre, held, 0);
                            for (int slot = 0; slot < kBarSlots; ++slot) {
                                ASSERT_LE(Measure(pieces[slot]), layout.width[slot])
                                    << pieces[slot] << " in slot " << slot;
                            }
                        }
                    }
                }
            }
        }
    }
    // The pieces say what the one-line bar said, in the same order.
    Theatre theatre;
    theatre.paused = true;
    theatre.speed = 4;
    theatre.pass = 50 * 60;
    theatre.total = (22 * 60 + 38) * 60;
    theatre.yearFrame = 3 * 600 + 10;
    const auto pieces = TheatreBarPieces(theatre, 0x10, 0);
    EXPECT_EQ(pieces[0] + " " + pieces[1] + "  " + pieces[2] + "  " + pieces[3] + "  " + pieces[4],
              TheatreBarText(theatre, 0x10, 0));
}

TEST(TheatreBar, SlotsThatDoNotFitGoLastFirst) {
    const BarLayout wide = LayOutTheatreBar(600, [](const std::string& text) { return Measure(text) * 3; });
    EXPECT_TRUE(wide.shown[0]);
    EXPECT_FALSE(wide.shown[kBarSlots - 1]);
    for (int slot = 1; slot < kBarSlots; ++slot) {
        EXPECT_TRUE(wide.shown[slot - 1] || !wide.shown[slot]) << "a later slot shown after an earlier went";
    }
}

}  // namespace
