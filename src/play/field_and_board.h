#pragma once

struct PlayState;

// The scrolling picture behind the field and the status board framing it.
struct FieldAndBoard {
    int BackgroundImage = 0;
    int BackgroundImagePending = 1;
    int BoardImages[4] = {};  // top, bottom, left, right
    int BoardImagesPending = 1;
    int CreditTens = 0;
    int CreditUnits = 0;
};

struct MonthLabel {
    int month;
    const char* text;
    bool red;
};

// The months-left label of a month index, or nullptr when none is shown.
const MonthLabel* FindMonthLabel(int monthIndex);

// The background and the board pictures, loaded in the first game of a run.
void LoadFieldBackground(PlayState& p);
void LoadBoardImages(PlayState& p);
void ResetCreditDigits(PlayState& p);
void UpdateCreditDigits(PlayState& p);
void DrawFieldBackground(PlayState& p);
void DrawStatusBoard(PlayState& p);
int GetCreditTens(const PlayState& p);
int GetCreditUnits(const PlayState& p);
