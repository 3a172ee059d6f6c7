#pragma once

// The joypad's state as ReadPadButtons returns it (platform/kit.h), one bit a button:
// the directions, the face buttons by their places, the shoulders and Start. The game
// reads the first six (down, left, right, up, its shot and its cancel); the kits, the
// key bindings and the replays name the bits from here.

constexpr int kPadDownBit = 0;
constexpr int kPadLeftBit = 1;
constexpr int kPadRightBit = 2;
constexpr int kPadUpBit = 3;
constexpr int kPadSouth = 4;  // the game's shot
constexpr int kPadEast = 5;   // the game's cancel
constexpr int kPadWest = 6;
constexpr int kPadNorth = 7;
constexpr int kPadLeftShoulder = 8;
constexpr int kPadRightShoulder = 9;
constexpr int kPadStart = 11;  // opens and closes the pause menu; never the game's

// The same as masks.
constexpr int kPadDown = 1 << kPadDownBit;
constexpr int kPadLeft = 1 << kPadLeftBit;
constexpr int kPadRight = 1 << kPadRightBit;
constexpr int kPadUp = 1 << kPadUpBit;
constexpr int kPadButton1 = 1 << kPadSouth;
constexpr int kPadButton2 = 1 << kPadEast;
// The six bits the game reads.
constexpr int kGamePadBits = kPadDown | kPadLeft | kPadRight | kPadUp | kPadButton1 | kPadButton2;
