/*
 * Turns SDL's keyboard and pad state into the game's key array and into one int of direction and
 * button bits. A single table serves both key lookups. Pad bits come from the same per-button
 * helpers whether they are polled through ReadPadBits or taken from one event through
 * PadBitsPressedBy, so a button has the same bit either way. The open device lives in the caller's
 * PadSlot: OpenFirstPad fills it, ClosePad empties it, and OnPadRemoved does the second and then
 * the first to move on to another pad.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/key_codes.h"

#include <cstring>

namespace {

// One row of the key table. The key is used as an index into the 256 entries that ReadKeyboard
// fills, so it must stay below 256, and it cannot be 0, which KeyCodeOfScancode returns for no
// match.
struct KeyPair {
    SDL_Scancode scancode;
    int key;
};

// Every key of a standard keyboard (with the keys of the Japanese layout) and
// its DirectInput scan code.
// clang-format off
constexpr KeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, kKeyEscape},
    {SDL_SCANCODE_1, kKey1}, {SDL_SCANCODE_2, kKey2}, {SDL_SCANCODE_3, kKey3},
    {SDL_SCANCODE_4, kKey4}, {SDL_SCANCODE_5, kKey5}, {SDL_SCANCODE_6, kKey6},
    {SDL_SCANCODE_7, kKey7}, {SDL_SCANCODE_8, kKey8}, {SDL_SCANCODE_9, kKey9},
    {SDL_SCANCODE_0, kKey0}, {SDL_SCANCODE_MINUS, kKeyMinus}, {SDL_SCANCODE_EQUALS, kKeyEquals},
    {SDL_SCANCODE_BACKSPACE, kKeyBack}, {SDL_SCANCODE_TAB, kKeyTab},
    {SDL_SCANCODE_Q, kKeyQ}, {SDL_SCANCODE_W, kKeyW}, {SDL_SCANCODE_E, kKeyE},
    {SDL_SCANCODE_R, kKeyR}, {SDL_SCANCODE_T, kKeyT}, {SDL_SCANCODE_Y, kKeyY},
    {SDL_SCANCODE_U, kKeyU}, {SDL_SCANCODE_I, kKeyI}, {SDL_SCANCODE_O, kKeyO},
    {SDL_SCANCODE_P, kKeyP}, {SDL_SCANCODE_LEFTBRACKET, kKeyLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kKeyRightBracket}, {SDL_SCANCODE_RETURN, kKeyReturn},
    {SDL_SCANCODE_LCTRL, kKeyLeftControl},
    {SDL_SCANCODE_A, kKeyA}, {SDL_SCANCODE_S, kKeyS}, {SDL_SCANCODE_D, kKeyD},
    {SDL_SCANCODE_F, kKeyF}, {SDL_SCANCODE_G, kKeyG}, {SDL_SCANCODE_H, kKeyH},
    {SDL_SCANCODE_J, kKeyJ}, {SDL_SCANCODE_K, kKeyK}, {SDL_SCANCODE_L, kKeyL},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, kKeyApostrophe},
    {SDL_SCANCODE_GRAVE, kKeyGrave}, {SDL_SCANCODE_LSHIFT, kKeyLeftShift},
    {SDL_SCANCODE_BACKSLASH, kKeyBackslash},
    {SDL_SCANCODE_Z, kKeyZ}, {SDL_SCANCODE_X, kKeyX}, {SDL_SCANCODE_C, kKeyC},
    {SDL_SCANCODE_V, kKeyV}, {SDL_SCANCODE_B, kKeyB}, {SDL_SCANCODE_N, kKeyN},
    {SDL_SCANCODE_M, kKeyM}, {SDL_SCANCODE_COMMA, kKeyComma}, {SDL_SCANCODE_PERIOD, kKeyPeriod},
    {SDL_SCANCODE_SLASH, kKeySlash}, {SDL_SCANCODE_RSHIFT, kKeyRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, kKeyMultiply}, {SDL_SCANCODE_LALT, kKeyLeftAlt},
    {SDL_SCANCODE_SPACE, kKeySpace}, {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock},
    {SDL_SCANCODE_F1, kKeyF1}, {SDL_SCANCODE_F2, kKeyF2}, {SDL_SCANCODE_F3, kKeyF3},
    {SDL_SCANCODE_F4, kKeyF4}, {SDL_SCANCODE_F5, kKeyF5}, {SDL_SCANCODE_F6, kKeyF6},
    {SDL_SCANCODE_F7, kKeyF7}, {SDL_SCANCODE_F8, kKeyF8}, {SDL_SCANCODE_F9, kKeyF9},
    {SDL_SCANCODE_F10, kKeyF10}, {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
    {SDL_SCANCODE_KP_7, kKeyNumpad7}, {SDL_SCANCODE_KP_8, kKeyNumpad8},
    {SDL_SCANCODE_KP_9, kKeyNumpad9}, {SDL_SCANCODE_KP_MINUS, kKeySubtract},
    {SDL_SCANCODE_KP_4, kKeyNumpad4}, {SDL_SCANCODE_KP_5, kKeyNumpad5},
    {SDL_SCANCODE_KP_6, kKeyNumpad6}, {SDL_SCANCODE_KP_PLUS, kKeyAdd},
    {SDL_SCANCODE_KP_1, kKeyNumpad1}, {SDL_SCANCODE_KP_2, kKeyNumpad2},
    {SDL_SCANCODE_KP_3, kKeyNumpad3}, {SDL_SCANCODE_KP_0, kKeyNumpad0},
    {SDL_SCANCODE_KP_PERIOD, kKeyDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, // the extra key left of Z on European boards
    {SDL_SCANCODE_F11, kKeyF11}, {SDL_SCANCODE_F12, kKeyF12},
    {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, // katakana / hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 115}, // ro
    {SDL_SCANCODE_INTERNATIONAL4, 121}, // henkan (convert)
    {SDL_SCANCODE_INTERNATIONAL5, 123}, // muhenkan (no convert)
    {SDL_SCANCODE_INTERNATIONAL3, 125}, // yen
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_KP_ENTER, kKeyNumpadEnter}, {SDL_SCANCODE_RCTRL, kKeyRightControl},
    {SDL_SCANCODE_KP_COMMA, 179}, {SDL_SCANCODE_KP_DIVIDE, kKeyDivide},
    {SDL_SCANCODE_PRINTSCREEN, kKeySysRq}, {SDL_SCANCODE_RALT, kKeyRightAlt},
    {SDL_SCANCODE_PAUSE, kKeyPause}, {SDL_SCANCODE_HOME, kKeyHome},
    {SDL_SCANCODE_UP, kKeyUp}, {SDL_SCANCODE_PAGEUP, kKeyPageUp},
    {SDL_SCANCODE_LEFT, kKeyLeft}, {SDL_SCANCODE_RIGHT, kKeyRight},
    {SDL_SCANCODE_END, kKeyEnd}, {SDL_SCANCODE_DOWN, kKeyDown},
    {SDL_SCANCODE_PAGEDOWN, kKeyPageDown}, {SDL_SCANCODE_INSERT, kKeyInsert},
    {SDL_SCANCODE_DELETE, kKeyDelete}, {SDL_SCANCODE_LGUI, kKeyLeftWindows},
    {SDL_SCANCODE_RGUI, kKeyRightWindows}, {SDL_SCANCODE_APPLICATION, kKeyApps},
    {SDL_SCANCODE_POWER, 222}, {SDL_SCANCODE_SLEEP, 223},
};

// Face and shoulder buttons beyond the first two, in the order of the further bits.
constexpr SDL_GameControllerButton kFurtherButtons[] = {
    SDL_CONTROLLER_BUTTON_X,             // bit 6: west
    SDL_CONTROLLER_BUTTON_Y,             // bit 7: north
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  // bit 8
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, // bit 9
    SDL_CONTROLLER_BUTTON_BACK,          // bit 10
    SDL_CONTROLLER_BUTTON_START,         // bit 11
    SDL_CONTROLLER_BUTTON_LEFTSTICK,     // bit 12
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,    // bit 13
    SDL_CONTROLLER_BUTTON_GUIDE,         // bit 14
    SDL_CONTROLLER_BUTTON_MISC1,         // bit 15
};
// clang-format on

}  // namespace

// Searches the table from the top, so the first row with the scan code decides.
int KeyCodeOfScancode(SDL_Scancode scancode) {
    for (const KeyPair& pair : kKeyTable) {
        if (pair.scancode == scancode) {
            return pair.key;
        }
    }
    return 0;
}

// SDL updates this state as it processes events, so they must be pumped before the call or the
// keys stay as they were. Keys without a row in the table always read as up.
void ReadKeyboard(char keys[256]) {
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const KeyPair& pair : kKeyTable) {
        // SDL's array has count entries; a scan code past its end is taken as up instead of being
        // read.
        if (pair.scancode < count && state[pair.scancode] != 0) {
            keys[pair.key] = 1;
        }
    }
}

namespace {

// The state bit of a controller button, 0 for a button the game has no bit for.
int ControllerButtonBit(int button) {
    // The d-pad shares its direction bits with the left stick, so ReadControllerBits can simply OR
    // the two together.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUp;
    case SDL_CONTROLLER_BUTTON_A: return kPadButton1;
    case SDL_CONTROLLER_BUTTON_B: return kPadButton2;
    default: break;
    }
    // The bit follows from the place in kFurtherButtons: X, the first, gives 1 << 6 = 64, Y gives
    // 128 and the left shoulder 256. Reordering that array moves buttons to other bits.
    int bit = 6;
    for (SDL_GameControllerButton further : kFurtherButtons) {
        if (further == button) {
            return 1 << bit;
        }
        ++bit;
    }
    // A button in neither list adds nothing when the caller ORs the result in.
    return 0;
}

// The default layout of a joystick without a mapping: buttons 1 and 2 (0 and
// 1 to SDL) shoot and cancel, the next ten give bits 6 to 15.
int JoystickButtonBit(int button) {
    // Index 11 is the last that fits, landing on bit 15. The test also keeps a negative or huge
    // index away from the shift below.
    if (button < 0 || button >= 12) {
        return 0;
    }
    // Button index 2 gives 1 << 6, the bit a mapped controller's X has, and index 11 gives 1 <<
    // 15.
    return button == 0 ? kPadButton1 : button == 1 ? kPadButton2 : 1 << (button + 4);
}

// SDL reports a diagonal as two flags together, so each direction is tested by itself: right and
// up held give kPadRight | kPadUp, and a centred hat gives 0.
int HatBits(Uint8 hat) {
    int bits = 0;
    bits |= (hat & SDL_HAT_DOWN) != 0 ? kPadDown : 0;
    bits |= (hat & SDL_HAT_LEFT) != 0 ? kPadLeft : 0;
    bits |= (hat & SDL_HAT_RIGHT) != 0 ? kPadRight : 0;
    bits |= (hat & SDL_HAT_UP) != 0 ? kPadUp : 0;
    return bits;
}

// The slot is written only after a successful open, so a failure leaves it empty for the next
// candidate. The device index shifts as pads come and go, while events and removals carry the
// instance id, so the id is what the slot keeps.
bool OpenController(PadSlot& pad, int device) {
    SDL_GameController* controller = SDL_GameControllerOpen(device);
    if (controller == nullptr) {
        return false;
    }
    pad.controller = controller;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    return true;
}

// Leaves pad.controller null, which is how ReadPadBits and PadBitsPressedBy know to use the
// default joystick layout.
bool OpenJoystick(PadSlot& pad, int device) {
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (joystick == nullptr) {
        return false;
    }
    pad.joystick = joystick;
    pad.id = SDL_JoystickInstanceID(joystick);
    return true;
}

// Stick and buttons are merged by OR, so a stick held left with the d-pad held right gives both
// direction bits; nothing here cancels opposites.
int ReadControllerBits(SDL_GameController* c) {
    int bits = StickBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(button)) != 0) {
            bits |= ControllerButtonBit(button);
        }
    }
    return bits;
}

int ReadJoystickBits(SDL_Joystick* j) {
    int bits = 0;
    // A device with a single axis has no x and y pair to steer with, so its axes are left out.
    if (SDL_JoystickNumAxes(j) >= 2) {
        bits |= StickBits(SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1));
    }
    if (SDL_JoystickNumHats(j) >= 1) {
        bits |= HatBits(SDL_JoystickGetHat(j, 0));
    }
    // All buttons the device reports are polled, but those past the twelfth come back from
    // JoystickButtonBit as 0.
    const int buttons = SDL_JoystickNumButtons(j);
    for (int button = 0; button < buttons; ++button) {
        if (SDL_JoystickGetButton(j, button) != 0) {
            bits |= JoystickButtonBit(button);
        }
    }
    return bits;
}

}  // namespace

// The devices are walked twice so that a mapped controller wins over a plain joystick with a lower
// index: with a joystick at 0 and a controller at 1, device 1 is opened. A filled slot is kept, so
// calling this again does not switch pads.
void OpenFirstPad(PadSlot& pad) {
    if (pad.controller != nullptr || pad.joystick != nullptr) {
        return;
    }
    // SDL gives a negative count on failure, and then neither loop runs.
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i) && OpenController(pad, i)) {
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        // A mapped controller that failed to open above is not tried again as a joystick.
        if (!SDL_IsGameController(i) && OpenJoystick(pad, i)) {
            return;
        }
    }
}

// The index is not needed, because the whole device list is searched again. With a pad already
// open the newcomer is ignored.
void OnPadAdded(PadSlot& pad, int deviceIndex) {
    (void)deviceIndex;
    OpenFirstPad(pad);
}

// Pulling out a pad that is not the open one changes nothing.
void OnPadRemoved(PadSlot& pad, SDL_JoystickID id) {
    if (pad.id != id) {
        return;
    }
    // The slot must be emptied before the search, since OpenFirstPad returns at once when it is
    // filled.
    ClosePad(pad);
    OpenFirstPad(pad);
}

// Works on an empty slot too, as EndKit needs when no pad was opened. Clearing both pointers keeps
// a second call from closing the same device twice.
void ClosePad(PadSlot& pad) {
    if (pad.controller != nullptr) {
        SDL_GameControllerClose(pad.controller);
    }
    if (pad.joystick != nullptr) {
        SDL_JoystickClose(pad.joystick);
    }
    pad.controller = nullptr;
    pad.joystick = nullptr;
    // SDL's instance ids are never negative, so no device event matches an empty slot.
    pad.id = -1;
}

// Each axis is judged alone, so a diagonal sets two bits: (20000, -20000) gives right and up, as
// SDL's y grows downwards. The comparison is strict: 11500 is still at rest and 11501 counts as
// pushed.
int StickBits(int x, int y) {
    int bits = 0;
    bits |= y > kStickDeadZone ? kPadDown : 0;
    bits |= x < -kStickDeadZone ? kPadLeft : 0;
    bits |= x > kStickDeadZone ? kPadRight : 0;
    bits |= y < -kStickDeadZone ? kPadUp : 0;
    return bits;
}

// Like the keyboard, this reads what SDL last recorded, so events must be pumped first.
int ReadPadBits(const PadSlot& pad) {
    if (pad.controller != nullptr) {
        return ReadControllerBits(pad.controller);
    }
    if (pad.joystick != nullptr) {
        return ReadJoystickBits(pad.joystick);
    }
    return 0;
}

// Stick movement is not reported here; it shows only in ReadPadBits.
int PadBitsPressedBy(const PadSlot& pad, const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
        // SDL raises plain joystick events for a mapped controller as well. Testing which handle
        // is open counts a press once, by the layout in use.
        return pad.controller != nullptr && e.cbutton.which == pad.id ? ControllerButtonBit(e.cbutton.button)
                                                                      : 0;
    case SDL_JOYBUTTONDOWN:
        return pad.joystick != nullptr && e.jbutton.which == pad.id ? JoystickButtonBit(e.jbutton.button) : 0;
    // The event carries the hat's whole new position, so rolling from up to up-right reports up
    // again along with right, and centring gives 0. Only hat 0 counts, as in ReadJoystickBits.
    case SDL_JOYHATMOTION:
        return pad.joystick != nullptr && e.jhat.which == pad.id && e.jhat.hat == 0 ? HatBits(e.jhat.value)
                                                                                    : 0;
    default: return 0;
    }
}
