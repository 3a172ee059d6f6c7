#include "play/credit_items.h"

#include "app/program.h"
#include "play/enemies.h"
#include "play/play_field.h"

namespace {

constexpr double kFallSpeed = 1.6;
constexpr double kLostBelow = 450.0;

}  // namespace

void InitCreditItems(Program& p) {
    CreditItems& c = p.items;
    for (CreditItem& item : c.CreditItemPool) {
        item = CreditItem{};
    }
    if (c.ItemImagePending == 1) {
        c.ItemImage = p.kit.LoadImage("イラスト/アイテム/単位.png", 0);
        c.ItemImagePending = 0;
    }
}

void DropCreditItem(Program& p, int enemy) {
    SpawnCreditItem(p, GetEnemyX(p, enemy), GetEnemyY(p, enemy));
}

void SpawnCreditItem(Program& p, double x, double y) {
    const int slot = FindFreeItem(p);
    if (slot == -1) {
        return;
    }
    CreditItem& item = p.items.CreditItemPool[slot];
    item.active = 1;
    item.fallSpeed = kFallSpeed;
    item.x = x;
    item.y = y;
}

int FindFreeItem(const Program& p) {
    for (int i = 0; i < kItemCapacity; i++) {
        if (p.items.CreditItemPool[i].active == 0) {
            return i;
        }
    }
    return -1;
}

void UpdateCreditItems(Program& p) {
    for (CreditItem& item : p.items.CreditItemPool) {
        if (item.active <= 0) {
            continue;
        }
        item.y += item.fallSpeed;
        if (item.y > kLostBelow) {
            item.active = 0;
        }
    }
}

void DrawCreditItems(Program& p) {
    const CreditItems& c = p.items;
    for (const CreditItem& item : c.CreditItemPool) {
        if (item.active == 1) {
            const int x = static_cast<int>(GetFieldLeft() + item.x);
            const int y = static_cast<int>(GetFieldTop() + item.y);
            p.kit.DrawImage(x, y, c.ItemImage, 1);
        }
    }
}

int GetItemCapacity() {
    return kItemCapacity;
}

int GetItemActive(const Program& p, int item) {
    return p.items.CreditItemPool[item].active;
}

void RemoveItem(Program& p, int item) {
    p.items.CreditItemPool[item].active = 0;
}

int GetItemX(const Program& p, int item) {
    return static_cast<int>(p.items.CreditItemPool[item].x);
}

int GetItemY(const Program& p, int item) {
    return static_cast<int>(p.items.CreditItemPool[item].y);
}
