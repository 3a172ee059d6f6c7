#pragma once

struct PlayState;

// Credits ("単位") collected in the running game.
struct CreditCounter {
    int CreditCount = 0;
};

void ResetCreditCount(PlayState& p);
void AddCredit(PlayState& p);
int GetCreditCount(const PlayState& p);
void ClearCreditCount(PlayState& p);
