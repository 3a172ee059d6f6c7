#pragma once

// One pass's input, whole: the keys and joypad bits the game reads in that pass
// (ReadAllKeys, ReadPadButtons; platform/kit.h), and whether the window is closed in
// it. The runner sets one before each pass (the headless kit's input); the host builds
// one from the device's in each pass (host/host_input.h); a replay records one a pass.

struct FrameInput {
    char keys[256] = {};
    int pad = 0;
    bool close = false;
};
