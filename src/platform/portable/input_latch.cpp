/*
 * Notes presses as bits in atomic words and takes them by swapping each word with zero, so a press
 * arriving during a take is kept for this read or the next.
 */
#include "platform/portable/input_latch.h"

void LatchKey(InputLatch& latch, int key) {
    if (key <= 0 || key > 255) {
        return;
    }
    // Key 65 sets bit 1 of word 2.
    latch.keyWords[key / 32].fetch_or(uint32_t{1} << (key % 32));
}

void LatchPadBits(InputLatch& latch, int bits) {
    latch.padBits.fetch_or(static_cast<uint32_t>(bits));
}

void TakeLatchedKeys(InputLatch& latch, char keys[256]) {
    for (int word = 0; word < 8; ++word) {
        const uint32_t pressed = latch.keyWords[word].exchange(0);
        for (int bit = 0; bit < 32; ++bit) {
            if ((pressed & (uint32_t{1} << bit)) != 0) {
                keys[word * 32 + bit] = 1;
            }
        }
    }
}

int TakeLatchedPadBits(InputLatch& latch) {
    return static_cast<int>(latch.padBits.exchange(0));
}

void ClearLatch(InputLatch& latch) {
    for (std::atomic<uint32_t>& word : latch.keyWords) {
        word = 0;
    }
    latch.padBits = 0;
}
