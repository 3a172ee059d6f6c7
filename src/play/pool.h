#pragma once

// The pools of the play scene are fixed arrays of slot records. Each record stores its
// slot state in `state`, of the pool's own enum, whose zero value (`...Free`) marks a free
// slot. A new object takes the lowest free slot; a full pool drops it. Other modules read
// and free a pool's slots through these helpers and the records themselves.

template <typename Slot>
constexpr bool IsFreeSlot(const Slot& slot) {
    return slot.state == decltype(slot.state){};
}

template <typename Slot>
constexpr void FreeSlot(Slot& slot) {
    slot.state = {};
}

// The lowest free slot of the first `count` slots of `pool`, or -1 when all are taken.
template <typename Slot, int Capacity>
int FindFreeSlot(const Slot (&pool)[Capacity], int count = Capacity) {
    for (int i = 0; i < count; i++) {
        if (IsFreeSlot(pool[i])) {
            return i;
        }
    }
    return -1;
}

// A pool with a top mark: every live slot lies below `top` (the slots from `top` on are
// free), so the loops over the pool stop there. The slot a new object takes is the same
// as without the mark: the lowest free one below it, else `top` itself.
template <typename Slot, int Capacity>
int FindFreeSlotBelowTop(const Slot (&pool)[Capacity], int top) {
    const int below = FindFreeSlot(pool, top);
    if (below != -1) {
        return below;
    }
    return top < Capacity ? top : -1;
}

// Raises `top` over a slot that has just been taken.
constexpr void RaiseTop(int& top, int taken) {
    if (taken >= top) {
        top = taken + 1;
    }
}

// Lowers `top` past the free slots at the top of the pool.
template <typename Slot, int Capacity>
void LowerTop(const Slot (&pool)[Capacity], int& top) {
    while (top > 0 && IsFreeSlot(pool[top - 1])) {
        top -= 1;
    }
}
