/*
 * Counts credits up by one and back to zero; resetting and clearing do the same thing.
 */
#include "play/credit_counter.h"

#include "play/play_state.h"

void ResetCreditCount(PlayState& p) {
    p.credits.CreditCount = 0;
}

void AddCredit(PlayState& p) {
    p.credits.CreditCount += 1;
}

int GetCreditCount(const PlayState& p) {
    return p.credits.CreditCount;
}

void ClearCreditCount(PlayState& p) {
    p.credits.CreditCount = 0;
}
