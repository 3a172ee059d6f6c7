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
        for (const int rows : {1, 2, 4, 10, 12, 13}) {
            SCOPED_TRACE(std::to_string(width) + " CSS px wide, " + std::to_string(rows) + " rows");
            const TouchMenuMeasures m = MeasureTouchMenu(scale, rows);
            EXPECT_GE(m.rowHeight * scale, kFingerRowCssPixels - 1e-9) << m.rowHeight << " px rows";
            EXPECT_GE(m.buttonWidth * scale, kFingerRowCssPixels - 1e-9) << m.buttonWidth << " px buttons";
            EXPECT_GE(m.rowsPerPage, 1);
            // Text a reader can read: the names at 15 CSS pixels, the captions and hints at 11
            // (within the faces' largest sizes).
            EXPECT_GE(m.largeText * scale, std::min(15.0, 36 * scale) - 1e-9);
            EXPECT_GE(m.smallText * scale, std::min(11.0, 26 * scale) - 1e-9);
            // Every page's rows lie inside the panel under its title, above the page buttons
            // (when there are pages) and the hints, and the panel in the picture.
            EXPECT_GE(m.firstRowY, m.panelY + m.largeText + m.smallText);
            const int rowsEnd = m.firstRowY + m.rowsPerPage * m.rowHeight;
            EXPECT_LE(rowsEnd, m.pagerY >= 0 ? m.pagerY : m.hintY);
            if (m.pagerY >= 0) {
                EXPECT_LE(m.pagerY + m.rowHeight, m.hintY);
            }
            EXPECT_LE(m.hintY + m.smallText, m.panelY + m.panelHeight);
            EXPECT_GE(m.panelX, 0);
            EXPECT_LE(m.panelX + m.panelWidth, 640);
            EXPECT_LE(m.panelY + m.panelHeight, 480);
            EXPECT_EQ(m.pages, (rows + m.rowsPerPage - 1) / m.rowsPerPage);
            EXPECT_EQ(m.pagerY >= 0, m.pages > 1);
            // A value's − and + lie apart, inside the panel, right of the row's name.
            EXPECT_GE(m.minusX, m.panelX + m.panelWidth / 3);
            EXPECT_LE(m.minusX + m.buttonWidth, m.plusX);
            EXPECT_LE(m.plusX + m.buttonWidth, m.panelX + m.panelWidth);
            // Each row is found where it is drawn, on its own page, and nowhere else.
            for (int row = 0; row < rows; ++row) {
                const int page = TouchMenuPageOf(m, row);
                ASSERT_LT(page, m.pages);
                const float top =
                    static_cast<float>(m.firstRowY + (row - page * m.rowsPerPage) * m.rowHeight);
                EXPECT_EQ(TouchMenuRowAt(m, rows, page, 320.0f, top), row);
                EXPECT_EQ(TouchMenuRowAt(m, rows, page, 320.0f, top + static_cast<float>(m.rowHeight) - 0.5f),
                          row);
                EXPECT_EQ(TouchMenuRowAt(m, rows, page, 2.0f, top + 1.0f), -1) << "left of the panel";
                if (m.pages > 1) {
                    EXPECT_NE(TouchMenuRowAt(m, rows, (page + 1) % m.pages, 320.0f, top + 1.0f), row)
                        << "on another page";
                }
            }
            EXPECT_EQ(TouchMenuRowAt(m, rows, 0, 320.0f, static_cast<float>(m.firstRowY - 1)), -1);
            if (m.pagerY >= 0) {
                EXPECT_EQ(TouchMenuRowAt(m, rows, 0, 320.0f, static_cast<float>(m.pagerY + 1)), -1)
                    << "the page buttons";
            }
        }
    }
    // A phone's picture 320 CSS pixels wide: half a CSS pixel to the picture's pixel. Ten
    // rows: three on a page over the page buttons, four pages.
    const TouchMenuMeasures phone = MeasureTouchMenu(0.5, 10);
    EXPECT_EQ(phone.rowHeight, 88);
    EXPECT_EQ(phone.rowsPerPage, 3);
    EXPECT_EQ(phone.pages, 4);
    EXPECT_EQ(phone.largeText, 30);
    EXPECT_EQ(phone.smallText, 22);
    // A picture smaller than any phone's still holds a row above the page buttons.
    const TouchMenuMeasures tiny = MeasureTouchMenu(0.25, 10);
    EXPECT_GE(tiny.rowsPerPage, 1);
    EXPECT_LE(tiny.firstRowY + tiny.rowsPerPage * tiny.rowHeight, tiny.pagerY);
    EXPECT_LE(tiny.pagerY + tiny.rowHeight, tiny.hintY);
    // Four rows fit on one page without page buttons.
    EXPECT_EQ(MeasureTouchMenu(0.5, 4).pages, 1);
    EXPECT_EQ(MeasureTouchMenu(0.5, 4).pagerY, -1);
    // At 2x the desktop's own row height and text stay.
    EXPECT_EQ(MeasureTouchMenu(2.0, 10).rowHeight, 42);
    EXPECT_EQ(MeasureTouchMenu(2.0, 10).largeText, 22);
}

bool Has(const std::vector<int>& rows, int row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

TEST(TouchMenu, OnlyTheRowsThatDoSomethingThere) {
    const MenuPlace desktop{false, false, true};
    const MenuPlace web{false, true, true};
    const MenuPlace touch{true, true, true};
    EXPECT_EQ(MainRowsFor(desktop).size(), static_cast<size_t>(kMainRows));
    // In a browser the page sizes the picture and goes to the whole screen itself.
    for (const int row : {kRowWindowSize, kRowFullscreen}) {
        EXPECT_FALSE(Has(MainRowsFor(web), row)) << row;
    }
    EXPECT_TRUE(Has(MainRowsFor(web), kRowControls));
    for (const int row : {kRowWindowSize, kRowFullscreen, kRowControls}) {
        EXPECT_FALSE(Has(MainRowsFor(touch), row)) << row;
    }
    for (const int row : {kRowResume, kRowRestart, kRowMusic, kRowEffects, kRowRecords, kRowReplays,
                          kRowSpeed, kRowToggledFire, kRowHighContrast, kRowGhost, kRowBoard, kRowQuit}) {
        EXPECT_TRUE(Has(MainRowsFor(touch), row)) << row;
    }
    for (const MenuPlace& place : {desktop, web, touch}) {
        const std::vector<int> rows = MainRowsFor(place);
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
        // The first page draws those rows, one line each, and its lines and rows map both ways.
        PauseMenu menu;
        menu.place = place;
        OpenPauseMenu(menu);
        EXPECT_TRUE(menu.place.web == place.web && menu.place.touch == place.touch) << "kept as it opens";
        const MenuPicture picture = DescribePauseMenu(menu, GameSettings{});
        ASSERT_EQ(picture.lines.size(), rows.size());
        for (size_t line = 0; line < rows.size(); ++line) {
            EXPECT_EQ(MainRowOfLine(place, static_cast<int>(line)), rows[line]);
            EXPECT_EQ(LineOfMainRow(place, rows[line]), static_cast<int>(line));
        }
        EXPECT_EQ(MainRowOfLine(place, static_cast<int>(rows.size())), -1);
        // Down and Up go round the rows shown, and only those.
        GameSettings settings;
        std::vector<int> seen;
        for (size_t step = 0; step < rows.size(); ++step) {
            seen.push_back(menu.cursor);
            StepPauseMenu(menu, settings, MenuInput::Down, 4);
        }
        EXPECT_EQ(seen, rows);
        EXPECT_EQ(menu.cursor, kRowResume) << "round to the first";
        StepPauseMenu(menu, settings, MenuInput::Up, 4);
        EXPECT_EQ(menu.cursor, kRowQuit);
        // The hints: keys on a desktop or a page, taps by touch.
        EXPECT_EQ(picture.hint.find("Esc") == std::string::npos, place.touch) << picture.hint;
        EXPECT_EQ(picture.hint.find("Tap") != std::string::npos, place.touch) << picture.hint;
    }
    for (const int row : {kRowMusic, kRowEffects, kRowSpeed, kRowGhost, kRowWindowSize}) {
        EXPECT_EQ(TouchValueOf(row), TouchValue::Steps) << row;
    }
    for (const int row : {kRowToggledFire, kRowHighContrast, kRowFullscreen}) {
        EXPECT_EQ(TouchValueOf(row), TouchValue::Switch) << row;
    }
    for (const int row : {kRowResume, kRowRestart, kRowRecords, kRowReplays, kRowBoard, kRowQuit}) {
        EXPECT_EQ(TouchValueOf(row), TouchValue::None) << row;
    }
}

// The question before quitting says the year is kept only where one is.
TEST(TouchMenu, TheQuitQuestionSaysAYearIsKeptOnlyWhereOneIs) {
    for (const bool kept : {true, false}) {
        PauseMenu menu;
        menu.place.yearKept = kept;
        OpenPauseMenu(menu);
        menu.cursor = kRowQuit;
        GameSettings settings;
        StepPauseMenu(menu, settings, MenuInput::Confirm, 1);
        ASSERT_EQ(menu.page, MenuPage::AskQuit);
        const MenuPicture picture = DescribePauseMenu(menu, GameSettings{});
        EXPECT_EQ(picture.titleJapanese, "本当に終わる？");
        EXPECT_EQ(picture.titleEnglish, kept ? "Quit? The year is kept as a replay" : "Quit?");
    }
}

// Where a point of a touch menu's line lies, on the page that shows it.
struct LinePoint {
    float x;
    float y;
};

enum class Spot { Name, Minus, Plus, Value };

LinePoint PointOf(const TouchMenuMeasures& m, int line, Spot spot) {
    const int onPage = line % m.rowsPerPage;
    const float y = static_cast<float>(m.firstRowY + onPage * m.rowHeight) + m.rowHeight / 2.0f;
    switch (spot) {
    case Spot::Minus: return {static_cast<float>(m.minusX) + m.buttonWidth / 2.0f, y};
    case Spot::Plus: return {static_cast<float>(m.plusX) + m.buttonWidth / 2.0f, y};
    case Spot::Value: return {static_cast<float>(m.minusX + m.buttonWidth + 4), y};
    case Spot::Name: break;
    }
    return {static_cast<float>(m.panelX + 40), y};
}

// Shows the page of a line (its first row chosen by the page buttons), as a finger would.
void TurnToLineOf(PauseMenu& menu, GameSettings& settings, double scale, int line) {
    for (int turns = 0; turns < 8; ++turns) {
        const TouchMenuView view = ViewTouchMenu(menu, settings, scale);
        if (view.page == TouchMenuPageOf(view.measures, line)) {
            return;
        }
        const TouchMenuMeasures& m = view.measures;
        ASSERT_GE(m.pagerY, 0);
        TapTouchMenu(menu, settings, scale, static_cast<float>(m.panelX + m.panelWidth - 20),
                     static_cast<float>(m.pagerY) + static_cast<float>(m.rowHeight) / 2.0f, 1);
    }
    FAIL() << "line " << line << " never shown";
}

TEST(TouchMenu, TapsDoWhatChoosingTheRowDoes) {
    const MenuPlace touch{true, true, true};
    for (const double scale : {0.5, 0.61, 0.75, 1.2}) {
        SCOPED_TRACE(scale);
        GameSettings settings;
        PauseMenu menu;
        menu.place = touch;
        OpenPauseMenu(menu);
        ASSERT_TRUE(DrawnAsTouchMenu(menu));
        const TouchMenuMeasures m = ViewTouchMenu(menu, settings, scale).measures;
        const auto tap = [&](int row, Spot spot) {
            const int line = LineOfMainRow(menu.place, row);
            TurnToLineOf(menu, settings, scale, line);
            const LinePoint p = PointOf(m, line, spot);
            return TapTouchMenu(menu, settings, scale, p.x, p.y, 1);
        };
        settings.musicVolume = 5;
        settings.effectsVolume = 5;
        struct Case {
            int row;
            Spot spot;
            int music;
            int effects;
            bool toggledFire;
        };
        // Each tap's effect, one after another: a name or a value only chooses its row, − and
        // + step the value, a switch turns over wherever it is tapped.
        const Case cases[] = {
            {kRowMusic, Spot::Name, 5, 5, false},        {kRowMusic, Spot::Minus, 4, 5, false},
            {kRowMusic, Spot::Value, 4, 5, false},       {kRowMusic, Spot::Minus, 3, 5, false},
            {kRowMusic, Spot::Plus, 4, 5, false},        {kRowEffects, Spot::Plus, 4, 6, false},
            {kRowEffects, Spot::Minus, 4, 5, false},     {kRowToggledFire, Spot::Name, 4, 5, true},
            {kRowToggledFire, Spot::Value, 4, 5, false},
        };
        for (const Case& c : cases) {
            const MenuResult result = tap(c.row, c.spot);
            EXPECT_EQ(menu.cursor, c.row);
            EXPECT_EQ(settings.musicVolume, c.music) << "row " << c.row;
            EXPECT_EQ(settings.effectsVolume, c.effects) << "row " << c.row;
            EXPECT_EQ(settings.toggledFire, c.toggledFire) << "row " << c.row;
            EXPECT_TRUE(menu.open);
            EXPECT_FALSE(result.closed || result.quit);
        }
        // The page buttons go round: from the last page on to the first.
        if (m.pages > 1) {
            const TouchMenuView before = ViewTouchMenu(menu, settings, scale);
            TapTouchMenu(menu, settings, scale, static_cast<float>(m.panelX + 20),
                         static_cast<float>(m.pagerY) + static_cast<float>(m.rowHeight) / 2.0f, 1);
            const TouchMenuView after = ViewTouchMenu(menu, settings, scale);
            EXPECT_EQ(after.page, (before.page + m.pages - 1) % m.pages);
            EXPECT_EQ(after.cursorLine, after.page * m.rowsPerPage) << "the page's first row chosen";
        }
        // Outside every row, and on the title, nothing happens.
        const int cursor = menu.cursor;
        EXPECT_FALSE(TapTouchMenu(menu, settings, scale, 2.0f, 2.0f, 1).closed);
        EXPECT_FALSE(
            TapTouchMenu(menu, settings, scale, 320.0f, static_cast<float>(m.firstRowY - 2), 1).closed);
        EXPECT_EQ(menu.cursor, cursor);
        // Quit asks; its Back returns to Quit's row; Quit asked again quits.
        tap(kRowQuit, Spot::Name);
        ASSERT_EQ(menu.page, MenuPage::AskQuit);
        ASSERT_TRUE(DrawnAsTouchMenu(menu));
        const TouchMenuMeasures ask = ViewTouchMenu(menu, settings, scale).measures;
        EXPECT_EQ(ask.pages, 1);
        LinePoint p = PointOf(ask, kRowAskBack, Spot::Name);
        TapTouchMenu(menu, settings, scale, p.x, p.y, 1);
        EXPECT_EQ(menu.page, MenuPage::Main);
        EXPECT_EQ(menu.cursor, kRowQuit);
        tap(kRowQuit, Spot::Name);
        p = PointOf(ask, kRowAskQuit, Spot::Name);
        const MenuResult quit = TapTouchMenu(menu, settings, scale, p.x, p.y, 1);
        EXPECT_TRUE(quit.quit);
        EXPECT_FALSE(menu.open);
        EXPECT_TRUE(menu.place.touch) << "the place stays for the next opening";
        // Resume closes it; a closed menu takes no taps.
        OpenPauseMenu(menu);
        EXPECT_TRUE(tap(kRowResume, Spot::Name).closed);
        EXPECT_FALSE(TapTouchMenu(menu, settings, scale, p.x, p.y, 1).closed);
        // Restart from the touch menu.
        OpenPauseMenu(menu);
        EXPECT_TRUE(tap(kRowRestart, Spot::Name).restart);
    }
    // The other pages keep the menu's own drawing.
    PauseMenu menu;
    menu.place = touch;
    OpenPauseMenu(menu);
    menu.page = MenuPage::Records;
    EXPECT_FALSE(DrawnAsTouchMenu(menu));
    menu.place.touch = false;
    menu.page = MenuPage::Main;
    EXPECT_FALSE(DrawnAsTouchMenu(menu)) << "not by touch";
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
