// The SDL kit's keyboard and joypad (platform/sdl/sdl_input.h). A press that comes
// and goes between two frames still reads as down once (platform/portable/input_latch.h):
// SDL's event watch notes every press as it is queued. What the game reads from
// them is the host's (SdlKitHooks::keys and ::pad).

#include "platform/sdl/sdl_kit_state.h"

#include <cstring>

namespace {

int NotePress(void* userdata, SDL_Event* e) {
    SdlKitState& s = *static_cast<SdlKitState*>(userdata);
    if (e->type == SDL_KEYDOWN) {
        LatchKey(s.latch, KeyCodeOfScancode(e->key.keysym.scancode));
    } else {
        LatchPadBits(s.latch, PadBitsPressedBy(s.pad, *e));
    }
    return 0;
}

}  // namespace

void StartInputWatch(SdlKitState& s) {
    ClearLatch(s.latch);
    SDL_AddEventWatch(NotePress, &s);
}

void StopInputWatch(SdlKitState& s) {
    SDL_DelEventWatch(NotePress, &s);
}

int SdlKit::ReadAllKeys(char keys[256]) {
    if (!state->ready) {
        std::memset(keys, 0, 256);
        return -1;
    }
    char pressed[256];
    ReadKeyboard(pressed);
    TakeLatchedKeys(state->latch, pressed);
    const SdlKitHooks& hooks = state->hooks;
    if (hooks.keys != nullptr) {
        hooks.keys(hooks.context, pressed, keys);
    } else {
        std::memcpy(keys, pressed, 256);
    }
    return 0;
}

int SdlKit::ReadPadButtons(int inputType) {
    if (!state->ready || (inputType & kInputPad1) == 0) {
        return 0;
    }
    const int pressed = ReadPadBits(state->pad) | TakeLatchedPadBits(state->latch);
    const SdlKitHooks& hooks = state->hooks;
    return hooks.pad != nullptr ? hooks.pad(hooks.context, pressed) : pressed;
}

void SdlKit::ReadDeviceKeys(char keys[256]) const {
    ReadKeyboard(keys);
}

int SdlKit::ReadDevicePad() const {
    return ReadPadBits(state->pad);
}

void SdlKit::ForgetPresses() {
    ClearLatch(state->latch);
}
