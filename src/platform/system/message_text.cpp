/*
 * Builds the quoted text byte by byte, so the limit counts input bytes and the result can be
 * longer.
 */
#include "platform/system/message_text.h"

#include <cstdio>

std::string QuoteForMessage(const std::string& text, size_t limit) {
    std::string out = "'";
    const size_t shown = text.size() < limit ? text.size() : limit;
    for (size_t i = 0; i < shown; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The quote and the backslash are escaped as well, so neither can be mistaken for the
        // closing quote or an escape: ' becomes \x27.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    out += shown < text.size() ? "'..." : "'";
    return out;
}
