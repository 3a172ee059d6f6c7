#pragma once

struct Program;

// A credit ("単位") falling where an enemy died. Its position is the top-left corner
// of its picture and the centre of its pick-up circle.
struct CreditItem {
    int active;
    double fallSpeed;
    double x;
    double y;
};

constexpr int kItemCapacity = 30;

struct CreditItems {
    CreditItem CreditItemPool[kItemCapacity] = {};
    int ItemImage = 0;
    int ItemImagePending = 1;
};

void InitCreditItems(Program& p);
void DropCreditItem(Program& p, int enemy);
void SpawnCreditItem(Program& p, double x, double y);
int FindFreeItem(const Program& p);
void UpdateCreditItems(Program& p);
void DrawCreditItems(Program& p);

int GetItemCapacity();
int GetItemActive(const Program& p, int item);
void RemoveItem(Program& p, int item);
int GetItemX(const Program& p, int item);
int GetItemY(const Program& p, int item);
