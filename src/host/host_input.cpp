// The game's input built from the device's (host/host_input.h).

#include "host/host_input.h"

#include "platform/pad_bits.h"
#include "shell/key_bindings.h"
#include "shell/touch_controls.h"

#include <cstring>

namespace {

// The held-back presses are the buttons' own; toggled fire turns what is left
// of the shot button (a key's or a touch control's; the pad's below) into the
// shot the game sees.
void ReadGameKeys(GameInput& input, const GameSettings& settings, const char pressed[256], int touchButtons,
                  char keys[256]) {
    MapGameKeys(settings.bindings, pressed, keys);
    PressTouchKeys(touchButtons, keys);
    PassHeldKeys(input.gate, keys);
    std::memcpy(input.seenKeys, keys, 256);
    const int shot = GameKeyOf(Action::Shot);
    keys[shot] = ShotSeen(input.keyShot, settings.toggledFire, keys[shot] != 0) ? 1 : 0;
}

int ReadGamePad(GameInput& input, const GameSettings& settings, int pressed) {
    const int mapped = MapGamePad(settings.bindings, pressed);
    if (input.pageAsks || input.answerHeld) {
        input.gate.blockedPad |= mapped;  // what is down waits to be released
        input.answerHeld = false;
    }
    int bits = PassHeldPad(input.gate, mapped);
    if (input.cancelAsks && (bits & kPadButton2) != 0) {
        input.gate.blockedPad |= kPadButton2;
        bits &= ~kPadButton2;
        ++input.cancelsAsked;
        input.pageAsks = true;
    }
    input.seenPad = bits;
    const int shot = kPadButton1;  // the game's own shot bit (MapGamePad)
    const bool firing = ShotSeen(input.padShot, settings.toggledFire, (bits & shot) != 0);
    bits = firing ? bits | shot : bits & ~shot;
    return bits;
}

}  // namespace

void BuildGameInput(GameInput& input, const GameSettings& settings, const FrameInput& device,
                    int touchButtons, FrameInput& game) {
    ReadGameKeys(input, settings, device.keys, touchButtons, game.keys);
    game.pad = ReadGamePad(input, settings, device.pad);
}

void PageAnswered(GameInput& input) {
    input.answerHeld = input.answerHeld || input.pageAsks;
    input.pageAsks = false;
}

void HoldBackMenuPresses(GameInput& input, const GameSettings& settings, const char pressed[256],
                         int touchButtons, int pad) {
    char now[256];
    MapGameKeys(settings.bindings, pressed, now);
    PressTouchKeys(touchButtons, now);
    const int nowPad = MapGamePad(settings.bindings, pad);
    HoldBackNewPresses(input.gate, input.seenKeys, input.seenPad, now, nowPad);
}
