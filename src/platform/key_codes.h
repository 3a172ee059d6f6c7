/*
 * Names the positions in the array ReadAllKeys fills, so a key test reads as keys[kKeyZ]. The enum
 * is unscoped, so a name serves as an index without a cast. The values follow the keyboard's
 * layout, not the alphabet or the digits, and must stay as the scan-code set has them.
 */
#pragma once

// Keyboard key codes as ReadAllKeys indexes them (the classic PC scan-code set).
// clang-format off
enum KeyCode : int {
    kKeyEscape = 1,
    // Digit d is d + 1 for 1 to 9 only; 0 comes after 9, at 11.
    kKey1 = 2, kKey2 = 3, kKey3 = 4, kKey4 = 5, kKey5 = 6, kKey6 = 7, kKey7 = 8, kKey8 = 9,
    kKey9 = 10, kKey0 = 11, kKeyMinus = 12, kKeyEquals = 13, kKeyBack = 14, kKeyTab = 15,
    kKeyQ = 16, kKeyW = 17, kKeyE = 18, kKeyR = 19, kKeyT = 20, kKeyY = 21, kKeyU = 22,
    kKeyI = 23, kKeyO = 24, kKeyP = 25, kKeyLeftBracket = 26, kKeyRightBracket = 27,
    kKeyReturn = 28, kKeyLeftControl = 29, kKeyA = 30, kKeyS = 31, kKeyD = 32, kKeyF = 33,
    kKeyG = 34, kKeyH = 35, kKeyJ = 36, kKeyK = 37, kKeyL = 38, kKeySemicolon = 39,
    kKeyApostrophe = 40, kKeyGrave = 41, kKeyLeftShift = 42, kKeyBackslash = 43,
    kKeyZ = 44, kKeyX = 45, kKeyC = 46, kKeyV = 47, kKeyB = 48, kKeyN = 49, kKeyM = 50,
    kKeyComma = 51, kKeyPeriod = 52, kKeySlash = 53, kKeyRightShift = 54, kKeyMultiply = 55,
    kKeyLeftAlt = 56, kKeySpace = 57, kKeyCapsLock = 58,
    kKeyF1 = 59, kKeyF2 = 60, kKeyF3 = 61, kKeyF4 = 62, kKeyF5 = 63, kKeyF6 = 64,
    kKeyF7 = 65, kKeyF8 = 66, kKeyF9 = 67, kKeyF10 = 68, kKeyNumLock = 69, kKeyScrollLock = 70,
    // The numpad runs by rows from the top, 7 8 9 first, so its digits cannot be computed from one
    // base.
    kKeyNumpad7 = 71, kKeyNumpad8 = 72, kKeyNumpad9 = 73, kKeySubtract = 74, kKeyNumpad4 = 75,
    kKeyNumpad5 = 76, kKeyNumpad6 = 77, kKeyAdd = 78, kKeyNumpad1 = 79, kKeyNumpad2 = 80,
    // F11 and F12 do not follow F10 (68), so counting up from kKeyF1 works only as far as F10.
    kKeyNumpad3 = 81, kKeyNumpad0 = 82, kKeyDecimal = 83, kKeyF11 = 87, kKeyF12 = 88,
    // Several of these are a main key's code plus 128: numpad Enter is 28 + 128 = 156, right
    // Control 29 + 128 = 157.
    kKeyNumpadEnter = 156, kKeyRightControl = 157, kKeyDivide = 181, kKeySysRq = 183,
    kKeyRightAlt = 184, kKeyPause = 197, kKeyHome = 199,
    kKeyUp = 200, kKeyPageUp = 201, kKeyLeft = 203, kKeyRight = 205, kKeyEnd = 207,
    kKeyDown = 208, kKeyPageDown = 209, kKeyInsert = 210, kKeyDelete = 211,
    kKeyLeftWindows = 219, kKeyRightWindows = 220, kKeyApps = 221,
};
// clang-format on
