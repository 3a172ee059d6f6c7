#pragma once

// Presses that came and went between two reads of the input. The keyboard and
// pad states say only what is down at the moment they are read, so a quick tap
// that starts and ends between two frames would never reach the game. Every
// press is noted as it arrives and reads as down at the next read, even when
// the key is up again by then; the read after that sees the key as it is.
//
// Presses may be noted from another thread than the one that reads them.

#include <atomic>
#include <cstdint>

struct InputLatch {
    std::atomic<uint32_t> keyWords[8] = {};  // one bit per key code (platform/key_codes.h)
    std::atomic<uint32_t> padBits{0};        // joypad state bits
};

// Notes a press of the key code (1 to 255; others are ignored).
void LatchKey(InputLatch& latch, int key);
// Notes presses of joypad state bits.
void LatchPadBits(InputLatch& latch, int bits);

// Sets every key pressed since the last take to 1 in keys[256], and forgets them.
void TakeLatchedKeys(InputLatch& latch, char keys[256]);
// The pad bits pressed since the last take, forgotten from now on.
int TakeLatchedPadBits(InputLatch& latch);

void ClearLatch(InputLatch& latch);
