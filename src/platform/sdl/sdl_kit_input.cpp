// The SDL kit's keyboard and joypad (platform/sdl/sdl_input.h). A press that comes
// and goes between two frames still reads as down once (platform/portable/input_latch.h):
// SDL's event watch notes every press as it is queued. What the game reads from
// them is the host's (SdlKitHooks::input), built whole once a pass.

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

namespace {

// The pass's input from the device's, through the host's hook.
void BuildInput(SdlKitState& s) {
    FrameInput device;
    ReadKeyboard(device.keys);
    TakeLatchedKeys(s.latch, device.keys);
    device.pad = ReadPadBits(s.pad) | TakeLatchedPadBits(s.latch);
    s.hooks.input(s.hooks.context, device, s.input);
}

}  // namespace

int SdlKit::ReadAllKeys(char keys[256]) {
    SdlKitState& s = *state;
    if (!s.ready) {
        std::memset(keys, 0, 256);
        return -1;
    }
    if (s.hooks.input != nullptr) {
        BuildInput(s);
        s.padPending = true;
        std::memcpy(keys, s.input.keys, 256);
        return 0;
    }
    ReadKeyboard(keys);
    TakeLatchedKeys(s.latch, keys);
    return 0;
}

int SdlKit::ReadPadButtons(int inputType) {
    SdlKitState& s = *state;
    if (!s.ready || (inputType & kInputPad1) == 0) {
        return 0;
    }
    if (s.hooks.input == nullptr) {
        return ReadPadBits(s.pad) | TakeLatchedPadBits(s.latch);
    }
    // The pass's input was built whole as its keys were read; a read of the pad alone builds it.
    if (!s.padPending) {
        BuildInput(s);
    }
    s.padPending = false;
    return s.input.pad;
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
