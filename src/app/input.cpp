/*
 * Turns the raw keyboard and pad state into counts of consecutive passes held, where 0 means up
 * and 1 means pressed on this pass. UpdateKeyCounts has to run before UpdatePadCounts, which
 * merges this pass's key counts into the mapped pad buttons.
 */
#include "app/input.h"

#include <algorithm>

#include "app/program.h"
#include "platform/key_codes.h"

void SetButtonMap(Program& p) {
    InputState& in = p.input;
    in.ButtonDown = 0;
    in.ButtonLeft = 1;
    in.ButtonRight = 2;
    in.ButtonUp = 3;
    in.ButtonShot = 4;
    in.ButtonCancel = 5;
}

void UpdateKeyCounts(Program& p) {
    char keys[256] = {};
    p.kit.ReadAllKeys(keys);
    for (int k = 0; k < 256; k++) {
        if (keys[k] == 1) {
            p.input.KeyHoldCount[k] += 1;
        } else {
            p.input.KeyHoldCount[k] = 0;
        }
    }
}

static void MergeKey(Program& p, int button, int key) {
    // The larger count wins, so a button let go on the pad (0) whose key has been held for 12
    // passes still reads 12.
    int& counter = p.input.PadHoldCount[button];
    counter = std::max(counter, GetKeyHoldCount(p, key));
}

void UpdatePadCounts(Program& p) {
    const int bits = p.kit.ReadPadButtons(kInputPad1);
    for (int i = 0; i < 16; i++) {
        if ((bits & (1 << i)) != 0) {
            p.input.PadHoldCount[i] += 1;
        } else {
            p.input.PadHoldCount[i] = 0;
        }
    }
    const InputState& in = p.input;
    MergeKey(p, in.ButtonLeft, kKeyLeft);
    MergeKey(p, in.ButtonUp, kKeyUp);
    MergeKey(p, in.ButtonRight, kKeyRight);
    MergeKey(p, in.ButtonDown, kKeyDown);
    MergeKey(p, in.ButtonShot, kKeyZ);
    MergeKey(p, in.ButtonCancel, kKeyX);
}

int GetKeyHoldCount(const Program& p, int key) {
    // The cast keeps the index within 0 to 255, so 256 wraps to 0.
    return p.input.KeyHoldCount[static_cast<unsigned char>(key)];
}

int CheckStatePad(Program& p, unsigned button) {
    // A negative argument becomes a huge unsigned value and so ends in the -1 below as well.
    if (button < 7) {
        return p.input.PadHoldCount[button];
    }
    p.kit.LogText("CheckStatePadに渡した値が不正です\n");
    return -1;
}
