// porukaton-sim: the game on the headless kit, driven by a script of held keys, a
// replay file or the autoplayer.

#include <cstdio>
#include <iostream>
#include <string>

#include "app/program.h"
#include "replay/replay_file.h"
#include "sim/autoplayer.h"
#include "sim/input_script.h"
#include "sim/replay_input.h"
#include "sim/schedule_csv.h"
#include "sim/sim_options.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"

namespace {

// False when the file cannot be opened or read (a folder opens but cannot be read).
bool ReadWholeFile(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

// Reads the --input file: a replay when it says so in its first line, else a script.
// 0, or the exit code after the message.
int ReadInputFile(SimOptions& options, InputScript& script, Replay& replay, bool& replaying) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(options.inputPath, text)) {
        std::cerr << "porukaton-sim: " << options.inputPath << ": cannot read the input file\n";
        return 2;
    }
    if (!LooksLikeReplay(text)) {
        if (!ParseInputScript(text, options.inputPath, script, error)) {
            std::cerr << "porukaton-sim: " << error << "\n";
            return 2;
        }
        return 0;
    }
    if (!ReadReplay(text, replay, error)) {
        std::cerr << "porukaton-sim: " << options.inputPath << ": " << error << "\n";
        return 2;
    }
    if (options.seedGiven && options.seed != replay.seed) {
        std::cerr << "porukaton-sim: " << options.inputPath << ": the replay brings its own seed ("
                  << replay.seed << "); leave out --seed\n";
        return 2;
    }
    options.seed = replay.seed;
    replaying = true;
    return 0;
}

// Where each pass's input comes from: the autoplayer, the replay (when there is one)
// or the script.
InputChooser ChooseInputSource(const SimOptions& options, Autoplayer& autoplayer, const Replay* replay,
                               const InputScript& script) {
    if (options.autoplay) {
        return [&autoplayer](const Program& p, long long) { return ChooseAutoplayInput(autoplayer, p); };
    }
    if (replay != nullptr) {
        return ReplayInput(*replay);
    }
    return [&script](const Program&, long long pass) { return InputForPass(script, pass); };
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        std::cerr << "porukaton-sim: " << error << "\n" << kSimUsage;
        return 2;
    }
    if (options.help) {
        std::cout << kSimUsage;
        return 0;
    }
    if (options.dumpSchedule) {
        std::cout << ScheduleCsv();
        return 0;
    }

    InputScript script;
    Replay replay;
    bool replaying = false;
    if (!options.inputPath.empty()) {
        const int failed = ReadInputFile(options, script, replay, replaying);
        if (failed != 0) {
            return failed;
        }
    }

    std::FILE* recordFile = nullptr;
    Replay recording;
    recording.seed = options.seed;
    if (!options.recordPath.empty()) {
        recordFile = OpenReplayForWriting(options.recordPath, options.force, error);
        if (recordFile == nullptr) {
            std::cerr << "porukaton-sim: " << error << "\n";
            return 2;
        }
    }

    FILE* trace = nullptr;
    if (options.tracePath == "-") {
        trace = stdout;
    } else if (!options.tracePath.empty()) {
        trace = std::fopen(options.tracePath.c_str(), "wb");
        if (trace == nullptr) {
            std::cerr << "porukaton-sim: " << options.tracePath << ": cannot write the trace\n";
            return 2;
        }
    }

    SimRun run;
    run.seed = options.seed;
    run.maxPasses = options.frames;
    run.assetRoot = options.assets;
    Autoplayer autoplayer(options.autoplayMode, options.seed);
    run.chooseInput = ChooseInputSource(options, autoplayer, replaying ? &replay : nullptr, script);
    if (recordFile != nullptr) {
        run.chooseInput = RecordingInput(run.chooseInput, recording);
    }
    std::string line;
    if (trace != nullptr) {
        run.afterPass = [&](const Program& p, const HeadlessKit& kit, long long pass) {
            line.clear();
            AppendTraceLine(p, kit, pass, line);
            std::fwrite(line.data(), 1, line.size(), trace);
        };
    }
    const SimResult result = RunSimulation(run);
    if (trace != nullptr && trace != stdout && std::fclose(trace) != 0) {
        std::cerr << "porukaton-sim: " << options.tracePath << ": error while writing the trace\n";
        return 2;
    }
    if (recordFile != nullptr && !SaveReplayFile(recordFile, options.recordPath, recording, error)) {
        std::cerr << "porukaton-sim: " << error << "\n";
        return 2;
    }
    if (result.exitCode != 0) {
        std::cerr << "porukaton-sim: the kit could not be started\n";
        return result.exitCode;
    }
    std::fprintf(trace == stdout ? stderr : stdout, "porukaton-sim: %lld passes run, final scene %d (%s)%s\n",
                 result.passes, result.finalScene, SceneName(result.finalScene),
                 result.programEnded ? "" : ", stopped by --frames");
    return 0;
}
