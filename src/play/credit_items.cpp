/*
 * Runs the falling credits in a fixed pool of slots. A destroyed enemy drops one at its own
 * position, each update moves it down until it is picked up or lost, and drawing shifts it by the
 * field's corner. The loops stop at ItemTop, which a spawn raises and the next update lowers.
 */
#include "play/credit_items.h"

#include "play/enemies.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/pool.h"

void ResetCreditItems(PlayState& p) {
    p.items.ItemTop = 0;
    for (CreditItem& item : p.items.CreditItemPool) {
        item = CreditItem{};
    }
}

void LoadCreditItemImage(PlayState& p) {
    CreditItems& c = p.items;
    // ResetCreditItems leaves this flag and the image alone, so later games reuse the picture.
    if (c.ItemImagePending == 1) {
        c.ItemImage = p.core.kit.LoadImage("イラスト/アイテム/単位.png", 0);
        c.ItemImagePending = 0;
    }
}

void DropCreditItem(PlayState& p, int enemy) {
    // CheckEnemyDestroyed frees the enemy's slot before calling this, so freeing must leave x and
    // y in place.
    const Enemy& e = GetEnemy(p, enemy);
    SpawnCreditItem(p, e.x, e.y);
}

void SpawnCreditItem(PlayState& p, double x, double y) {
    CreditItems& c = p.items;
    const int slot = FindFreeSlotBelowTop(c.CreditItemPool, c.ItemTop);
    // Without a free slot the credit is not made, and nothing tells the caller.
    if (slot == -1) {
        return;
    }
    RaiseTop(c.ItemTop, slot);
    CreditItem& item = c.CreditItemPool[slot];
    item.state = ItemFalling;
    item.fallSpeed = kItemFallSpeed;
    item.x = x;
    item.y = y;
}

void UpdateCreditItems(PlayState& p) {
    CreditItems& c = p.items;
    // Items picked up or lost at the top of the pool since the last pass lower the mark.
    LowerTop(c.CreditItemPool, c.ItemTop);
    for (int slot = 0; slot < c.ItemTop; slot++) {
        CreditItem& item = c.CreditItemPool[slot];
        if (item.state != ItemFalling) {
            continue;
        }
        item.y += item.fallSpeed;
        // From y = 0 a credit stands at 449.6 after 281 passes and is freed in the 282nd, at
        // 451.2.
        if (item.y > kItemLostBelow) {
            FreeSlot(item);
        }
    }
}

void DrawCreditItems(PlayState& p) {
    const CreditItems& c = p.items;
    for (int slot = 0; slot < c.ItemTop; slot++) {
        const CreditItem& item = c.CreditItemPool[slot];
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

int GetItemTop(const PlayState& p) {
    return p.items.ItemTop;
}
