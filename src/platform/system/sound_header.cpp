/*
 * Works out how long a WAV sound lasts from its first bytes. The check walks the chunks, keeps the
 * channels, rate and sample width from the format chunk, and at the data chunk turns the byte
 * count into seconds. The format must therefore come before the samples, and both chunks must
 * start within the bytes given.
 */
#include "platform/system/sound_header.h"

#include <cstdint>
#include <cstring>

namespace {

// Built by shifts, so the result does not depend on the machine's byte order or on alignment.
uint32_t Little32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

unsigned Little16(const unsigned char* p) {
    return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
}

bool Named(const unsigned char* p, const char* name) {
    return std::memcmp(p, name, 4) == 0;
}

constexpr unsigned kFormatPcm = 1;
constexpr unsigned kFormatFloat = 3;
constexpr unsigned kFormatExtensible = 0xfffe;

}  // namespace

bool LooksLikeWave(const unsigned char* bytes, size_t size) {
    return size >= 12 && Named(bytes, "RIFF") && Named(bytes + 8, "WAVE");
}

std::string LongSoundReason(double seconds) {
    return "a sound of " + std::to_string(static_cast<long long>(seconds)) + " seconds, longer than the " +
           std::to_string(static_cast<int>(kSoundSecondsLimit)) + " the game holds in memory";
}

std::string CheckWaveHeader(const unsigned char* bytes, size_t size, long long fileSize, double& seconds) {
    if (!LooksLikeWave(bytes, size)) {
        return "not a WAV file";
    }
    unsigned channels = 0;
    unsigned bits = 0;
    uint32_t rate = 0;
    bool format = false;
    // The chunks after the 12-byte RIFF header: a name, a length, the bytes (even-padded).
    for (size_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = bytes + at;
        const uint32_t length = Little32(chunk + 4);
        if (Named(chunk, "fmt ")) {
            // The reads below go up to byte 23 of the chunk, so its 16 fixed bytes must be both
            // declared and present.
            if (length < 16 || at + 8 + 16 > size) {
                return "a damaged WAV file (its format is cut short)";
            }
            const unsigned tag = Little16(chunk + 8);
            channels = Little16(chunk + 10);
            rate = Little32(chunk + 12);
            const unsigned sampleBits = Little16(chunk + 22);
            const bool plain = tag == kFormatPcm || tag == kFormatFloat || tag == kFormatExtensible;
            bits = plain ? sampleBits : 4;
            format = true;
        } else if (Named(chunk, "data")) {
            if (!format || channels == 0 || rate == 0 || bits == 0) {
                return "a damaged WAV file (no usable format before its samples)";
            }
            // A length past the end of the file (a recording cut short) counts what is there.
            const long long there = fileSize - static_cast<long long>(at) - 8;
            const long long data = length < there ? static_cast<long long>(length) : there;
            // Bits over bits per frame: 176,400 bytes of 16-bit stereo are 1,411,200 / 32 = 44,100
            // frames, one second at a rate of 44,100.
            const double frames = static_cast<double>(data) * 8.0 / (static_cast<double>(bits) * channels);
            seconds = frames / rate;
            // By now `seconds` is set, even for a sound refused as too long.
            return seconds > kSoundSecondsLimit ? LongSoundReason(seconds) : "";
        }
        // The pad byte after an odd length is not counted in it: a length of 5 moves on by 8 + 5 +
        // 1 = 14.
        at += 8 + static_cast<size_t>(length) + (length & 1u);
    }
    // Also reached when a long chunk before the samples carries `at` past the bytes given.
    return "a damaged WAV file (no samples in its first " + std::to_string(size / 1024) + " KB)";
}
