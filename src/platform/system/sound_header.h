#pragma once

// A WAV sound's length read from its header, before anything decodes it: a small file
// can hold hours of 8 kHz samples, which the mixer would turn into gigabytes of its own.

#include <cstddef>
#include <string>

// The longest sound the game holds decoded in memory: 180 seconds, some 32 MB in the
// mixer's format (44,100 stereo 16-bit frames a second). The game's longest effect
// lasts a few seconds; its long tracks are streamed.
constexpr double kSoundSecondsLimit = 180.0;
constexpr long long kMixerBytesPerSecond = 44100 * 2 * 2;

// True when `bytes` starts as a RIFF WAVE file does.
bool LooksLikeWave(const unsigned char* bytes, size_t size);

// "" when `bytes`, the first bytes of a WAV file of `fileSize` bytes, describe a sound
// of at most kSoundSecondsLimit seconds (its length in `seconds`); otherwise why not,
// e.g. "a sound of 7864 seconds, longer than the 180 the game holds in memory".
// Compressed samples are counted at 4 bits each, the densest coding the decoder reads.
std::string CheckWaveHeader(const unsigned char* bytes, size_t size, long long fileSize, double& seconds);

// The reason for a sound of `seconds` past kSoundSecondsLimit.
std::string LongSoundReason(double seconds);
