// porukaton-sim: the game on the headless kit, driven by a script of held keys, a
// replay file or the autoplayer.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/program.h"
#include "platform/system/stop_signals.h"
#include "replay/replay_io.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "sim/autoplayer.h"
#include "sim/input_script.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"
#include "sim/schedule_csv.h"
#include "sim/sim_options.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"

namespace {

// Reads the --input file: a replay when it says so in its first line, else a script.
// 0, or the exit code after the message.
int ReadInputFile(SimOptions& options, InputScript& script, Replay& replay, bool& replaying) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(options.inputPath, text, error)) {
        std::cerr << "porukaton-sim: " << options.inputPath << ": " << error << "\n";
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
        return AutoplayInput(autoplayer);
    }
    if (replay != nullptr) {
        return ReplayInput(*replay);
    }
    return [&script](const Program&, long long pass) { return InputForPass(script, pass); };
}

// --verify FILE...: one JSON line per file on standard output (and, for a file not
// played, its reason on standard error); the exit code is the worst verdict.
int VerifyFiles(const SimOptions& options) {
    VerifyLimits limits;
    if (options.verifyMaxPasses >= 0) {
        limits.maxPasses = options.verifyMaxPasses;
    }
    if (options.verifyMaxSeconds >= 0.0) {
        limits.maxSeconds = options.verifyMaxSeconds;
    }
    int worst = kVerifyHolds;
    for (const std::string& path : options.verifyPaths) {
        const VerifyVerdict verdict = VerifyReplayFile(path, options.assets, limits);
        if (!verdict.message.empty()) {
            std::cerr << "porukaton-sim: " << verdict.message << "\n";
        }
        std::cout << verdict.json << "\n";
        worst = WorseVerifyCode(worst, verdict.code);
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "porukaton-sim: standard output: error while writing\n";
        return kVerifyUnreadable;
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed --trace - pipe is a write error like a full disk: a message, exit code 2
    // and the replay saved.
    IgnoreBrokenPipes();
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
    if (!options.sharePath.empty()) {
        Replay shared;
        if (!LoadReplayFile(options.sharePath, shared, error)) {
            std::cerr << "porukaton-sim: " << error << "\n";
            return 2;
        }
        std::cout << ReplayToLink(shared) << "\n";
        return 0;
    }
    if (!options.verifyPaths.empty()) {
        return VerifyFiles(options);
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

    const bool recording = !options.recordPath.empty();
    Replay recorded;
    recorded.seed = options.seed;
    ReplayTarget target;
    if (recording && !ClaimReplayTarget(options.recordPath, options.force, recorded, target, error)) {
        std::cerr << "porukaton-sim: " << error << "\n";
        return 2;
    }

    FILE* trace = nullptr;
    const std::string traceName = options.tracePath == "-" ? "standard output" : options.tracePath;
    if (options.tracePath == "-") {
        trace = stdout;
    } else if (!options.tracePath.empty()) {
        trace = std::fopen(options.tracePath.c_str(), "wb");
        if (trace == nullptr) {
            std::cerr << "porukaton-sim: " << options.tracePath
                      << ": cannot write the trace: " << std::strerror(errno) << "\n";
            AbandonReplayTarget(target);
            return 2;
        }
    }

    // SIGINT, SIGTERM and SIGHUP end the run after the pass under way; the replay and
    // the trace are kept.
    CatchStopSignals();
    std::string traceError;  // why writing the trace failed; the run stops there
    SimRun run;
    run.seed = options.seed;
    run.maxPasses = options.frames;
    run.assetRoot = options.assets;
    run.stop = [&traceError] { return StopSignal() != 0 || !traceError.empty(); };
    Autoplayer autoplayer(options.autoplayMode, options.seed);
    run.chooseInput = ChooseInputSource(options, autoplayer, replaying ? &replay : nullptr, script);
    if (recording) {
        run.chooseInput = RecordingInput(run.chooseInput, recorded, &target);
    }
    run.recordDraws = trace != nullptr;  // only the trace reads the kit's draw records
    std::string line;
    if (trace != nullptr) {
        run.afterPass = [&](const Program& p, const HeadlessKit& kit, long long pass) {
            line.clear();
            AppendTraceLine(p, kit, pass, line);
            if (std::fwrite(line.data(), 1, line.size(), trace) != line.size() && traceError.empty()) {
                traceError = std::strerror(errno);
            }
        };
    }
    const SimResult result = RunSimulation(run);

    int code = 0;
    // The replay first: it is kept whatever becomes of the trace.
    if (recording && result.exitCode != 0 && recorded.passes == 0) {
        AbandonReplayTarget(target);  // the run never started: an old file stays as it was
    } else if (recording && !SaveReplaySnapshot(target, recorded)) {
        std::cerr << "porukaton-sim: " << target.error << "\n";
        code = 2;
    }
    if (trace != nullptr) {
        if (std::fflush(trace) != 0 && traceError.empty()) {
            traceError = std::strerror(errno);
        }
        if (trace != stdout && std::fclose(trace) != 0 && traceError.empty()) {
            traceError = std::strerror(errno);
        }
        if (!traceError.empty()) {
            std::cerr << "porukaton-sim: " << traceName << ": error while writing the trace: " << traceError
                      << "\n";
            code = 2;
        }
    }
    if (result.exitCode != 0) {
        std::cerr << "porukaton-sim: the kit could not be started\n";
        return result.exitCode;
    }
    const int signal = StopSignal();
    FILE* summary = trace == stdout ? stderr : stdout;
    std::string ending = result.programEnded ? "" : ", stopped by --frames";
    if (signal != 0) {
        ending = ", stopped by signal " + std::to_string(signal);
    } else if (!traceError.empty()) {
        ending = ", stopped as the trace could not be written";
    }
    std::fprintf(summary, "porukaton-sim: %lld passes run, final scene %d (%s)%s\n", result.passes,
                 result.finalScene, SceneName(result.finalScene), ending.c_str());
    if (summary == stdout && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
        std::cerr << "porukaton-sim: standard output: error while writing: " << std::strerror(errno) << "\n";
        code = 2;
    }
    if (signal != 0 && code == 0) {
        code = 128 + signal;
    }
    return code;
}
