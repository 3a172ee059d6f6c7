#include "play/credit_items.h"

#include "play/enemies.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/pool.h"

void ResetCreditItems(PlayState& p) {
    for (CreditItem& item : p.items.CreditItemPool) {
        item = CreditItem{};
    }
}

void LoadCreditItemImage(PlayState& p) {
    CreditItems& c = p.items;
    if (c.ItemImagePending == 1) {
        c.ItemImage = p.core.kit.LoadImage("イラスト/アイテム/単位.png", 0);
        c.ItemImagePending = 0;
    }
}

void DropCreditItem(PlayState& p, int enemy) {
    SpawnCreditItem(p, GetEnemyX(p, enemy), GetEnemyY(p, enemy));
}

void SpawnCreditItem(PlayState& p, double x, double y) {
    const int slot = FindFreeItem(p);
    if (slot == -1) {
        return;
    }
    CreditItem& item = p.items.CreditItemPool[slot];
    item.active = ItemFalling;
    item.fallSpeed = kItemFallSpeed;
    item.x = x;
    item.y = y;
}

int FindFreeItem(const PlayState& p) {
    return FindFreeSlot(p.items.CreditItemPool, kItemCapacity);
}

void UpdateCreditItems(PlayState& p) {
    for (CreditItem& item : p.items.CreditItemPool) {
        if (item.active != ItemFalling) {
            continue;
        }
        item.y += item.fallSpeed;
        if (item.y > kItemLostBelow) {
            item.active = ItemFree;
        }
    }
}

void DrawCreditItems(PlayState& p) {
    const CreditItems& c = p.items;
    for (const CreditItem& item : c.CreditItemPool) {
        if (item.active == ItemFalling) {
            const int x = static_cast<int>(GetFieldLeft() + item.x);
            const int y = static_cast<int>(GetFieldTop() + item.y);
            p.core.kit.DrawImage(x, y, c.ItemImage, 1);
        }
    }
}

int GetItemCapacity() {
    return kItemCapacity;
}

int GetItemActive(const PlayState& p, int item) {
    return p.items.CreditItemPool[item].active;
}

void RemoveItem(PlayState& p, int item) {
    p.items.CreditItemPool[item].active = ItemFree;
}

int GetItemX(const PlayState& p, int item) {
    return static_cast<int>(p.items.CreditItemPool[item].x);
}

int GetItemY(const PlayState& p, int item) {
    return static_cast<int>(p.items.CreditItemPool[item].y);
}

const CreditItem& GetCreditItem(const PlayState& p, int item) {
    return p.items.CreditItemPool[item];
}
