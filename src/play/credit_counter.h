#pragma once

struct Program;

// Credits ("単位") collected in the running game.
struct CreditCounter {
    int CreditCount = 0;
};

void ResetCreditCount(Program& p);
void AddCredit(Program& p);
int GetCreditCount(const Program& p);
void ClearCreditCount(Program& p);
