#pragma once

// The pools of the play scene are fixed arrays of records whose `active` field is 0
// for a free slot. A new object takes the lowest free slot; a full pool drops it.

// The lowest free slot of the first `count` records, or -1 when all are taken.
template <typename Slot>
int FindFreeSlot(const Slot* pool, int count) {
    for (int i = 0; i < count; i++) {
        if (pool[i].active == 0) {
            return i;
        }
    }
    return -1;
}
