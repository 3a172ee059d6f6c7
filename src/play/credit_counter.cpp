#include "play/credit_counter.h"

#include "app/program.h"

void ResetCreditCount(Program& p) {
    p.credits.CreditCount = 0;
}

void AddCredit(Program& p) {
    p.credits.CreditCount += 1;
}

int GetCreditCount(const Program& p) {
    return p.credits.CreditCount;
}

void ClearCreditCount(Program& p) {
    p.credits.CreditCount = 0;
}
