/*
 * Turns the command line into a GameOptions, or into one error text for the player, and holds the
 * usage text. The arguments are walked once from left to right: a plain switch sets its flag,
 * while an option with a value checks the next argument, stores it and steps over it. Rules
 * between options are checked only after the walk, so their order on the command line does not
 * matter. The first problem found ends the parse, and the options read before it stay set, so a
 * caller uses the result only when true comes back.
 */
#include "main/game_options.h"

#include "platform/system/message_text.h"
#include "platform/system/text_fields.h"
#include "shell/settings_file.h"

// RunGame prints this for --help and after a parse error. It ends in a newline, so neither place
// adds one. The limits it names, such as 1 to 8 for --scale, are written out again in the parser
// and its messages, and must change together.
const char* const kGameUsage =
    "usage: porukaton [--scale N] [--fullscreen] [--no-settings] [--no-save]\n"
    "                 [--record FILE [--force] | --replay FILE [--at PASS]] [--ghost FILE]\n"
    "                 [--board URL] [--records] [--help] [--version]\n"
    "A vertical shoot-'em-up: collect exactly 48 credits within the school year.\n"
    "Run it in the folder that holds the game's 'イラスト' and 'サウンド' folders.\n"
    "Controls: arrow keys move, Z shoots and confirms, X quits on the title screen;\n"
    "Alt+Enter or F11 switches between the window and the whole screen; Esc pauses\n"
    "(volumes, window, keys: kept in the settings file, see --no-settings).\n"
    "  --scale N      a window N times 640 x 480, N from 1 to 8 (default: the\n"
    "                 settings file's, else 1), for this run only\n"
    "  --fullscreen   start on the whole screen, the picture enlarged and centred\n"
    "  --no-settings  play with the default settings; the settings file is neither\n"
    "                 read nor written, and nothing is kept (as --no-save)\n"
    "  --no-save      keep no replay of this run and leave the records alone (each\n"
    "                 run is otherwise kept in ~/.local/share/porukaton/replays)\n"
    "  --records      show the records of the games played and end\n"
    "  --record FILE  write the game's random seed and every frame's buttons to FILE,\n"
    "                 a replay file saved every few seconds and at the end (a kill\n"
    "                 loses at most those seconds); an existing FILE is kept unless\n"
    "                 --force is given\n"
    "  --replay FILE  play a replay file back in the window's theatre: its keys (see\n"
    "                 the manual) pause, step, seek, change the speed and take over;\n"
    "                 closing the window ends it (porukaton-sim --input plays it too,\n"
    "                 porukaton-sim --verify checks its result)\n"
    "  --at PASS      with --replay, start at that pass of the replay (1 or more)\n"
    "  --ghost FILE   race a replay file's year (its fastest clear, else its first\n"
    "                 year) beside each year played, its student see-through, with\n"
    "                 the credits against it and the difference at the year's end\n"
    "                 (over the pause menu's ghost setting, for this run)\n"
    "  --board URL    the online board's address for this run, over the settings\n"
    "                 file's board_url (\"\" for none); joining it, and what is\n"
    "                 sent, is the pause menu's page Board (nothing is sent before)\n"
    "  --help         show this help\n"
    "  --version      show the version\n";

// Fields of options not named on the command line keep the values the caller passed in, and error
// is written only on failure.
bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--no-settings") {
            options.noSettings = true;
        } else if (arg == "--no-save") {
            options.noSave = true;
        } else if (arg == "--records") {
            options.records = true;
        } else if (arg == "--board") {
            if (i + 1 >= argc) {
                error = "option --board needs the board's address (http:// or https://), or \"\" for none";
                return false;
            }
            const std::string value = argv[i + 1];
            // An empty value passes, since it means no board for this run.
            if (!value.empty() && !BoardUrlValid(value)) {
                error = "option --board needs an http:// or https:// address, not " + QuoteForMessage(value);
                return false;
            }
            // The flag is tested, not the text: after --board "" the address is still empty
            // although the option was given.
            if (options.boardUrlGiven) {
                error = "option --board is given twice";
                return false;
            }
            i += 1;
            options.boardUrl = value;
            options.boardUrlGiven = true;
        } else if (arg == "--scale") {
            if (i + 1 >= argc) {
                error = "option --scale needs a number from 1 to 8";
                return false;
            }
            const char* value = argv[i + 1];
            // Just one digit passes: "3" does, "12" fails on its second character. An empty value
            // already fails the first test, so value[1] is not read past its end.
            if (value[0] < '1' || value[0] > '8' || value[1] != '\0') {
                error = "option --scale needs a number from 1 to 8, not " + QuoteForMessage(value);
                return false;
            }
            i += 1;
            options.scale = value[0] - '0';
            options.scaleGiven = true;
        } else if (arg == "--at") {
            // A missing value becomes an empty text, so argv is not read past its end.
            const std::string value = i + 1 < argc ? argv[i + 1] : "";
            long long pass = 0;
            if (!ParseDecimal(value, 1ll, 999999999ll, pass)) {
                error = "option --at needs a pass of the replay, from 1, not " + QuoteForMessage(value);
                return false;
            }
            i += 1;
            options.startPass = pass;
        } else if (arg == "--record" || arg == "--replay" || arg == "--ghost") {
            // A value starting with "--" counts as missing, so "--record --force" is refused
            // instead of writing to a file named --force.
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                error = "option " + arg + " needs a file name";
                return false;
            }
            i += 1;
            // The three file options share their checks through this reference to the field that
            // belongs to the option.
            std::string& path = arg == "--record"   ? options.recordPath
                                : arg == "--replay" ? options.replayPath
                                                    : options.ghostPath;
            // Empty names were refused above, so a path already filled means the option came
            // before.
            if (!path.empty()) {
                error = "option " + arg + " is given twice";
                return false;
            }
            path = argv[i];
        } else {
            error = "unknown option " + QuoteForMessage(arg);
            return false;
        }
    }
    // The recorded and replayed paths are both known only now, whichever came first.
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    if (!options.ghostPath.empty() && !options.replayPath.empty()) {
        error = "--ghost races a year played live, not a replay: it cannot go with --replay";
        return false;
    }
    // The lowest pass asked of ParseDecimal is 1, so 0 still means that --at was not given.
    if (options.startPass > 0 && options.replayPath.empty()) {
        error = "--at only goes with --replay";
        return false;
    }
    if (options.force && options.recordPath.empty()) {
        error = "--force only goes with --record";
        return false;
    }
    return true;
}
