#include "sim/input_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/system/message_text.h"
#include "platform/system/text_fields.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

constexpr KeyName kKeyNames[] = {
    {"UP", kKeyUp}, {"DOWN", kKeyDown}, {"LEFT", kKeyLeft},  {"RIGHT", kKeyRight},
    {"Z", kKeyZ},   {"X", kKeyX},       {"ESC", kKeyEscape},
};

constexpr long long kMostPass = 999999999999999;  // 15 digits

constexpr int kKeyCount = sizeof kKeyNames / sizeof kKeyNames[0];

// One line's input in one word: bit i for the i-th key of kKeyNames, then the 16 pad
// bits, then close.
constexpr int kPadShift = kKeyCount;
constexpr int kCloseBit = kPadShift + 16;
constexpr int kInputBits = kCloseBit + 1;

// Adds one key word to a line's input bits (and, when `keys` is given, its code to
// them in the order written); false for a word that is not a key.
bool ParseKey(std::string_view word, uint32_t& bits, std::vector<int>* keys) {
    for (int i = 0; i < kKeyCount; i++) {
        if (word == kKeyNames[i].name) {
            bits |= 1u << i;
            if (keys != nullptr) {
                keys->push_back(kKeyNames[i].code);
            }
            return true;
        }
    }
    if (word == "CLOSE") {
        bits |= 1u << kCloseBit;
        return true;
    }
    uint64_t bit = 0;
    if (word.size() >= 4 && word.size() <= 5 && word.substr(0, 3) == "PAD" &&
        ParseDecimal(word.substr(3), 15, bit)) {
        bits |= 1u << (kPadShift + bit);
        return true;
    }
    return false;
}

// Where lines with the same input start (+count) or end (-count) holding it. Equal
// edges are merged as they come, so a script of many lines over few spans keeps few.
struct Edge {
    long long at;
    long long count;
    uint32_t bits;
};

bool EdgeBefore(const Edge& a, const Edge& b) {
    return a.at < b.at || (a.at == b.at && a.bits < b.bits);
}

// Sorts the edges and merges those at the same pass with the same input.
void MergeEdges(std::vector<Edge>& edges) {
    std::sort(edges.begin(), edges.end(), EdgeBefore);
    size_t kept = 0;
    for (size_t e = 0; e < edges.size(); e++) {
        if (kept > 0 && edges[kept - 1].at == edges[e].at && edges[kept - 1].bits == edges[e].bits) {
            edges[kept - 1].count += edges[e].count;
        } else {
            edges[kept++] = edges[e];
        }
        if (edges[kept - 1].count == 0) {
            kept -= 1;  // a line ending where a line of the same input starts
        }
    }
    edges.resize(kept);
    edges.shrink_to_fit();
}

// Sweeps over the merged edges, counting how many lines hold each key, pad bit and
// close; a span begins wherever the input held changes.
std::vector<ScriptSpan> MakeSpans(const std::vector<Edge>& edges) {
    std::vector<ScriptSpan> spans;
    long long counts[kInputBits] = {};
    for (size_t e = 0; e < edges.size();) {
        const long long at = edges[e].at;
        for (; e < edges.size() && edges[e].at == at; e++) {
            for (int bit = 0; bit < kInputBits; bit++) {
                counts[bit] += (edges[e].bits >> bit) & 1u ? edges[e].count : 0;
            }
        }
        ScriptSpan span{at, 0, 0, counts[kCloseBit] > 0};
        for (int i = 0; i < kKeyCount; i++) {
            span.keys |= counts[i] > 0 ? 1u << i : 0u;
        }
        for (int bit = 0; bit < 16; bit++) {
            span.pad |= counts[kPadShift + bit] > 0 ? 1 << bit : 0;
        }
        if (spans.empty() || span.keys != spans.back().keys || span.pad != spans.back().pad ||
            span.close != spans.back().close) {
            spans.push_back(span);
        }
    }
    spans.shrink_to_fit();
    return spans;
}

// The separators of words, as the C locale's isspace has them.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next word of the text from `at` up to `end`, "" when there is none.
std::string_view NextWord(const std::string& text, size_t& at, size_t end) {
    while (at < end && IsSpace(text[at])) {
        at++;
    }
    const size_t start = at;
    while (at < end && !IsSpace(text[at])) {
        at++;
    }
    return std::string_view(text).substr(start, at - start);
}

}  // namespace

bool ParseInputScript(const std::string& text, const std::string& name, InputScript& script,
                      std::string& error, std::vector<ScriptLine>* lines) {
    std::vector<Edge> edges;
    size_t mergeAt = 1 << 16;
    long long lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        size_t at = start;
        start = end + 1;
        lineNumber += 1;
        end = static_cast<size_t>(std::find(text.begin() + static_cast<std::ptrdiff_t>(at),
                                            text.begin() + static_cast<std::ptrdiff_t>(end), '#') -
                                  text.begin());  // a comment runs to the end of the line
        // A CR at the end (Windows line endings) is a space like any other.
        const std::string_view range = NextWord(text, at, end);
        if (range.empty()) {
            continue;
        }
        auto where = [&] { return name + ":" + std::to_string(lineNumber) + ": "; };
        ScriptLine line{0, 0, {}, 0, false};
        const size_t dash = range.find('-');
        const std::string_view fromText = range.substr(0, dash);
        const std::string_view toText = dash == std::string_view::npos ? fromText : range.substr(dash + 1);
        if (!ParseDecimal(fromText, 1ll, kMostPass, line.from) ||
            !ParseDecimal(toText, 1ll, kMostPass, line.to)) {
            error = where() + "bad pass number or range " + QuoteForMessage(std::string(range)) +
                    " (expected FROM or FROM-TO, from 1 up)";
            return false;
        }
        if (line.to < line.from) {
            error = where() + "range " + QuoteForMessage(std::string(range)) + " ends before it starts";
            return false;
        }
        uint32_t bits = 0;
        for (std::string_view word = NextWord(text, at, end); !word.empty(); word = NextWord(text, at, end)) {
            if (!ParseKey(word, bits, lines != nullptr ? &line.keys : nullptr)) {
                error = where() + "unknown key " + QuoteForMessage(std::string(word)) +
                        " (keys: UP DOWN LEFT RIGHT Z X ESC PAD0-PAD15 CLOSE)";
                return false;
            }
        }
        if (lines != nullptr) {
            line.pad = static_cast<int>((bits >> kPadShift) & 0xffffu);
            line.close = ((bits >> kCloseBit) & 1u) != 0;
            lines->push_back(line);
        }
        if (bits == 0) {
            continue;  // holds nothing
        }
        edges.push_back(Edge{line.from, 1, bits});
        edges.push_back(Edge{line.to + 1, -1, bits});
        if (edges.size() >= mergeAt) {
            MergeEdges(edges);
            mergeAt = std::max<size_t>(1 << 16, edges.size() * 2);
        }
    }
    MergeEdges(edges);
    script.spans = MakeSpans(edges);
    return true;
}

FrameInput InputForPass(const InputScript& script, long long pass) {
    FrameInput input;
    const auto after = std::upper_bound(script.spans.begin(), script.spans.end(), pass,
                                        [](long long p, const ScriptSpan& span) { return p < span.from; });
    if (after == script.spans.begin()) {
        return input;
    }
    const ScriptSpan& span = *(after - 1);
    for (int i = 0; i < kKeyCount; i++) {
        if ((span.keys >> i) & 1u) {
            input.keys[kKeyNames[i].code] = 1;
        }
    }
    input.pad = span.pad;
    input.close = span.close;
    return input;
}
