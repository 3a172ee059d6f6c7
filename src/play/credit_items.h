#pragma once

struct PlayState;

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

void InitCreditItems(PlayState& p);
void DropCreditItem(PlayState& p, int enemy);
void SpawnCreditItem(PlayState& p, double x, double y);
int FindFreeItem(const PlayState& p);
void UpdateCreditItems(PlayState& p);
void DrawCreditItems(PlayState& p);

int GetItemCapacity();
int GetItemActive(const PlayState& p, int item);
void RemoveItem(PlayState& p, int item);
int GetItemX(const PlayState& p, int item);
int GetItemY(const PlayState& p, int item);
