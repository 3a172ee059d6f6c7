#pragma once

// The host's smaller pieces of a player's first minute, drawn over the game's picture:
//   - the title's offer to continue the last year closed midway (shell/continue_run.h),
//     shown while the title stands before any game of the run;
//   - the countdown before a player takes over (a replay in the theatre, or a year
//     continued): the game stands still for a moment, then goes on;
//   - the theatre's bar laid out in slots over a filled band (shell/theatre_bar.h), and
//     the notice of the run it plays: what the replay is and its controls for the
//     device in hand.

#include <string>
#include <vector>

#include "replay/replay.h"
#include "shell/continue_run.h"
#include "shell/game_watch.h"
#include "shell/theatre.h"
#include "shell/theatre_bar.h"

class SdlKit;

// The title's offer.
struct TitleOffer {
    ContinueOffer offer;
    bool taken = false;  // the player chose it: the run continues that year
    int font = -1;
    bool fontTried = false;
};

// The offer to make in a run that starts in `dataFolder` ("" none): the newest kept run,
// when it ended closed in the middle of a year.
ContinueOffer FindTitleOffer(const std::string& dataFolder);

// The offer stands: the title is on screen and no game of this run has started.
bool OfferStands(const TitleOffer& title, const PassView& view, bool gamePlayed);

// The line under the title's prompt, with the key that takes it ("C").
std::string TitleOfferLine(const ContinueOffer& offer);
constexpr int kOfferY = 426;  // over the chalk tray, under the title's own lines

void DrawTitleOffer(SdlKit& sdl, TitleOffer& title);

// The countdown before a take-over: three counts of half a second.
constexpr int kCountdownPasses = 90;
struct Countdown {
    int left = 0;  // passes still to stand
    int font = -1;
    bool fontTried = false;
};
void StartCountdown(Countdown& countdown);
// The count shown with `left` passes to stand: "3", "2", "1"; "" once it has ended.
std::string CountdownText(int left);
// One pass of the countdown: the picture as the take-over left it, with the count over
// the field, and the window's events. A closed window ends the countdown, so that the
// game's next pass meets the closing as any pass does. False when the picture could not
// be shown.
bool CountdownPass(SdlKit& sdl, Countdown& countdown);

// What the theatre shows of the replay it plays.
enum class ControlsDevice { Keys, Touch };
struct TheatreNotice {
    std::string about;  // "リプレイ：進級した1年 1:23 / A replay of a cleared year, 1:23"
    std::vector<std::string> controls;  // the theatre's controls on the device in hand
};
TheatreNotice NoticeOfReplay(const Replay& replay, ControlsDevice device);

// The theatre's picture over the game's: the band with the bar's pieces in their slots,
// and, in the first seconds and while paused, the notice above it.
constexpr long long kNoticePasses = 300;
struct TheatreOverlay {
    TheatreNotice notice;
    BarLayout layout;
    long long laidOutFor = -1;  // the run length the layout was made for
    int font = -1;
    bool fontTried = false;
};
void DrawTheatreOverlay(SdlKit& sdl, TheatreOverlay& overlay, const Theatre& theatre, unsigned keys,
                        unsigned pad);
