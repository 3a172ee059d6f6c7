#pragma once

struct PlayState;

// A credit ("単位") falling where an enemy died. Its position is the top-left corner
// of its picture and the centre of its pick-up circle.
// A credit item slot: free, or an item falling.
enum ItemSlotState : int { ItemFree = 0, ItemFalling = 1 };

struct CreditItem {
    ItemSlotState state;
    double fallSpeed;
    double x;
    double y;
};

constexpr int kItemCapacity = 30;
// A credit falls this many pixels a pass and is lost once it is lower than kItemLostBelow.
constexpr double kItemFallSpeed = 1.6;
constexpr double kItemLostBelow = 450.0;

struct CreditItems {
    CreditItem CreditItemPool[kItemCapacity] = {};
    // Every falling item lies below this mark (pool.h); the loops over the items stop there.
    int ItemTop = 0;
    int ItemImage = 0;
    int ItemImagePending = 1;
};

// The credit picture, loaded in the first game of a run.
void LoadCreditItemImage(PlayState& p);
void ResetCreditItems(PlayState& p);
void DropCreditItem(PlayState& p, int enemy);
void SpawnCreditItem(PlayState& p, double x, double y);
void UpdateCreditItems(PlayState& p);
void DrawCreditItems(PlayState& p);

const CreditItem& GetCreditItem(const PlayState& p, int item);
// The falling items lie below this number.
int GetItemTop(const PlayState& p);
