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
    const Enemy& e = GetEnemy(p, enemy);
    SpawnCreditItem(p, e.x, e.y);
}

void SpawnCreditItem(PlayState& p, double x, double y) {
    const int slot = FindFreeSlot(p.items.CreditItemPool);
    if (slot == -1) {
        return;
    }
    CreditItem& item = p.items.CreditItemPool[slot];
    item.state = ItemFalling;
    item.fallSpeed = kItemFallSpeed;
    item.x = x;
    item.y = y;
}

void UpdateCreditItems(PlayState& p) {
    for (CreditItem& item : p.items.CreditItemPool) {
        if (item.state != ItemFalling) {
            continue;
        }
        item.y += item.fallSpeed;
        if (item.y > kItemLostBelow) {
            FreeSlot(item);
        }
    }
}

void DrawCreditItems(PlayState& p) {
    const CreditItems& c = p.items;
    for (const CreditItem& item : c.CreditItemPool) {
        if (item.state == ItemFalling) {
            const int x = static_cast<int>(GetFieldLeft() + item.x);
            const int y = static_cast<int>(GetFieldTop() + item.y);
            p.core.kit.DrawImage(x, y, c.ItemImage, 1);
        }
    }
}

const CreditItem& GetCreditItem(const PlayState& p, int item) {
    return p.items.CreditItemPool[item];
}
