#pragma once

// The replay theatre's controls as plain data: play and pause, six speeds, a single
// pass while paused, seeking (10 seconds back or on, the start of the month before or
// after, the start of the run), the bar shown or hidden, and taking over. The kit
// that runs a replay in the theatre (shell/theatre_kit.h) feeds it the keys and asks
// it how often to show each pass; a seek is carried out by the entry point, which
// plays the run again from its start without showing it.
//
// Keys: Space play/pause, 1 to 6 the speeds (¼× to 8×), - and = slower and faster,
// . one pass while paused, PageUp/PageDown 10 seconds back/on, [ and ] the start of
// the month before/after, Home the start, B the bar, T take over, R race this run (a
// new game with the replay as its ghost). The game's own
// buttons (which the replay, not the player, holds in the theatre) work it too, so
// the pad and the page's touch controls do: shot play/pause, cancel take over, left
// and right 10 seconds back and on, up and down faster and slower.

#include <string>

#include "core/game_numbers.h"  // kFramesPerMonth: the theatre steps by months

constexpr int kTheatreSpeeds = 6;
constexpr int kTheatreSpeedPercent[kTheatreSpeeds] = {25, 50, 100, 200, 400, 800};
constexpr int kTheatreNormalSpeed = 2;
constexpr int kPassesPerTheatreSecond = 60;

enum class TheatreInput {
    None,
    PlayPause,
    Slower,
    Faster,
    Speed1,  // Speed1 + n: speed n
    Speed2,
    Speed3,
    Speed4,
    Speed5,
    Speed6,
    Step,
    Back10,
    Forward10,
    MonthBack,
    MonthOn,
    Start,
    Bar,
    TakeOver,
    Race,
};

struct Theatre {
    int speed = kTheatreNormalSpeed;
    bool paused = false;
    bool step = false;  // one pass to run while paused
    bool barShown = true;
    bool takeOver = false;         // the player takes over from the pass on screen
    bool race = false;             // the player races this run: a new game with it as the ghost
    long long seekTo = -1;         // the pass to seek to (-1 none)
    long long pass = 0;            // the passes played so far
    long long total = 0;           // the replay's passes
    int yearFrame = 0;             // the term clock's frames in the pass on screen (0: not in a year)
    unsigned long long shown = 0;  // presentations so far, for the fast speeds
};

// The theatre's input of a key code (platform/key_codes.h), None for the others.
TheatreInput TheatreInputOfKey(int key);
// The same for a bit of the joypad's state as the game reads it (0 down, 1 left,
// 2 right, 3 up, 4 shot, 5 cancel).
TheatreInput TheatreInputOfPadBit(int bit);

// One input.
void StepTheatre(Theatre& theatre, TheatreInput input);

// How many times the picture of the pass just drawn is shown: at 2× and above only
// every second, fourth or eighth pass is shown (0), at ½× and ¼× each twice or four
// times.
int ShowingsOfPass(Theatre& theatre);

// The bar's text: state, speed, position in the run and in the year, and the buttons
// the replay holds in this pass (KEYS | PAD bits as a replay file has them).
std::string TheatreBarText(const Theatre& theatre, unsigned keys, unsigned pad);
