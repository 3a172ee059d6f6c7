/*
 * Turns a replay into a short text link and back. Writing packs seed, counts and spans into bytes,
 * appends a check and encodes the result as text behind the prefix. Reading goes the other way and
 * is strict: length, prefix, alphabet and check are tested before a number is parsed, and the
 * spans must then fill the bytes and the pass count exactly. The replay is reset at the start and
 * filled along the way, so its contents count only when the result is true.
 */
#include "replay/replay_link.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Hashes just the first size bytes, so the reader can leave out the stored check at the end.
uint32_t Check(const std::vector<uint8_t>& bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

// Writes 7 bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void PutVarint(std::vector<uint8_t>& bytes, uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(value));
}

// Reads AC 02 back as 0x2C + (2 << 7) = 300. It stops at end, which keeps it out of the check
// bytes, and gives up after ten bytes that all ask for more. On success at stands behind the
// number.
bool GetVarint(const std::vector<uint8_t>& bytes, size_t end, size_t& at, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= end) {
            return false;
        }
        const uint8_t byte = bytes[at++];
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

// Three bytes give four characters; a rest of two gives three and a rest of one gives two, without
// padding. The single byte FF becomes "_w".
std::string Encode(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t chunk = (static_cast<uint32_t>(bytes[i]) << 16) |
                               (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        const size_t chars = i + 2 < bytes.size() ? 4 : i + 1 < bytes.size() ? 3 : 2;
        for (size_t c = 0; c < chars; ++c) {
            text += kAlphabet[(chunk >> (18 - 6 * c)) & 0x3f];
        }
    }
    return text;
}

bool Decode(const std::string& text, std::vector<uint8_t>& bytes) {
    // One character left over carries only 6 bits, too few for a byte, so no encoded text has this
    // length.
    if (text.size() % 4 == 1) {
        return false;
    }
    uint32_t chunk = 0;
    int bits = 0;
    for (const char c : text) {
        // strchr would also find the terminator of kAlphabet, so a zero character has to be ruled
        // out first.
        const char* found = c != '\0' ? std::strchr(kAlphabet, c) : nullptr;
        if (found == nullptr) {
            return false;
        }
        chunk = (chunk << 6) | static_cast<uint32_t>(found - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(chunk >> bits));
            // Only the bits not yet used stay, at most 6 of them, so chunk cannot overflow at the
            // next shift.
            chunk &= (1u << bits) - 1;
        }
    }
    return chunk == 0;  // the unused low bits of the last character are zero
}

std::string Trimmed(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end &&
           (text[start] == ' ' || text[start] == '\n' || text[start] == '\r' || text[start] == '\t')) {
        ++start;
    }
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\n' || text[end - 1] == '\r' ||
                           text[end - 1] == '\t')) {
        --end;
    }
    return text.substr(start, end - start);
}

}  // namespace

std::string ReplayToLink(const Replay& replay) {
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + 10 + replay.spans.size() * 4);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<uint8_t>(replay.seed >> (8 * i)));
    }
    PutVarint(bytes, static_cast<uint64_t>(replay.passes));
    PutVarint(bytes, replay.spans.size());
    for (const ReplaySpan& span : replay.spans) {
        PutVarint(bytes, static_cast<uint64_t>(span.count));
        // Keys take the low 6 bits and the pad the bits above: keys 14 and pad 01 (hex) give 54. A
        // key bit above the sixth would run into the pad's.
        PutVarint(bytes, span.frame.keys | (span.frame.pad << 6));
    }
    const uint32_t check = Check(bytes, bytes.size());
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(check >> (8 * i)));
    }
    return kReplayLinkPrefix + Encode(bytes);
}

bool LooksLikeReplayLink(const std::string& text) {
    // Only the first 64 characters are copied and trimmed, as the text may be a whole replay file.
    const std::string start = Trimmed(text.substr(0, 64));
    return start.rfind(kReplayLinkPrefix, 0) == 0 ||
           start.rfind(std::string("#") + kReplayLinkPrefix, 0) == 0;
}

bool ReplayFromLink(const std::string& text, Replay& replay, std::string& error) {
    replay = Replay{};
    if (text.size() > kReplayLinkLimit) {
        error = "the link is too long (" + std::to_string(text.size()) + " characters; at most " +
                std::to_string(kReplayLinkLimit) + ")";
        return false;
    }
    std::string body = Trimmed(text);
    if (!body.empty() && body[0] == '#') {
        body.erase(0, 1);
    }
    if (body.rfind(kReplayLinkPrefix, 0) != 0) {
        error = "not a replay link (it does not start with '" + std::string(kReplayLinkPrefix) + "')";
        return false;
    }
    std::vector<uint8_t> bytes;
    // The least a link can hold is 14 bytes: 8 of seed, one for each of the two counts and 4 of
    // check. The subtraction below relies on it.
    if (!Decode(body.substr(std::strlen(kReplayLinkPrefix)), bytes) || bytes.size() < 14) {
        error = "damaged replay link (it is cut short or holds characters a link does not)";
        return false;
    }
    const size_t end = bytes.size() - 4;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) {
        stored |= static_cast<uint32_t>(bytes[end + static_cast<size_t>(i)]) << (8 * i);
    }
    if (stored != Check(bytes, end)) {
        error = "damaged replay link (its check does not match)";
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        replay.seed |= static_cast<uint64_t>(bytes[static_cast<size_t>(i)]) << (8 * i);
    }
    size_t at = 8;
    uint64_t passes = 0;
    uint64_t spans = 0;
    if (!GetVarint(bytes, end, at, passes) || !GetVarint(bytes, end, at, spans) ||
        passes > static_cast<uint64_t>(kReplayMaxPasses) || spans > passes) {
        error = "damaged replay link (bad pass or span count)";
        return false;
    }
    long long total = 0;
    for (uint64_t r = 0; r < spans; ++r) {
        uint64_t count = 0;
        uint64_t buttons = 0;
        if (!GetVarint(bytes, end, at, count) || !GetVarint(bytes, end, at, buttons) || count == 0 ||
            count > passes - static_cast<uint64_t>(total) || buttons >= (1u << 12)) {
            error = "damaged replay link (a bad span)";
            return false;
        }
        const ReplayFrame frame{static_cast<unsigned>(buttons & 0x3f), static_cast<unsigned>(buttons >> 6)};
        replay.spans.push_back(ReplaySpan{static_cast<long long>(count), frame});
        total += static_cast<long long>(count);
    }
    // Bytes left over before the check are refused just as a wrong sum is.
    if (at != end || total != static_cast<long long>(passes)) {
        error = "damaged replay link (its spans do not add up)";
        return false;
    }
    replay.passes = total;
    return true;
}
