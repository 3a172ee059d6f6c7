#include "sim/input_script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/key_codes.h"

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
            error = where + "bad pass number or range '" + range + "' (expected FROM or FROM-TO, from 1 up)";
            return false;
        }
        if (line.to < line.from) {
            error = where + "range '" + range + "' ends before it starts";
            return false;
        }
        std::string word;
        while (words >> word) {
            if (!ParseKey(word, line)) {
                error =
                    where + "unknown key '" + word + "' (keys: UP DOWN LEFT RIGHT Z X ESC PAD0-PAD15 CLOSE)";
                return false;
            }
        }
        script.lines.push_back(line);
    }
    return true;
}

FrameInput InputForPass(const InputScript& script, long long pass) {
    FrameInput input;
    for (const ScriptLine& line : script.lines) {
        if (pass < line.from || pass > line.to) {
            continue;
        }
        for (int code : line.keys) {
            input.keys[code] = 1;
        }
        input.pad |= line.pad;
        input.close = input.close || line.close;
    }
    return input;
}
