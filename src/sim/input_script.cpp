#include "sim/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/key_codes.h"
#include "platform/system/message_text.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

constexpr KeyName kKeyNames[] = {
    {"UP", kKeyUp}, {"DOWN", kKeyDown}, {"LEFT", kKeyLeft},  {"RIGHT", kKeyRight},
    {"Z", kKeyZ},   {"X", kKeyX},       {"ESC", kKeyEscape},
};

bool ParsePassNumber(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 15) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    value = std::strtoll(text.c_str(), nullptr, 10);
    return value >= 1;
}

bool ParseKey(const std::string& word, ScriptLine& line) {
    for (const KeyName& k : kKeyNames) {
        if (word == k.name) {
            line.keys.push_back(k.code);
            return true;
        }
    }
    if (word == "CLOSE") {
        line.close = true;
        return true;
    }
    if (word.size() >= 4 && word.size() <= 5 && word.compare(0, 3, "PAD") == 0) {
        long long bit = 0;
        const std::string digits = word.substr(3);
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        bit = std::strtoll(digits.c_str(), nullptr, 10);
        if (bit > 15) {
            return false;
        }
        line.pad |= 1 << bit;
        return true;
    }
    return false;
}

constexpr int kKeyCount = sizeof kKeyNames / sizeof kKeyNames[0];

int KeyIndex(int code) {
    for (int i = 0; i < kKeyCount; i++) {
        if (kKeyNames[i].code == code) {
            return i;
        }
    }
    return 0;
}

// Where a line starts (+1) or ends (-1) holding its keys.
struct Edge {
    long long at;
    int step;
    const ScriptLine* line;
};

// Sweeps over the lines' starts and ends, counting how many lines hold each key,
// pad bit and close; a span begins wherever a count changes.
std::vector<ScriptSpan> MakeSpans(const std::vector<ScriptLine>& lines) {
    std::vector<Edge> edges;
    edges.reserve(lines.size() * 2);
    for (const ScriptLine& line : lines) {
        edges.push_back(Edge{line.from, 1, &line});
        edges.push_back(Edge{line.to + 1, -1, &line});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.at < b.at; });
    std::vector<ScriptSpan> spans;
    long long keyCounts[kKeyCount] = {};
    long long padCounts[16] = {};
    long long closeCount = 0;
    for (size_t e = 0; e < edges.size();) {
        const long long at = edges[e].at;
        for (; e < edges.size() && edges[e].at == at; e++) {
            const ScriptLine& line = *edges[e].line;
            for (const int code : line.keys) {
                keyCounts[KeyIndex(code)] += edges[e].step;
            }
            for (int bit = 0; bit < 16; bit++) {
                padCounts[bit] += (line.pad >> bit) & 1 ? edges[e].step : 0;
            }
            closeCount += line.close ? edges[e].step : 0;
        }
        ScriptSpan span{at, 0, 0, closeCount > 0};
        for (int i = 0; i < kKeyCount; i++) {
            span.keys |= keyCounts[i] > 0 ? 1u << i : 0u;
        }
        for (int bit = 0; bit < 16; bit++) {
            span.pad |= padCounts[bit] > 0 ? 1 << bit : 0;
        }
        spans.push_back(span);
    }
    return spans;
}

}  // namespace

bool ParseInputScript(const std::string& text, const std::string& name, InputScript& script,
                      std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        lineNumber += 1;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();  // a script saved with Windows line endings
        }
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) {
            raw.resize(hash);
        }
        std::istringstream words(raw);
        std::string range;
        if (!(words >> range)) {
            continue;
        }
        const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        ScriptLine line{0, 0, {}, 0, false};
        const size_t dash = range.find('-');
        const std::string fromText = range.substr(0, dash);
        const std::string toText = dash == std::string::npos ? fromText : range.substr(dash + 1);
        if (!ParsePassNumber(fromText, line.from) || !ParsePassNumber(toText, line.to)) {
            error = where + "bad pass number or range " + QuoteForMessage(range) +
                    " (expected FROM or FROM-TO, from 1 up)";
            return false;
        }
        if (line.to < line.from) {
            error = where + "range " + QuoteForMessage(range) + " ends before it starts";
            return false;
        }
        std::string word;
        while (words >> word) {
            if (!ParseKey(word, line)) {
                error = where + "unknown key " + QuoteForMessage(word) +
                        " (keys: UP DOWN LEFT RIGHT Z X ESC PAD0-PAD15 CLOSE)";
                return false;
            }
        }
        script.lines.push_back(line);
    }
    script.spans = MakeSpans(script.lines);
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
