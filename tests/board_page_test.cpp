// The pause menu's board page as data: its rows, its on-screen keyboard by pad and touch,
// typed names, and what it draws (names from the board made plain).

#include <gtest/gtest.h>

#include "shell/board_page.h"

namespace {

TEST(BoardPage, RowsGiveTheirActions) {
    BoardClient client;
    BoardPage page;
    struct Case {
        int row;
        MenuInput input;
        bool on;
        BoardAction action;
    };
    const Case cases[] = {
        {kBoardRowOn, MenuInput::Confirm, false, BoardAction::TurnOn},
        {kBoardRowOn, MenuInput::Right, true, BoardAction::TurnOff},
        {kBoardRowSent, MenuInput::Confirm, false, BoardAction::None},
        {kBoardRowClear, MenuInput::Confirm, false, BoardAction::ShowClear},
        {kBoardRowAssisted, MenuInput::Confirm, false, BoardAction::ShowAssisted},
        {kBoardRowAround, MenuInput::Confirm, false, BoardAction::ShowAround},
        {kBoardRowClear, MenuInput::Right, false, BoardAction::NextPage},
        {kBoardRowClear, MenuInput::Left, false, BoardAction::PreviousPage},
        {kBoardRowLeave, MenuInput::Confirm, true, BoardAction::Leave},
        {kBoardRowBack, MenuInput::Confirm, false, BoardAction::Back},
        {kBoardRowName, MenuInput::Back, false, BoardAction::Back},
    };
    for (const Case& c : cases) {
        page.cursor = c.row;
        client.settings.on = c.on;
        EXPECT_EQ(StepBoardPage(page, client, c.input).action, c.action) << c.row;
    }
    page.cursor = kBoardRowBack;
    StepBoardPage(page, client, MenuInput::Down);
    EXPECT_EQ(page.cursor, kBoardRowOn);
}

TEST(BoardPage, TheOnScreenKeyboardTypesANameByPadAndByTouch) {
    BoardClient client;
    BoardPage page;
    page.cursor = kBoardRowName;
    StepBoardPage(page, client, MenuInput::Confirm);
    ASSERT_TRUE(page.keyboard.open);
    // The pad: A, then right to B, down to O.
    StepBoardPage(page, client, MenuInput::Confirm);
    StepBoardPage(page, client, MenuInput::Right);
    StepBoardPage(page, client, MenuInput::Confirm);
    StepBoardPage(page, client, MenuInput::Down);
    StepBoardPage(page, client, MenuInput::Confirm);
    EXPECT_EQ(page.keyboard.text, "ABO");
    // Touch: あ, then Delete, then い.
    TouchNameKey(page, 5, 0);
    EXPECT_EQ(page.keyboard.text, "ABOあ");
    TouchNameKey(page, 6, 1);
    TouchNameKey(page, 5, 1);
    EXPECT_EQ(page.keyboard.text, "ABOい");
    EXPECT_EQ(TouchNameKey(page, 9, 0).action, BoardAction::None);  // no such key
    // Typed text: control and direction characters never get in; 16 characters at most.
    TypeIntoName(page.keyboard, "\x1b\u202Ez");
    EXPECT_EQ(page.keyboard.text, "ABOいz");
    TypeIntoName(page.keyboard, "0123456789abcdefgh");
    EXPECT_EQ(page.keyboard.text, "ABOいz0123456789a");
    const BoardStep done = TouchNameKey(page, 6, 2);
    EXPECT_EQ(done.action, BoardAction::Join);
    EXPECT_EQ(done.name, "ABOいz0123456789a");
    EXPECT_FALSE(page.keyboard.open);
}

TEST(BoardPage, ItSaysWhatIsSentAndDrawsTheTablePlain) {
    BoardClient client;
    client.settings.url = "http://127.0.0.1:1";
    client.table.entries.push_back(BoardEntry{1, "<i>x</i>", 2900, 48.3, "2026-12-19", "1"});
    BoardPage page;
    const MenuPicture picture = DescribeBoardPage(page, client);
    EXPECT_EQ(picture.titleEnglish, "Board");
    EXPECT_EQ(picture.titleJapanese, "ランキング");
    EXPECT_EQ(picture.lines[kBoardRowOn].value, "off");  // never on by default
    EXPECT_EQ(picture.lines[kBoardRowSent].english, "Name, replay only");
    EXPECT_EQ(picture.lines[kBoardRows].english, "   1  <i>x</i>" + std::string(16, ' ') + "  0:48.33");
    EXPECT_TRUE(picture.lines[kBoardRowOn].selected);
}

// The cursor on a table entry names what Confirm does there; a table emptied under it
// (a failed read, leaving) leaves the cursor on the last row, which keeps its own value.
TEST(BoardPage, WatchOrRaceIsNamedOnlyBesideATableEntry) {
    BoardClient client;
    client.table.entries.push_back(BoardEntry{1, "a", 2900, 48.3, "2026-12-19", "1"});
    BoardPage page;
    page.cursor = kBoardRows;
    EXPECT_EQ(DescribeBoardPage(page, client).lines[kBoardRows].value, "見る / Watch");
    page.race = true;
    EXPECT_EQ(DescribeBoardPage(page, client).lines[kBoardRows].value, "競う / Race");
    client.table.entries.clear();
    const MenuPicture emptied = DescribeBoardPage(page, client);
    EXPECT_TRUE(emptied.lines[kBoardRows - 1].selected);
    EXPECT_EQ(emptied.lines[kBoardRows - 1].value, "");
}

// The hints speak of the keys, or of taps where the page was opened by touch.
TEST(BoardPage, ItsHintsSpeakOfKeysOrTaps) {
    struct Case {
        bool touch;
        bool keyboard;
        const char* hint;
    };
    const Case cases[] = {
        {false, false, "Up/Down choose, Confirm selects, Left/Right turn the page"},
        {true, false, "Tap a row; a chosen entry's right half: Watch or Race"},
        {false, true, "Arrows/touch pick a key, Confirm types it; Done sends the name"},
        {true, true, "Tap the keys; Done sends the name"},
    };
    BoardClient client;
    for (const Case& c : cases) {
        BoardPage page;
        page.touch = c.touch;
        page.keyboard.open = c.keyboard;
        EXPECT_EQ(DescribeBoardPage(page, client).hint, c.hint);
    }
    client.table.loading = true;
    EXPECT_EQ(DescribeBoardPage(BoardPage{}, client).hint, "Loading the table...");
}

}  // namespace
