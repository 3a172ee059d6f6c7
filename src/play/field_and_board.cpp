/*
 * Draws the scrolling picture behind the field and the status board around it, and keeps the two
 * credit digits that the board shows. The loaders fill the image handles once, each behind its
 * pending flag, and the draw functions use those handles without checking them. UpdateCreditDigits
 * turns the credit count into a tens and a units digit kept between passes, and DrawStatusBoard
 * uses them as indexes into the label tables.
 */
#include "play/field_and_board.h"

#include "play/credit_counter.h"
#include "play/play_state.h"
#include "play/term_clock.h"

namespace {

// Rows run from April to March, the text counting down from 12 months to 1. The last three rows
// are the red ones.
constexpr MonthLabel kMonthLabels[] = {
    {4, "残り12ヶ月", false},  {5, "残り11ヶ月", false}, {6, "残り10ヶ月", false},  {7, "残り 9ヶ月", false},
    {8, "残り 8ヶ月", false},  {9, "残り 7ヶ月", false}, {10, "残り 6ヶ月", false}, {11, "残り 5ヶ月", false},
    {12, "残り 4ヶ月", false}, {1, "残り 3ヶ月", true},  {2, "残り 2ヶ月", true},   {3, "残り 1ヶ月", true},
};

const char* const kUnitLabels[10] = {
    "0単位", "1単位", "2単位", "3単位", "4単位", "5単位", "6単位", "7単位", "8単位", "9単位",
};

// CreditTens indexes this unchecked. UpdateCreditDigits stores at most 40 / 10 = 4, so five
// entries are enough.
const char* const kTensLabels[5] = {"0", "1", "2", "3", "4"};

// Same order as BoardImages. DrawStatusBoard places each picture by its index, so reordering these
// paths would put pictures on the wrong sides.
const char* const kBoardPaths[4] = {
    "イラスト/ボード/上.png",
    "イラスト/ボード/下.png",
    "イラスト/ボード/左.png",
    "イラスト/ボード/右.png",
};

// Both the scroll's period and the distance between the two copies drawn, so the scroll repeats
// without a jump.
constexpr int kBackgroundHeight = 700;

}  // namespace

// The result points into the static table, so it stays valid and is not to be freed. Month numbers
// outside 1 to 12 give nullptr.
const MonthLabel* FindMonthLabel(int monthIndex) {
    for (const MonthLabel& label : kMonthLabels) {
        if (label.month == monthIndex) {
            return &label;
        }
    }
    return nullptr;
}

void LoadFieldBackground(PlayState& p) {
    FieldAndBoard& b = p.board;
    if (b.BackgroundImagePending == 1) {
        b.BackgroundImage = p.core.kit.LoadImage("イラスト/ゲーム画面/1.png", 0);
        b.BackgroundImagePending = 0;
    }
}

void LoadBoardImages(PlayState& p) {
    FieldAndBoard& b = p.board;
    if (b.BoardImagesPending == 1) {
        for (int i = 0; i < 4; i++) {
            b.BoardImages[i] = p.core.kit.LoadImage(kBoardPaths[i], 0);
        }
        b.BoardImagesPending = 0;
    }
}

void ResetCreditDigits(PlayState& p) {
    p.board.CreditTens = 0;
    p.board.CreditUnits = 0;
}

// The digits follow the count only on the values listed; a count that skips a
// multiple of ten leaves the tens digit behind, and nothing changes above 48.
void UpdateCreditDigits(PlayState& p) {
    FieldAndBoard& b = p.board;
    const int n = GetCreditCount(p);
    if (n == 0) {
        b.CreditTens = 0;
        b.CreditUnits = 0;
    } else if (n >= 1 && n <= 9) {
        b.CreditUnits = n;
    } else if (n == 10 || n == 20 || n == 30 || n == 40) {
        // Must be tested before the 11 to 39 range, which also holds 20 and 30: there, 20 would
        // leave the tens digit at 1. A count of 30 gives 3 and 0.
        b.CreditTens = n / 10;
        b.CreditUnits = 0;
    } else if (n >= 11 && n <= 39) {
        // Only the units change: at 27 they become 7, and the tens keep the 2 stored when the
        // count stood at 20.
        b.CreditUnits = n % 10;
    } else if (n >= 41 && n <= 48) {
        b.CreditUnits = n - 40;
    }
}

void DrawFieldBackground(PlayState& p) {
    // At frame 750, r is 50 and the copies start at y = -650 and y = 50. When r wraps from 699 to
    // 0, the lower copy takes over the place the upper one was about to reach.
    const int r = GetFrameCount(p) % kBackgroundHeight;
    p.core.kit.DrawImage(32, r - kBackgroundHeight, p.board.BackgroundImage, 0);
    p.core.kit.DrawImage(32, r, p.board.BackgroundImage, 0);
}

void DrawStatusBoard(PlayState& p) {
    Kit& kit = p.core.kit;
    const FieldAndBoard& b = p.board;
    kit.DrawImage(0, 0, b.BoardImages[0], 0);
    kit.DrawImage(0, 464, b.BoardImages[1], 0);
    kit.DrawImage(0, 16, b.BoardImages[2], 0);
    kit.DrawImage(416, 0, b.BoardImages[3], 0);

    const unsigned white = kit.MakeColor(255, 255, 255);
    const int font = GetMainFont(p.core);
    // With no label for the month, only this text is left out; the rest of the board is still
    // drawn.
    if (const MonthLabel* label = FindMonthLabel(GetMonthIndex(p))) {
        const unsigned colour = label->red ? kit.MakeColor(255, 0, 0) : white;
        kit.DrawTextWithFont(380, 60, label->text, colour, font, 0, 0);
    }
    kit.DrawTextWithFont(420, 200, "1年目", white, font, 0, 0);
    kit.DrawTextWithFont(435, 120, kUnitLabels[GetCreditUnits(p)], white, font, 0, 0);
    kit.DrawTextWithFont(410, 120, kTensLabels[GetCreditTens(p)], white, font, 0, 0);
}

int GetCreditTens(const PlayState& p) {
    return p.board.CreditTens;
}

int GetCreditUnits(const PlayState& p) {
    return p.board.CreditUnits;
}
