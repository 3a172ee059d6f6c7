#pragma once

// The host: it composes one run of the real game (the game's Program, the shell's
// state around it: the pause menu and settings with the window (host_window.h), the
// theatre, the kept run and the records; the kits) and owns its loop. Each pass of the
// host is one of
//   - held: the run stands still (the pause menu open, the window minimised, the page
//     hidden): the frame loop runs no pass and the host shows the menu;
//   - the theatre seeking: a slice of the seek's quiet passes, then the picture as it
//     stands and the window's events (TheatreKit::SeekingPass);
//   - the theatre paused: the last picture is shown again and the theatre's keys read
//     (TheatreKit::HeldPass), the game does not run;
//   - the game's pass (RunLoopPass), then the kept run and the theatre watch it.
// None of them loops: the frame loop (platform/frame_loop.h) calls the host again.

#include <memory>
#include <string>

struct HostWindow;

// What one run is to be, from the command line (main/game_options.h) or the run before.
struct RunPlan {
    std::string replayPath;         // a replay to watch in the theatre; "" a new game
    bool replayChosen = false;      // replayPath was chosen in the run before: unreadable, a new game
    std::string recordPath;         // where the new game is written as a replay ("" nowhere)
    bool force = false;             // recordPath may replace an existing file
    long long startPass = 0;        // the theatre seeks to this pass first
    int scale = 1;                  // the window's size in frames (with scaleGiven)
    bool scaleGiven = false;        // scale stands over the settings file
    bool fullscreen = false;        // start on the whole screen (over the settings file)
    bool noSettings = false;        // the settings file is neither read nor written, nothing kept
    bool noSave = false;            // the run is not kept, the records not touched
    bool straightIntoPlay = false;  // the first pass presses the shot on the title
    std::string ghostPath;          // a replay whose year is raced beside each live one ("" the setting's)
    bool ghostOptional = false;     // ghostPath was chosen in the game, not by --ghost: one that cannot
                                    // be raced is said, and the game goes on without a ghost
};

// What the pause menu asked to run after the run that ends.
struct NextRun {
    std::string replay;    // a kept replay to watch (or, with race, to race)
    bool race = false;     // a new game, straight into play, racing `replay` as its ghost
    bool restart = false;  // a new game, straight into play
};

// One run of the game: a new game recorded and kept, or a replay played back. The exit
// code; `next` gets what the player chose to run next in the pause menu, and then
// `window` the kit, still open, for that run (given one, a run goes on in it).
int HostRun(const RunPlan& plan, std::unique_ptr<HostWindow>& window, NextRun& next);
