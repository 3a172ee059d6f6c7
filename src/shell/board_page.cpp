/*
 * Turns menu inputs, touches and typed text into moves of the page's cursor and keyboard, and
 * hands back a step naming what the player asked for. The client is only read here: joining,
 * turning pages or fetching a replay is left to whoever receives the step. While the name keyboard
 * is open it takes all input, and the rows and table entries below it are out of reach.
 * DescribeBoardPage builds the picture afresh from the same state, so its lines must keep the
 * order that the cursor counts in.
 */
#include "shell/board_page.h"

#include "shell/board_text.h"

#include <algorithm>

namespace {

// The index of the last list in NameKeyboardKeys; a row of keys added before it must move this
// number too.
constexpr int kSpecialRow = 6;  // Space, Delete, Done
// What a line under the rows holds (its small letters, from after the rows' labels to the
// band's end).
constexpr size_t kBoardReasonColumns = 60;

// Splits UTF-8 into whole characters by each lead byte: "aあ" gives a piece of 1 byte and one of 3.
// It expects valid text, as a stray continuation byte would be taken for a lead of two. A
// character cut off at the end gives a shorter piece and ends the loop.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        keys.push_back(text.substr(i, length));
        i += length;
    }
    return keys;
}

// The row is not checked; callers keep it within the keyboard.
int RowLength(int row) {
    return static_cast<int>(NameKeyboardKeys()[static_cast<size_t>(row)].size());
}

// Acts on the key the keyboard's row and column point at, for arrows and touch alike. Only Done
// can fill in the step; the other keys just change the text.
BoardStep PressKey(BoardPage& page) {
    NameKeyboard& k = page.keyboard;
    const std::string& key = NameKeyboardKeys()[static_cast<size_t>(k.row)][static_cast<size_t>(k.column)];
    BoardStep step;
    if (k.row == kSpecialRow && k.column == 2) {
        // Done closes the keyboard even when the name has a problem; no join is asked for then.
        k.open = false;
        if (BoardNameProblem(k.text).empty()) {
            step.action = BoardAction::Join;
            step.name = k.text;
        }
        return step;
    }
    if (k.row == kSpecialRow && k.column == 1) {
        const std::vector<std::string> characters = Characters(k.text);
        k.text.clear();
        // Delete drops the last whole character, never part of one. Writing i + 1 < size, rather
        // than size - 1, keeps an empty name from wrapping round.
        for (size_t i = 0; i + 1 < characters.size(); ++i) {
            k.text += characters[i];
        }
        return step;
    }
    // The Space key's label is a word, so the character is put in its place; by now it is the only
    // key of that row left.
    TypeIntoName(k, k.row == kSpecialRow ? " " : key);
    return step;
}

}  // namespace

const std::vector<std::vector<std::string>>& NameKeyboardKeys() {
    static const std::vector<std::vector<std::string>> keys = {
        Characters("ABCDEFGHIJKLM"), Characters("NOPQRSTUVWXYZ"), Characters("abcdefghijklm"),
        Characters("nopqrstuvwxyz"), Characters("0123456789-_."), Characters("あいうえおかきくけこさしす"),
        {"Space", "Delete", "Done"},
    };
    return keys;
}

// Adds text from a key or from typing, character by character, until the name is full; what is
// left over is dropped and the start is kept.
void TypeIntoName(NameKeyboard& keyboard, const std::string& typed) {
    const std::string plain = DrawableBoardText(typed, kBoardNameCharacters);
    for (const std::string& character : Characters(plain)) {
        // Counted again before each character, since the name grows in the loop. A "…" ends the
        // typing, so that it never becomes part of a name.
        if (CountCharacters(keyboard.text) >= kBoardNameCharacters || character == "…") {
            return;
        }
        keyboard.text += character;
    }
}

BoardStep TouchNameKey(BoardPage& page, int row, int column) {
    const int rows = static_cast<int>(NameKeyboardKeys().size());
    // The row is tested before RowLength, which would read past the keys for a bad one. A touch
    // outside them gives an empty step.
    if (!page.keyboard.open || row < 0 || row >= rows || column < 0 || column >= RowLength(row)) {
        return {};
    }
    // The marked key moves with the touch, so arrows used afterwards go on from there.
    page.keyboard.row = row;
    page.keyboard.column = column;
    return PressKey(page);
}

BoardStep StepBoardPage(BoardPage& page, const BoardClient& client, MenuInput input) {
    NameKeyboard& k = page.keyboard;
    if (k.open) {
        const int rows = static_cast<int>(NameKeyboardKeys().size());
        switch (input) {
        // Adding the count before taking one away keeps the remainder from going negative: from
        // row 0, (0 + 7 - 1) % 7 is 6.
        case MenuInput::Up: k.row = (k.row + rows - 1) % rows; break;
        case MenuInput::Down: k.row = (k.row + 1) % rows; break;
        case MenuInput::Left: k.column = (k.column + RowLength(k.row) - 1) % RowLength(k.row); break;
        case MenuInput::Right: k.column = (k.column + 1) % RowLength(k.row); break;
        case MenuInput::Confirm: return PressKey(page);
        case MenuInput::Back:
        // Closing this way gives up the typed text: the name row opens the keyboard with the name
        // in the settings again.
        case MenuInput::Pause: k.open = false; break;
        case MenuInput::None: break;
        }
        // The rows differ in length: going down from column 12 of a 13-key row to the last row
        // gives column 2, Done.
        k.column = std::min(k.column, RowLength(k.row) - 1);
        return {};
    }
    BoardStep step;
    const int entries = static_cast<int>(client.table.entries.size());
    const int rows = kBoardRows + entries;
    // The table may have shrunk since the last step. With the cursor on the tenth entry and only
    // four left, it moves to the fourth.
    page.cursor = std::min(page.cursor, rows - 1);
    if (page.cursor >= kBoardRows) {
        // An entry of the table.
        const int entry = page.cursor - kBoardRows;
        switch (input) {
        // On an entry, left and right switch between watching and racing instead of turning the
        // page. Up, Down and Back fall through to the common handling below.
        case MenuInput::Left:
        case MenuInput::Right: page.race = !page.race; return step;
        case MenuInput::Confirm:
            step.action = page.race ? BoardAction::Race : BoardAction::Watch;
            // An index into the table's entries as they stand now; a page that arrives later may
            // put another run there.
            step.entry = entry;
            return step;
        default: break;
        }
    }
    switch (input) {
    case MenuInput::Up: page.cursor = (page.cursor + rows - 1) % rows; break;
    case MenuInput::Down: page.cursor = (page.cursor + 1) % rows; break;
    case MenuInput::Left:
    case MenuInput::Right:
        if (page.cursor == kBoardRowOn) {
            step.action = client.settings.on ? BoardAction::TurnOff : BoardAction::TurnOn;
        } else if (page.cursor >= kBoardRowClear && page.cursor <= kBoardRowAround) {
            step.action = input == MenuInput::Right ? BoardAction::NextPage : BoardAction::PreviousPage;
        }
        break;
    case MenuInput::Confirm:
        switch (page.cursor) {
        case kBoardRowOn:
            step.action = client.settings.on ? BoardAction::TurnOff : BoardAction::TurnOn;
            break;
        // Opens the keyboard on its first key with the present name to edit. No action goes out
        // until Done.
        case kBoardRowName: k = NameKeyboard{true, client.settings.name, 0, 0}; break;
        case kBoardRowSendBest: step.action = BoardAction::SendBest; break;
        case kBoardRowClear: step.action = BoardAction::ShowClear; break;
        case kBoardRowAssisted: step.action = BoardAction::ShowAssisted; break;
        case kBoardRowAround: step.action = BoardAction::ShowAround; break;
        case kBoardRowLeave: step.action = BoardAction::Leave; break;
        case kBoardRowBack: step.action = BoardAction::Back; break;
        default: break;
        }
        break;
    case MenuInput::Back: step.action = BoardAction::Back; break;
    case MenuInput::Pause:
    case MenuInput::None: break;
    }
    return step;
}

MenuPicture DescribeBoardPage(const BoardPage& page, const BoardClient& client) {
    MenuPicture picture;
    picture.titleJapanese = "ランキング";
    picture.titleEnglish = "Board";
    const std::string name = client.settings.name.empty() ? "-" : DrawableBoardText(client.settings.name, 16);
    // A missing address is shown ahead of on or off, since nothing can be sent without one.
    const std::string on = client.settings.url.empty() ? "no board" : client.settings.on ? "on" : "off";
    // These lines must match the kBoardRow constants in order and kBoardRows in number, as
    // StepBoardPage counts the cursor over them. The third only informs: Confirm does nothing on
    // it.
    const std::vector<MenuLine> rows = {
        {"ランキングに参加", "Take part", on, false},
        {"名前", "Name", client.joining ? "..." : name, false},
        {"送るもの: 名前とリプレイだけ", "Name, replay only", "", false},
        {"自己ベストを送る", "Send my best kept clear", "", false},
        {"クリア", "Clear", "", false},
        {"アシストありクリア", "Assisted clear", "", false},
        {"自分の周り", "Around me", "", false},
        {"退会（トークンを消す）", "Leave (forget the token)", "", false},
        {"戻る", "Back", "", false},
    };
    if (page.keyboard.open) {
        picture.lines.push_back({"名前を入力", "Type a name", page.keyboard.text + "_", false});
        for (size_t row = 0; row < NameKeyboardKeys().size(); ++row) {
            // A blank line for each row of keys, carrying only whether that row is chosen; the
            // keys' labels and the chosen column are not in the picture.
            picture.lines.push_back({"", "", "", static_cast<int>(row) == page.keyboard.row});
        }
        picture.hint = page.touch ? "Tap the keys; Done sends the name"
                                  : "Arrows/touch pick a key, Confirm types it; Done sends the name";
        return picture;
    }
    picture.lines = rows;
    for (const BoardEntry& entry : client.table.entries) {
        picture.lines.push_back({"", DescribeEntry(entry), "", false});
    }
    // Clamped here as well, because a new table can arrive between a step and the drawing. It is
    // done before the reason's line is added, so that line is never the selected one.
    const size_t cursor = std::min(static_cast<size_t>(page.cursor), picture.lines.size() - 1);
    picture.lines[cursor].selected = true;
    if (cursor >= kBoardRows) {
        picture.lines[cursor].value = page.race ? "競う / Race" : "見る / Watch";
    }
    // A failed join is shown ahead of the table's reason, and hides it until another join is sent.
    const std::string& reason = !client.joinReason.empty() ? client.joinReason : client.table.reason;
    if (!reason.empty()) {
        picture.lines.push_back({"", FitBoardText(reason, kBoardReasonColumns), "", false});
    }
    picture.hint = client.table.loading ? "Loading the table..."
                   : page.touch         ? "Tap a row; a chosen entry's right half: Watch or Race"
                                        : "Up/Down choose, Confirm selects, Left/Right turn the page";
    return picture;
}
