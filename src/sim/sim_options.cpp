/*
 * Turns the command line into a SimOptions and refuses combinations that make no sense together.
 * One loop reads the words from left to right, each option taking its value from the next word,
 * and stores what it finds. The checks between options come after the loop, so the order in which
 * the options were typed does not matter to them. The first problem ends the parse with false and
 * one message in `error`, which main prints together with the usage text.
 */
#include "sim/sim_options.h"

#include <cstdint>
#include <cstdlib>

#include "platform/system/message_text.h"
#include "platform/system/text_fields.h"

// Printed by main for --help and after a parse error. The default budgets named here (10000000
// passes, 60 seconds) repeat those of VerifyLimits, so a change to one needs the other.
const char* const kSimUsage =
    "usage: porukaton-sim [--seed N] [--frames N] [--input FILE | --autoplay[=MODE]]\n"
    "                     [--trace FILE] [--record FILE [--force]] [--assets DIR]\n"
    "       porukaton-sim --verify FILE... [--max-passes N] [--max-seconds S]\n"
    "                     [--assets DIR]\n"
    "       porukaton-sim --share FILE\n"
    "       porukaton-sim --dump-schedule\n"
    "Runs the game without a window, as fast as the machine allows.\n"
    "  --seed N        seed of the random numbers (default 1)\n"
    "  --frames N      run at most N loop passes (default: until the program ends)\n"
    "  --input FILE    held keys per pass: either a replay file recorded by the game\n"
    "                  (--record), which brings its own seed, or a script of lines\n"
    "                  'FROM[-TO] KEY...' with keys UP DOWN LEFT RIGHT Z X ESC\n"
    "                  PAD0-PAD15 CLOSE; '#' starts a comment\n"
    "  --autoplay[=MODE]  let the autoplayer play from the title. MODE is 'clear'\n"
    "                  (the default: exactly 48 credits, then the clear screen ends the\n"
    "                  program), 'timeout' (the year runs out, back to the title, quit)\n"
    "                  or 'overshoot' (47 to 49 at once, then the never-ending year\n"
    "                  through all four spans, then the window is closed) or 'random'\n"
    "                  (random keys and joypad bits, X on the title excepted: a soak).\n"
    "                  The seed also sets how long it waits before it starts to play.\n"
    "  --trace FILE    write one JSON line per pass ('-' for standard output)\n"
    "  --record FILE   write the run's seed and buttons as a replay file, which the\n"
    "                  game plays back with --replay, saved every few seconds and at\n"
    "                  the end (also on SIGINT, SIGTERM or SIGHUP); an existing file\n"
    "                  is kept unless --force is given\n"
    "  --assets DIR    folder the game's files are read from (default: the current one)\n"
    "  --verify FILE...  play each replay (a file, or a file holding a share link) and\n"
    "                  check the result its header claims; prints one JSON line per\n"
    "                  file (file, verdict, code, claim, outcome, clearPass, credits,\n"
    "                  passes, gameVersion, rules, claimedSpeed, games; a file not\n"
    "                  played: file, verdict, code, error). Codes: 0 the claim holds,\n"
    "                  1 it does not, 2 the file cannot be read or is damaged, 3 a\n"
    "                  replay of other rules (not played), 4 an old replay that claims\n"
    "                  nothing (played), 5 over the budget (not played, or stopped).\n"
    "                  The exit code is the worst of them: false (1) before unreadable\n"
    "                  (2), over budget (5), other rules (3), no claim (4), holds (0).\n"
    "                  claimedSpeed is the replay's word, not proven by playing it\n"
    "  --max-passes N  with --verify: refuse, before playing it, a replay of more than\n"
    "                  N passes (default 10000000, some 46 hours of play)\n"
    "  --max-seconds S with --verify: stop a replay's verification after S seconds\n"
    "                  (default 60; 0: no limit)\n"
    "  --share FILE    print the replay as a share link's fragment (r1.…), which the\n"
    "                  web page plays after its '#', and the game's --replay reads\n"
    "                  from a file that holds it\n"
    "  --dump-schedule print the spawn schedule as CSV and exit\n";

namespace {

// The upper bound given to ParseDecimal. It fits a long long with room to spare, so the casts of
// the parsed numbers keep their value.
constexpr uint64_t kMostPasses = 1000000000000;  // --frames and --max-passes

// A number of seconds: digits with at most one decimal point, at most a day.
bool ParseSeconds(const char* text, double& seconds) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    int points = 0;
    int digits = 0;
    // The characters are checked by hand because strtod alone would also take signs, exponents,
    // leading spaces, "inf" and "nan". Here "1.5" and ".5" pass, while "1e3" and "-1" stop at the
    // first character that is neither digit nor point.
    for (const char* c = text; *c != '\0'; c++) {
        if (*c == '.') {
            points += 1;
        } else if (*c >= '0' && *c <= '9') {
            digits += 1;
        } else {
            return false;
        }
    }
    // Refuses "1.2.3" for its two points and "." for having no digit.
    if (points > 1 || digits == 0) {
        return false;
    }
    seconds = std::strtod(text, nullptr);
    // The bound is inclusive: 86400 passes and 86401 does not. It also keeps the deadline computed
    // from this number small. `seconds` is set even when the answer is false, so a caller must
    // look at the result first.
    return seconds <= 86400.0;
}

}  // namespace

// On false, `options` may be partly filled and is not to be used. An option given twice keeps its
// last value, except --verify, which adds to its list.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Only a look ahead: the word is not used up until needValue is called, and it is null
        // after the last word.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (value == nullptr) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Steps over the value so that the loop does not read it as an option. With --seed at
            // 1, i becomes 2 and the loop goes on at 3; `value` was fetched before and still
            // points at word 2. The value may begin with a dash, which lets --trace take "-".
            i += 1;
            return true;
        };
        uint64_t number = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--dump-schedule") {
            options.dumpSchedule = true;
        } else if (arg == "--seed") {
            if (!needValue()) {
                return false;
            }
            if (!ParseDecimal(value, UINT64_MAX, number)) {
                error = "bad number for --seed: " + QuoteForMessage(value);
                return false;
            }
            options.seed = number;
            // Tells a typed seed from the default. A replay given with --input refuses a typed
            // seed that differs from its own, and the checks below count it as an option of a
            // normal run.
            options.seedGiven = true;
        } else if (arg == "--frames") {
            if (!needValue()) {
                return false;
            }
            if (!ParseDecimal(value, kMostPasses, number)) {
                error = "bad number for --frames: " + QuoteForMessage(value);
                return false;
            }
            options.frames = static_cast<long long>(number);
        } else if (arg == "--input") {
            if (!needValue()) {
                return false;
            }
            options.inputPath = value;
        } else if (arg == "--trace") {
            if (!needValue()) {
                return false;
            }
            options.tracePath = value;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
            // Set outright, so that a plain --autoplay after --autoplay=random goes back to the
            // clear mode.
            options.autoplayMode = AutoplayMode::Clear;
        } else if (arg.compare(0, 11, "--autoplay=") == 0) {
            options.autoplay = true;
            // 11 is the length of "--autoplay=", so "--autoplay=timeout" leaves "timeout".
            if (!ParseAutoplayMode(arg.substr(11), options.autoplayMode)) {
                error = "unknown autoplay mode " + QuoteForMessage(arg.substr(11)) +
                        " (clear, timeout, overshoot or random)";
                return false;
            }
        } else if (arg == "--record") {
            if (!needValue()) {
                return false;
            }
            options.recordPath = value;
        } else if (arg == "--share") {
            if (!needValue()) {
                return false;
            }
            options.sharePath = value;
        } else if (arg == "--verify") {
            if (!needValue()) {
                return false;
            }
            // The first file is taken as it stands; the loop then goes on up to a word starting
            // with two dashes. "--verify a b --max-passes 5" gives the files a and b, and a word
            // with a single dash would still count as a file.
            options.verifyPaths.push_back(value);
            // Every following word that is not an option is one more replay.
            while (i + 1 < argc && std::string(argv[i + 1]).compare(0, 2, "--") != 0) {
                i += 1;
                options.verifyPaths.push_back(argv[i]);
            }
        } else if (arg == "--max-passes") {
            if (!needValue()) {
                return false;
            }
            if (!ParseDecimal(value, kMostPasses, number)) {
                error = "bad number for --max-passes: " + QuoteForMessage(value);
                return false;
            }
            // A parsed number is 0 or more, so a negative value can stand for "not given", here as
            // in VerifyFiles, which then keeps the default budget.
            options.verifyMaxPasses = static_cast<long long>(number);
        } else if (arg == "--max-seconds") {
            if (!needValue()) {
                return false;
            }
            if (!ParseSeconds(value, options.verifyMaxSeconds)) {
                error = "bad number of seconds for --max-seconds: " + QuoteForMessage(value);
                return false;
            }
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--assets") {
            if (!needValue()) {
                return false;
            }
            options.assets = value;
        } else {
            error = "unknown option " + QuoteForMessage(arg);
            return false;
        }
    }
    if (options.autoplay && !options.inputPath.empty()) {
        error = "--autoplay and --input cannot be used together";
        return false;
    }
    if (options.force && options.recordPath.empty()) {
        error = "--force only goes with --record";
        return false;
    }
    // The options that belong to a normal run. --force needs no place here, as the check above
    // lets it through only with --record. --assets is left out because --verify accepts it; the
    // --share check tests it separately.
    const bool others = options.autoplay || !options.inputPath.empty() || !options.recordPath.empty() ||
                        !options.tracePath.empty() || options.seedGiven || options.frames >= 0;
    const bool verifying = !options.verifyPaths.empty();
    // Comes before the --share check, so the two modes together are reported with this message.
    if (verifying && (others || !options.sharePath.empty())) {
        error = "--verify goes only with --max-passes, --max-seconds and --assets";
        return false;
    }
    // This also catches a budget given with --share, since no file to verify is named then.
    if (!verifying && (options.verifyMaxPasses >= 0 || options.verifyMaxSeconds >= 0.0)) {
        error = "--max-passes and --max-seconds only go with --verify";
        return false;
    }
    // Sharing only converts a replay file into a link and plays nothing, so neither run options
    // nor a folder of game files would have any effect.
    if (!options.sharePath.empty() && (others || !options.assets.empty())) {
        error = "--share goes with no other option";
        return false;
    }
    return true;
}
