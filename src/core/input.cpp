/*
 * Turns the kit's raw key and joypad state into hold counters, one step per call. UpdateKeyCounts
 * has to run before UpdatePadCounts in a frame, because the merge into PadHoldCount reads the key
 * counters. SetButtonMap comes before both: until then the six buttons all share index 0.
 */
#include "core/input.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/core.h"
#include "platform/key_codes.h"

void SetButtonMap(Core& core) {
    InputState& in = core.input;
    in.ButtonDown = 0;
    in.ButtonLeft = 1;
    in.ButtonRight = 2;
    in.ButtonUp = 3;
    in.ButtonShot = 4;
    in.ButtonCancel = 5;
}

void UpdateKeyCounts(Core& core) {
    char keys[256] = {};
    core.kit.ReadAllKeys(keys);
    InputState& in = core.input;
    constexpr int kBlock = 8;
    // The blocks with a key down now; with those whose counters are not all 0 yet, the
    // only ones whose counters change.
    unsigned down = 0;
    for (int block = 0; block < 256 / kBlock; block++) {
        uint64_t word = 0;
        std::memcpy(&word, keys + block * kBlock, kBlock);
        down |= static_cast<unsigned>(word != 0) << block;
    }
    // Each round takes the lowest set bit and then clears it (binary 1010 becomes 1000). Key 200,
    // for one, lies in block 25. A block just released is still visited once, through
    // KeyBlocksHeld, to bring its counters back to 0.
    for (unsigned todo = down | in.KeyBlocksHeld; todo != 0; todo &= todo - 1) {
        const int block = std::countr_zero(todo);
        bool held = false;
        for (int k = block * kBlock; k < (block + 1) * kBlock; k++) {
            if (keys[k] == 1) {
                in.KeyHoldCount[k] += 1;
            } else {
                in.KeyHoldCount[k] = 0;
            }
            held = held || in.KeyHoldCount[k] != 0;
        }
        const unsigned bit = 1u << block;
        in.KeyBlocksHeld = held ? in.KeyBlocksHeld | bit : in.KeyBlocksHeld & ~bit;
    }
}

static void MergeKey(Core& core, int button, int key) {
    // The longer hold wins: 3 on the pad and 10 on the key gives 10. As the result is stored, a
    // pad bit still down counts on from it after the key is let go.
    int& counter = core.input.PadHoldCount[button];
    counter = std::max(counter, GetKeyHoldCount(core, key));
}

void UpdatePadCounts(Core& core) {
    const int bits = core.kit.ReadPadButtons(kInputPad1);
    for (int i = 0; i < 16; i++) {
        if ((bits & (1 << i)) != 0) {
            core.input.PadHoldCount[i] += 1;
        } else {
            core.input.PadHoldCount[i] = 0;
        }
    }
    const InputState& in = core.input;
    MergeKey(core, in.ButtonLeft, kKeyLeft);
    MergeKey(core, in.ButtonUp, kKeyUp);
    MergeKey(core, in.ButtonRight, kKeyRight);
    MergeKey(core, in.ButtonDown, kKeyDown);
    MergeKey(core, in.ButtonShot, kKeyZ);
    MergeKey(core, in.ButtonCancel, kKeyX);
}

int GetKeyHoldCount(const Core& core, int key) {
    // The cast keeps the index within 0 to 255.
    return core.input.KeyHoldCount[static_cast<unsigned char>(key)];
}

int CheckStatePad(Core& core, unsigned button) {
    // Unsigned, so a negative argument arrives as a huge value and takes the error path.
    if (button < 7) {
        return core.input.PadHoldCount[button];
    }
    core.kit.LogText("CheckStatePadに渡した値が不正です\n");
    return -1;
}
