#pragma once

struct Core;

// Hold counters for every key and joypad bit, merged into six virtual buttons.
// A counter reads 0 when up, 1 in the frame it went down, n when held for n frames.
struct InputState {
    int KeyHoldCount[256] = {};
    int PadHoldCount[16] = {};
    // Bit b is set while one of the keys 8b to 8b+7 has a nonzero counter: the keys
    // of a block that is up and was up are passed over (UpdateKeyCounts).
    unsigned KeyBlocksHeld = 0;

    // The button map: each virtual button's counter index, set once by SetButtonMap.
    int ButtonDown = 0;
    int ButtonLeft = 0;
    int ButtonRight = 0;
    int ButtonUp = 0;
    int ButtonShot = 0;
    int ButtonCancel = 0;
};

void SetButtonMap(Core& core);
void UpdateKeyCounts(Core& core);
void UpdatePadCounts(Core& core);
int GetKeyHoldCount(const Core& core, int key);
// The hold counter of a button; -1 (and a line in the on-screen log) for an index of 7 or more.
int CheckStatePad(Core& core, unsigned button);
