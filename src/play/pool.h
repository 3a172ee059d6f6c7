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
