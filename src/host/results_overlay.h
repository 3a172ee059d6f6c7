#pragma once

// The results card in the host: after a game over and after a clear it stands over the
// game's own screen (beside its prompt, never over it) with what the year came to
// (shell/results_card.h), the ghost's difference when one raced, the board's line when
// the board has answered, and one press for another year. After the clear screen's
// shot has ended the program, as the rules say, the host keeps the last picture with
// the card and waits for another year or quit.

#include <string>
#include <vector>

#include "shell/game_watch.h"
#include "shell/key_bindings.h"
#include "shell/results_card.h"
#include "shell/run_records.h"

class SdlKit;

struct ResultsOverlay {
    GameWatch watch;        // the live games, as any observer sees them
    RunRecords before;      // the records before the next game to end
    bool shown = false;     // a card stands over the picture
    ResultsCard card;       // its figures
    std::string ghostLine;  // the ghost's difference when one raced ("" none)
    std::string boardLine;  // the board's answer for this game ("" none yet)
    std::string note;       // what the last Share did
    bool waiting = false;   // the program has ended (the clear's shot): the card waits
    char lastKeys[256] = {};
    int lastPad = 0;
    int font = -1;
    int smallFont = -1;
    bool fontsTried = false;
};

// What a press on the card asks for.
enum class CardChoice { None, AnotherYear, Share, Quit };

// Starts the overlay with the records from before the run.
void StartResults(ResultsOverlay& overlay, const RunRecords& records);

// After each live pass: a game that ended in a clear or a game over puts up its card
// (played at `speed` per cent); leaving the game-over screen takes it down.
void FollowResults(ResultsOverlay& overlay, const PassView& view, int speed);

// A key pressed (platform/key_codes.h, as the game reads it: the bound keys mapped to
// the game's own) with the card up. Over the game-over screen the game's own buttons
// stay the game's: R another year, S share. Once the card waits, the shot (and R)
// is another year, cancel quits, S shares.
CardChoice CardChoiceOfKey(bool waiting, int key);
// The same for a joypad bit as the game reads it (only once the card waits: the game's
// buttons are the game's before).
CardChoice CardChoiceOfPad(bool waiting, int bit);

// The card's lines: its figures, the ghost's and the board's lines, and the hint naming
// the keys that work it (the shot as the player has it bound).
std::vector<RecordLine> ResultsLines(const ResultsOverlay& overlay, const KeyBindings& bindings);
std::string ResultsHint(bool waiting, const KeyBindings& bindings);

// Where the card stands in the picture: right of the student, above the prompts.
constexpr int kCardX = 378;
constexpr int kCardY = 104;
constexpr int kCardWidth = 254;
constexpr int kCardBottom = 404;

// Draws the card over the picture drawn so far (opaque, so it may be drawn again over
// itself).
void DrawResults(SdlKit& sdl, ResultsOverlay& overlay, const KeyBindings& bindings);

// One pass of the waiting card: the picture shown again with the card, the window's
// events and the keys. The choice made (Quit too when the window was closed).
CardChoice WaitingResultsPass(SdlKit& sdl, ResultsOverlay& overlay, const KeyBindings& bindings);
