// The SDL kit's keyboard and joypad (platform/sdl_input.h).

#include "platform/sdl_kit_state.h"

#include <cstring>

// Answers key and pad queries from the kit's state; until that is ready, keys are zeroed with -1
// returned and buttons read 0.
int SdlKit::ReadAllKeys(char keys[256]) {
    if (!state->ready) {
        std::memset(keys, 0, 256);
        return -1;
    }
    ReadGameKeys(*state, keys);
    return 0;
}

int SdlKit::ReadPadButtons(int inputType) {
    if (!state->ready || (inputType & kInputPad1) == 0) {
        return 0;
    }
    return ReadGamePad(*state);
}
