#include "sim/sim_options.h"

#include <cerrno>
#include <cstdlib>

const char* const kSimUsage =
    "usage: porukaton-sim [--seed N] [--frames N] [--input FILE] [--trace FILE] [--assets DIR]\n"
    "       porukaton-sim --dump-schedule\n"
    "Runs the game without a window, as fast as the machine allows.\n"
    "  --seed N        seed of the random numbers (default 1)\n"
    "  --frames N      run at most N loop passes (default: until the program ends)\n"
    "  --input FILE    held keys per pass: lines 'FROM[-TO] KEY...' with keys\n"
    "                  UP DOWN LEFT RIGHT Z X ESC PAD0-PAD15 CLOSE; '#' starts a comment\n"
    "  --trace FILE    write one JSON line per pass ('-' for standard output)\n"
    "  --assets DIR    folder the game's files are read from (default: the current one)\n"
    "  --dump-schedule print the spawn schedule as CSV and exit\n";

namespace {

bool ParseUnsigned(const char* text, unsigned long long& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    for (const char* c = text; *c != '\0'; c++) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    errno = 0;
    value = std::strtoull(text, nullptr, 10);
    return errno == 0;
}

}  // namespace

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (value == nullptr) {
                error = "option " + arg + " needs a value";
                return false;
            }
            i += 1;
            return true;
        };
        unsigned long long number = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--dump-schedule") {
            options.dumpSchedule = true;
        } else if (arg == "--seed") {
            if (!needValue()) {
                return false;
            }
            if (!ParseUnsigned(value, number)) {
                error = "bad number for --seed: '" + std::string(value) + "'";
                return false;
            }
            options.seed = number;
        } else if (arg == "--frames") {
            if (!needValue()) {
                return false;
            }
            if (!ParseUnsigned(value, number) || number > 1000000000000ull) {
                error = "bad number for --frames: '" + std::string(value) + "'";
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
        } else if (arg == "--assets") {
            if (!needValue()) {
                return false;
            }
            options.assets = value;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}
