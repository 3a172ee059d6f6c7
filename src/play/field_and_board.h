#pragma once

struct Program;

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

void InitFieldBackground(Program& p);
void InitBoardImages(Program& p);
void ResetCreditDigits(Program& p);
void UpdateCreditDigits(Program& p);
void DrawFieldBackground(Program& p);
void DrawStatusBoard(Program& p);
int GetCreditTens(const Program& p);
int GetCreditUnits(const Program& p);
