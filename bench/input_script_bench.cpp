// The runner's script lookup: one pass's input from a script of a million lines (one
// pass each, every key in turn), reported per lookup. The lookup finds the pass's span
// by binary search, so the time grows with the logarithm of the script's length.

#include <benchmark/benchmark.h>

#include <string>

#include "sim/input_script.h"

namespace {

const InputScript& ScriptOfLines(int lines) {
    static InputScript script;
    static int made = 0;
    if (made != lines) {
        const char* const keys[] = {"UP", "DOWN", "LEFT", "RIGHT", "Z", "X", "PAD3"};
        std::string text;
        for (int i = 1; i <= lines; i++) {
            text += std::to_string(i) + " " + keys[i % 7] + "\n";
        }
        script = InputScript{};
        std::string error;
        ParseInputScript(text, "bench", script, error);
        made = lines;
    }
    return script;
}

void BM_InputForPass(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const InputScript& script = ScriptOfLines(lines);
    long long pass = 1;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(InputForPass(script, pass));
        pass = (pass + 7919) % lines + 1;  // spread over the whole script
    }
}
BENCHMARK(BM_InputForPass)->Arg(1000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
