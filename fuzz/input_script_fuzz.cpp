// Any bytes given to the runner's script reader: it refuses or accepts without a
// crash, a refusal names the line, and each pass of an accepted script holds what the
// lines covering it say.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/input_script.h"

namespace {

// What the lines covering `pass` hold, line by line.
FrameInput Expected(const std::vector<ScriptLine>& lines, long long pass) {
    FrameInput want;
    for (const ScriptLine& line : lines) {
        if (pass >= line.from && pass <= line.to) {
            for (const int code : line.keys) {
                want.keys[code] = 1;
            }
            want.pad |= line.pad;
            want.close = want.close || line.close;
        }
    }
    return want;
}

void Check(const InputScript& script, const std::vector<ScriptLine>& lines, long long pass) {
    const FrameInput got = InputForPass(script, pass);
    const FrameInput want = Expected(lines, pass);
    if (std::string(got.keys, 256) != std::string(want.keys, 256) || got.pad != want.pad ||
        got.close != want.close) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ParseInputScript(text, "fuzz", script, error, &lines)) {
        if (error.rfind("fuzz:", 0) != 0 || error.size() > 200) {
            std::abort();  // a refusal names the line and quotes only a short piece
        }
        return 0;
    }
    Check(script, lines, 1);
    // The edges of the first lines: enough to meet every kind of overlap, few enough to stay quick.
    for (size_t i = 0; i < lines.size() && i < 64; i++) {
        const ScriptLine& line = lines[i];
        Check(script, lines, line.from);
        Check(script, lines, line.to);
        Check(script, lines, line.to + 1);
        if (line.from > 1) {
            Check(script, lines, line.from - 1);
        }
    }
    return 0;
}
