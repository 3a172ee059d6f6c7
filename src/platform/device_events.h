#pragma once

// The device's events as plain data, as a kit hands them to whoever runs it (the
// host): what a key, a joypad button or stick, the window and a dropped file did.
// The kit does the window's own part of each (closing, the focus, the whole
// screen, a pad plugged in) and knows nothing of what the host makes of them.

#include <string>

enum class DeviceEventType {
    KeyDown,             // a key went down (or repeats, held)
    KeyUp,               // a key went up
    PadButton,           // a joypad button went down
    PadStick,            // a joypad's stick moved
    FocusLost,           // the window lost the focus
    Minimised,           // the window was minimised (in a browser: its page was hidden)
    FileDropped,         // a file was dropped on the window
    FullscreenSwitched,  // the player switched the whole screen on or off (Alt+Enter, F11), done
};

struct DeviceEvent {
    DeviceEventType type = DeviceEventType::KeyUp;
    // KeyDown: the game's key code (platform/key_codes.h), 0 for a key the game has
    // no code for; whether it repeats, held; Alt held or F11 (the window's keys, never
    // a menu's); the window's own action (Alt+F4 closing, F11 or Alt+Enter switching
    // the whole screen), which the kit carries out; Escape.
    int key = 0;
    bool repeat = false;
    bool windowKey = false;
    bool windowAction = false;
    bool escape = false;
    // PadButton and PadStick: the event is the pad in use's (not another one plugged in).
    bool padInUse = false;
    // PadButton: the joypad bit of the button (platform/pad_bits.h), -1 for none.
    int padBit = -1;
    // PadStick: the direction bits of the pad in use's left stick, now.
    int stick = 0;
    // FocusLost: the window had the focus before (a window that never had it runs).
    bool everFocused = false;
    // FileDropped: its path.
    std::string path;
};
