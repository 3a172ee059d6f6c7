/*
 * Draws tokens and seeds from the kernel's random source and digests text with OpenSSL. NewToken
 * and NewSeed both go through OsRandomBytes, whose failure callers must check for: an empty token
 * or a false result.
 */
#include "board/board_secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>

namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High half first: 0xA7 becomes 'a7'.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

bool OsRandomBytes(void* out, size_t count) {
    auto* at = static_cast<unsigned char*>(out);
    while (count > 0) {
        // getrandom may be cut short by a signal, with fewer bytes or EINTR; the loop carries on
        // from where it stopped.
        const ssize_t got = getrandom(at, count, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

std::string NewToken() {
    unsigned char bytes[32];
    if (!OsRandomBytes(bytes, sizeof bytes)) {
        return "";
    }
    return Hex(bytes, sizeof bytes);
}

bool NewSeed(uint64_t& seed) {
    return OsRandomBytes(&seed, sizeof seed);
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}
