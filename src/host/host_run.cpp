#include "host/host_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "ghost/ghost_choice.h"
#include "ghost/ghost_race.h"
#include "host/first_minute.h"
#include "host/host_board.h"
#include "host/host_window.h"
#include "host/results_overlay.h"
#include "host/theatre_run.h"
#include "platform/frame_loop.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/system/stop_signals.h"
#include "play/collisions.h"
#include "play/play_field.h"
#include "play/player.h"
#include "replay/replay_io.h"
#include "replay/replay_kit.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "shell/continue_run.h"
#include "shell/game_speed.h"
#include "shell/kept_run.h"
#include "shell/replay_store.h"
#include "shell/run_records.h"
#include "shell/settings_file.h"
#include "shell/touch_controls.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

// A recording's seed: different from one run to the next, like the kit's own.
uint64_t SeedFromClock() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(wall) ^ (static_cast<uint64_t>(steady) << 17);
}

// Says why the game ends before it starts: on stderr and, where the player has no
// stderr to read, in a message box.
int Refuse(const std::string& message, int code) {
    std::fprintf(stderr, "porukaton: %s\n", message.c_str());
    ShowEndingMessage(message);
    PublishToHost("refused", code);  // a browser's page says it (a damaged link)
    return code;
}

// Everything one run of the game holds, alive for as long as its frame loop.
struct GameRun {
    Replay replay;
    bool recording = false;
    ReplayTarget target;
    bool recordsLive = false;        // a new game recorded (--record): snapshots every few seconds
    bool recordFailureSaid = false;  // a failed snapshot has been said
    bool watching = false;           // the run is recorded: the kept run watches its games
    KeptRun kept;
    RunRecords records;       // at the end: the records file's, with this run's games
    RunRecords startRecords;  // the records before this run
    size_t gamesShown = 0;    // the games the pause menu's records include
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<ReplayKit> replayKit;
    Theatre theatre;         // a replay played back: the theatre's controls
    TheatreSeek seek;        // the theatre's seek under way, in slices
    bool seekShown = false;  // the picture says it
    std::unique_ptr<TheatreKit> theatreKit;
    bool inTheatre = false;  // a replay plays back (not yet taken over)
    std::string replayFile;  // the file it plays
    std::string dataFolder;  // where a taken-over run is kept ("" nowhere)
    std::unique_ptr<Program> program;
    int passes = 0;
    std::unique_ptr<GhostRace> ghost;  // the year raced beside the live one (none: no ghost)
    int ghostFont = kFailureHandle;
    ResultsOverlay results;         // the card after a clear or a game over
    bool anotherYear = false;       // chosen on the card: a new game follows in this window
    TitleOffer titleOffer;          // the title's offer to continue the last year closed midway
    bool continueAsked = false;     // the page asked to take it
    bool continuing = false;        // that year is played again quietly, to be handed over
    Countdown countdown;            // the game stands still before a taken-over run goes on
    TheatreOverlay theatreOverlay;  // the theatre's bar and notice
};

// What a ghost's overlay is drawn with: the split's line on the wooden frame under the field, the result's
// under the clear or game-over picture's title.
constexpr int kSplitX = 30;
constexpr int kSplitY = 461;
constexpr int kResultX = 20;
constexpr int kResultY = 172;

// The ghost to race in a new game: the --ghost file's year (its fastest clear, else its
// first year), or the setting's kept run. None when there is none. False, with the
// reason, when the file cannot be raced.
bool ChooseGhost(const std::string& ghostPath, GhostChoice choice, const std::string& dataFolder,
                 const std::string& current, std::unique_ptr<GhostRace>& race, std::string& error) {
    race.reset();
    std::string path = ghostPath;
    int game = -1;
    if (path.empty() && choice != GhostChoice::Off && !dataFolder.empty()) {
        const std::vector<KeptReplay> kept = ListKeptReplays(ReplaysFolderOf(dataFolder));
        const GhostPick pick =
            choice == GhostChoice::MyBest ? PickBestGhost(kept, current) : PickLastRunGhost(kept, current);
        path = pick.found ? pick.path : "";
        game = pick.game;
    }
    if (path.empty()) {
        return true;
    }
    Replay replay;
    if (!LoadReplayFile(path, replay, error)) {
        return false;
    }
    auto made = std::make_unique<GhostRace>();
    if (!LoadGhost(made->ghost, replay, game >= 0 ? game : GhostGameOf(replay.header), error)) {
        error = path + ": " + error;
        return false;
    }
    race = std::move(made);
    return true;
}

// The ghost's student over the game's picture, see-through (with high contrast, its
// shape in one colour with a rim), hidden while it stands close to the live student.
void DrawGhostStudent(SdlKit& sdl, const GhostView& ghost, const Player& student) {
    if (GhostHiddenByLive(ghost, student.PlayerX, student.PlayerY)) {
        return;
    }
    const float cx = static_cast<float>(ghost.playerX + GetFieldLeft());
    const float cy = static_cast<float>(ghost.playerY + GetFieldTop());
    const GhostLook look = GhostLookFor(sdl.HighContrast());
    const auto draw = [&](int image) {
        if (look.outlined) {
            sdl.DrawImageOutlined(cx, cy, image, look.fill, look.alpha, look.edge);
        } else {
            sdl.DrawImageFaded(cx, cy, image, look.alpha);
        }
    };
    draw(student.PlayerCells[ghost.animationCell]);
    if (ghost.hitState == HitStunned) {
        draw(student.HitImage);
    }
}

// After a live pass: the ghost follows it, and its student with the split, or the
// year's result, is drawn over the game's picture, to be shown with it. The game's
// program, kits and random numbers are not touched.
void RaceGhost(GameRun& run) {
    GhostRace& race = *run.ghost;
    const Program& live = *run.program;
    FollowLivePass(race, ViewOfProgram(live));
    SdlKit& sdl = run.window->kit;
    if (run.ghostFont == kFailureHandle) {
        run.ghostFont = sdl.CreateFontToHandle("メイリオ", 16, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
    }
    const unsigned chalk = sdl.MakeColor(250, 250, 250);
    const unsigned edge = sdl.MakeColor(40, 40, 60);
    if (GhostShown(race)) {
        DrawGhostStudent(sdl, race.ghost.view, GetPlayer(live.play));
        const std::string split = "ghost: " + SplitText(race.split);
        sdl.DrawTextWithFont(kSplitX, kSplitY, split.c_str(), chalk, run.ghostFont, edge, 0);
        return;
    }
    const SceneId scene = live.core.scenes.CurrentScene;
    if (race.resultKnown && !run.results.shown &&
        (scene == SceneId::SceneEnding || scene == SceneId::SceneGameOver)) {
        const std::string result = ResultText(race.result);
        sdl.DrawTextWithFont(kResultX, kResultY, result.c_str(), chalk, run.ghostFont, edge, 0);
    }
}

// The board, for the whole game: its runs one after another share it.
HostBoard hostBoard;

#if !defined(PORUKATON_DEFAULT_BOARD)
#define PORUKATON_DEFAULT_BOARD ""
#endif

// The board set up at the game's first run: the settings file's board (unless the game
// reads no settings), the address for the game, the network.
void StartBoardOnce(const RunPlan& options, const std::string& dataFolder) {
    if (hostBoard.started) {
        return;
    }
    GameSettings settings;
    std::string settingsPath;
    std::string error;
    if (!options.noSettings) {
        settingsPath = DefaultSettingsFilePath();
        if (!settingsPath.empty() &&
            LoadSettingsFile(settingsPath, settings, error) == SettingsLoad::Refused) {
            settingsPath.clear();  // said by the kit; a damaged file is not written over for the board
        }
    }
    const std::string address =
        BoardAddressOf(options.boardUrlGiven, options.boardUrl, settings.board.url, PORUKATON_DEFAULT_BOARD);
    StartHostBoard(hostBoard, settings.board, address, settingsPath, dataFolder, MakeNetwork());
}

// The run a browser's page goes on with after the entry point has returned.
std::unique_ptr<GameRun> hostedRun;
// The run under way, for the page's touch controls, and where the page shows them.
GameRun* pageRun = nullptr;
TouchLayout pageTouchLayout;

TheatreParts PartsOf(GameRun& run) {
    return TheatreParts{run.program, *run.replayKit, *run.theatreKit, run.theatre, run.kept.watch};
}

// A host pass while the theatre seeks: a slice of the seek's quiet passes, then (until
// it lands) the picture as it stands, the window's events and the theatre's keys.
bool SeekingPass(GameRun& run) {
    if (ContinueTheatreSeek(run.seek, PartsOf(run), HostSeekSlice())) {
        run.seekShown = false;
        return true;  // landed: the theatre goes on from the next pass
    }
    if (!run.seekShown) {
        run.seekShown = true;  // a seek longer than a slice says so on the picture
        run.theatreKit->ShowSeeking();
    }
    if (run.theatreKit->SeekingPass() != 0) {
        run.program->kitFailed = true;
        return false;
    }
    if (run.theatreKit->Closed()) {
        return false;  // quit or the close box: the seek is given up, the run ends
    }
    if (run.theatre.seekTo >= 0 && !RetargetTheatreSeek(run.seek, PartsOf(run))) {
        run.program->kitFailed = true;
        return false;
    }
    return true;
}

// From the pass on screen the player plays on, live, after a short countdown, and the
// run is kept as a new replay. A year continued from the title is the player's own: the
// games before it were counted when their run ended, the year itself was not.
void TakeOverRun(GameRun& run) {
    run.theatre.takeOver = false;
    run.inTheatre = false;
    run.theatre.paused = false;
    run.theatre.speed = kTheatreNormalSpeed;
    run.replayKit->TakeOver();
    run.theatreKit->SetLive();
    std::string error;
    if (!AdoptKeptRun(run.kept, run.dataFolder, PORUKATON_VERSION, run.replay, error)) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
    }
    if (run.continuing) {
        run.continuing = false;
        run.kept.othersGames = run.kept.watch.games.size();
        run.replay.header.othersGames = static_cast<long long>(run.kept.othersGames);
    }
    run.gamesShown = run.kept.watch.games.size();
    run.results.watch = run.kept.watch;  // the card follows the games from here
    StartCountdown(run.countdown);
}

// The title's offer taken: the kept year is played again from its seed, quietly, in
// slices (the theatre's seek), and handed over to the player at its last kept pass.
// The run's new game, still on its title, gives way to it in the same window.
void ContinueLastYear(GameRun& run) {
    const ContinueOffer offer = run.titleOffer.offer;
    run.titleOffer.taken = true;
    Replay kept;
    std::string error;
    if (!LoadReplayFile(offer.path, kept, error)) {
        std::fprintf(stderr, "porukaton: the last year cannot be continued: %s\n", error.c_str());
        return;
    }
    run.theatreKit->StopSounds();
    // The title's program and kits go once the new ones stand.
    std::unique_ptr<Program> title = std::move(run.program);
    std::unique_ptr<ReplayKit> titleReplayKit = std::move(run.replayKit);
    std::unique_ptr<TheatreKit> titleKit = std::move(run.theatreKit);
    run.replay = ContinuedReplay(kept, offer, kept.header.date);
    run.theatre = Theatre{};
    run.theatre.barShown = false;
    run.theatre.total = run.replay.passes;
    run.theatreKit = std::make_unique<TheatreKit>(run.window->kit, run.theatre, true);
    run.replayKit = std::make_unique<ReplayKit>(*run.theatreKit, run.replay, ReplayKit::Mode::Play);
    run.ghost.reset();  // a ghost races whole years, from their first pass
    run.inTheatre = true;
    run.continuing = true;
    run.dataFolder = run.kept.dataFolder;
    if (!BeginTheatreSeek(run.seek, PartsOf(run), offer.handOverPass)) {
        run.program->kitFailed = true;
    }
}

// A pass of the card that waits after the clear: another year, share, or quit.
bool WaitingCardPass(GameRun& run);

// The theatre's seek and take-over, after a pass of a replay played back.
void RunTheatre(GameRun& run, const PassView& view) {
    NoteTheatrePass(run.theatre, *run.theatreKit, *run.replayKit, view);
    if (run.theatre.seekTo >= 0) {
        // Carried out in slices over the next passes (SeekingPass).
        if (!BeginTheatreSeek(run.seek, PartsOf(run), run.theatre.seekTo)) {
            run.program->kitFailed = true;
        }
    }
    if (run.theatre.race) {
        // "Race this run": the run ends, and a new one races the replay as its ghost.
        run.theatre.race = false;
        ChooseRace(*run.window, run.replayFile);
        PublishToHost("race", 1);  // a browser's page starts the race itself
    }
    if (run.theatre.takeOver && run.seek.target < 0) {
        TakeOverRun(run);
    }
}

// Share on the card: the run's link on the desktop's clipboard; a browser's page is given
// the link and the file, as its own Share button is.
void ShareRun(GameRun& run) {
    if (!run.watching || run.replay.passes == 0) {
        run.results.note = "nothing to share";
        return;
    }
    const std::string link = ReplayToLink(run.replay);
    PublishTextToHost("replayName", run.kept.name.empty() ? "porukaton.replay" : run.kept.name);
    PublishTextToHost("replayFile", WriteReplay(run.replay));
    PublishTextToHost("shareLink", link);
    PublishToHost("shareAsked", 1);
#if defined(__EMSCRIPTEN__)
    run.results.note = "リンクを出しました link ready";
#else
    run.results.note = run.window->kit.CopyText(link) ? "リンクをコピー link copied" : "no clipboard";
#endif
}

// After a live pass: the card follows how the game ended; a clear's shot, which ends
// the program as the rules say, leaves the card waiting instead of closing the window.
bool FollowLiveOutcome(GameRun& run, bool goesOn) {
    const Program& program = *run.program;
    FollowResults(run.results, ViewOfProgram(program), SlowestGameSpeed(*run.window));
    if (run.results.shown && run.ghost != nullptr && run.ghost->resultKnown) {
        run.results.ghostLine = ResultText(run.ghost->result);
    }
    const bool clearEnded = !goesOn && !program.kitFailed && program.core.scenes.ExitRequested == 1 &&
                            program.core.scenes.CurrentScene == SceneId::SceneEnding;
    if (clearEnded && run.results.shown) {
        run.results.waiting = true;
        std::fill(std::begin(run.results.lastKeys), std::end(run.results.lastKeys), 1);  // held: not a press
        run.results.lastPad = -1;
        PublishToHost("resultsWaiting", 1);
        return true;
    }
    return goesOn;
}

// Over the live game's picture, before it is shown: the card with its keys, the title's
// offer with its key. The keys are read as the game read them in this pass.
void DrawOverLive(GameRun& run) {
    const Program& program = *run.program;
    const auto pressed = [&](int key) { return program.core.input.KeyHoldCount[key] == 1; };
    if (run.results.shown) {
        for (const int key : {kKeyR, kKeyS}) {
            if (!pressed(key)) {
                continue;
            }
            const CardChoice choice = CardChoiceOfKey(false, key);
            if (choice == CardChoice::AnotherYear) {
                run.anotherYear = true;
            } else if (choice == CardChoice::Share) {
                ShareRun(run);
            }
        }
        // A clear's card carries the board's answer for it, once the board has one.
        if (run.results.card.end == GameEnd::Cleared) {
            run.results.boardLine = BoardCardLine(hostBoard);
        }
        DrawResults(run.window->kit, run.results, run.window->pause.settings.bindings);
    }
    if (OfferStands(run.titleOffer, ViewOfProgram(program), GamePlayed(run.kept.watch))) {
        if (pressed(kKeyC)) {
            run.continueAsked = true;
            return;
        }
        DrawTitleOffer(run.window->kit, run.titleOffer);
    }
}

bool WaitingCardPass(GameRun& run) {
    switch (WaitingResultsPass(run.window->kit, run.results, run.window->pause.settings.bindings)) {
    case CardChoice::AnotherYear: run.anotherYear = true; return false;
    case CardChoice::Quit: return false;
    case CardChoice::Share: ShareRun(run); return true;
    case CardChoice::None: return true;
    }
    return true;
}

// A host pass while the theatre seeks; landed on the last kept pass of a year continued
// from the title, the player takes over.
bool TheatreSeekPass(GameRun& run) {
    const bool goesOn = SeekingPass(run);
    if (goesOn && run.continuing && run.seek.target < 0) {
        TakeOverRun(run);
    }
    return goesOn;
}

// A host pass while the theatre is paused: the last picture again, the window's events,
// the theatre's keys.
bool TheatreHeldPass(GameRun& run) {
    if (run.theatreKit->HeldPass() != 0) {
        run.program->kitFailed = true;
        return false;
    }
    return true;
}

// After a live pass: how the game ended, the ghost, and what is drawn over the picture.
bool AfterLivePass(GameRun& run, bool goesOn) {
    goesOn = FollowLiveOutcome(run, goesOn);
    if (run.ghost != nullptr && goesOn) {
        RaceGhost(run);
    }
    if (goesOn && !run.anotherYear) {
        DrawOverLive(run);
    }
    return goesOn;
}

// The kept run notes the pass (a snapshot now and then), and the Replays page names it.
void NoteKeptPass(GameRun& run, const PassView& view) {
    std::string error;
    // For the record only: the slowest speed the run was played at so far.
    run.replay.header.speed = SlowestGameSpeed(*run.window);
    if (!KeepPass(run.kept, run.replay, view, error)) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
    }
    if (run.window->pause.runs.underWay != run.kept.name) {
        run.window->pause.runs.underWay = run.kept.name;  // the Replays page names it so
    }
}

// --record's snapshots follow the watch, so that each one's header claims its passes.
void SaveRecordingWhenDue(GameRun& run) {
    if (run.recordsLive && !SaveReplayWhenDue(run.target, run.replay) && !run.recordFailureSaid) {
        run.recordFailureSaid = true;
        std::fprintf(stderr, "porukaton: %s; trying again every few seconds\n", run.target.error.c_str());
    }
}

// The pause menu's records page, given this run's games as each one ends.
void ShowRunRecords(GameRun& run) {
    if (!run.kept.dataFolder.empty() && run.kept.watch.games.size() != run.gamesShown) {
        run.gamesShown = run.kept.watch.games.size();
        RunRecords shown = run.startRecords;
        AddGames(shown, OwnGames(run.kept), run.replay.header.speed);
        run.window->pause.runs.records = shown;
    }
}

// After the game's pass of a run that is watched: the kept run, the board, the recording's
// snapshots and the records page follow it, and in the theatre the theatre does.
bool WatchRunPass(GameRun& run, bool goesOn) {
    const PassView view = ViewOfProgram(*run.program);
    const auto saved = run.kept.target.lastSave;
    NoteKeptPass(run, view);
    if (!run.inTheatre) {
        // The board: a year starting asks for the next run's ticket, a cleared one is sent.
        WatchBoardPass(hostBoard, static_cast<int>(run.program->core.scenes.CurrentScene),
                       run.replay.header.games, run.kept.othersGames, run.replay, BoardClock());
    }
    SaveRecordingWhenDue(run);
    if (run.kept.target.lastSave != saved) {
        StoreWrittenFiles();  // a browser keeps the snapshot in its storage
    }
    ShowRunRecords(run);
    if (goesOn && run.inTheatre) {
        RunTheatre(run, view);
        goesOn = !run.program->kitFailed;
    }
    return goesOn;
}

// What the page is told after each game's pass: the scene, the passes, where the student
// stands and which of the game's keys it read down (bits of up, down, left, right, Z and
// X, for a page's checks of its controls), and what it offers to share: a run played
// back, or one recorded once a game of it has ended.
void PublishPass(const GameRun& run) {
    const Program& program = *run.program;
    PublishToHost("scene", static_cast<int>(program.core.scenes.CurrentScene));
    PublishToHost("passes", run.passes);
    PublishToHost("playerX", program.play.player.PlayerX);
    PublishToHost("playerY", program.play.player.PlayerY);
    int keysDown = 0;
    const int gameKeys[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyZ, kKeyX};
    for (int i = 0; i < 6; ++i) {
        keysDown |= program.core.input.KeyHoldCount[gameKeys[i]] > 0 ? 1 << i : 0;
    }
    PublishToHost("keysDown", keysDown);
    PublishToHost("theatre", run.inTheatre ? 1 : 0);
    PublishToHost("gamesEnded", run.watching ? static_cast<int>(run.kept.watch.games.size()) : 0);
    PublishToHost("resultsCard", run.results.shown ? 1 : 0);
    PublishToHost("continueOffer",
                  OfferStands(run.titleOffer, ViewOfProgram(program), GamePlayed(run.kept.watch)) ? 1 : 0);
}

// What the shell around the game follows of its scene: the pause menu's question before
// quitting says the year is kept where one is (not on the title, nor in the theatre), and
// on a page's title the joypad's cancel, which ends the game there, asks first.
void NoteSceneForShell(GameRun& run) {
    const bool onTitle = run.program->core.scenes.CurrentScene == SceneId::SceneTitle;
    run.window->pause.yearKept = run.watching && !run.inTheatre && !onTitle;
    run.window->input.cancelAsks = kInBrowser && !run.inTheatre && onTitle;
}

// The game's pass, then what follows it: the live game's outcome, ghost and overlays; a
// new year or the title's continue offer taken; the watched run; the page.
bool GamePass(GameRun& run) {
    bool goesOn = RunLoopPass(*run.program);
    ++run.passes;
    if (!run.inTheatre) {
        goesOn = AfterLivePass(run, goesOn);
    }
    if (run.continueAsked) {
        run.continueAsked = false;
        ContinueLastYear(run);
        return !run.program->kitFailed;
    }
    if (run.anotherYear) {
        return false;
    }
    if (run.watching) {
        goesOn = WatchRunPass(run, goesOn);
    }
    NoteSceneForShell(run);
    PublishPass(run);
    return goesOn;
}

// The host's pass: one of the states of the run (see host_run.h).
bool PassOfRun(void* context) {
    GameRun& run = *static_cast<GameRun*>(context);
    if (run.countdown.left > 0) {
        return CountdownPass(run.window->kit, run.countdown);
    }
    if (run.results.waiting) {
        return WaitingCardPass(run);
    }
    if (run.inTheatre && run.seek.target >= 0) {
        return TheatreSeekPass(run);
    }
    if (run.inTheatre && run.theatreKit->Holds()) {
        return TheatreHeldPass(run);
    }
    return GamePass(run);
}

// Ends the run: the replay being recorded is saved, and a failure said. The exit code.
int FinishRun(GameRun& run, bool started) {
    if (!ChosenReplay(*run.window).empty() || RestartChosen(*run.window) || run.anotherYear) {
        run.theatreKit->KeepOpen();  // the next run plays in this window
    }
    if (started) {
        ShutDown(*run.program);
    }
    int code = run.program->kitFailed ? 1 : 0;
    if (run.watching) {
        std::string error;
        if (!FinishKeptRun(run.kept, run.replay, run.records, error)) {
            std::fprintf(stderr, "porukaton: %s\n", error.c_str());
        }
        if (!run.kept.note.empty()) {
            std::fprintf(stderr, "porukaton: %s\n", run.kept.note.c_str());
        }
        StoreWrittenFiles();
    }
    if (run.recording && code != 0 && run.replay.passes == 0) {
        AbandonReplayTarget(run.target);  // the run never started: the old file stays as it was
    } else if (run.recording && !SaveReplaySnapshot(run.target, run.replay)) {
        std::fprintf(stderr, "porukaton: %s\n", run.target.error.c_str());
        code = code == 0 ? 1 : code;
    }
    if (code != 0) {
        ShowEndingMessage("The game could not go on.");  // the kit has said why
    }
    PublishToHost("restart",
                  RestartChosen(*run.window) || run.anotherYear ? 1 : 0);  // a browser's page starts again
    return code;
}

int FinishStartedRun(void* context) {
    return FinishRun(*static_cast<GameRun*>(context), true);
}

bool RunHoldsStill(void* context) {
    HostWindow& window = *static_cast<GameRun*>(context)->window;
    // Between passes, and while the game stands still: the board's answers are read, the
    // pause menu's settings keep the board's as the board changes them, its page is drawn
    // anew, and an entry fetched to watch or race ends the run for the next.
    PumpHostBoard(hostBoard, BoardClock());
    const BoardSettings kept = BoardSettingsToKeep(hostBoard);
    if (!(window.pause.saved.board == kept)) {
        window.pause.saved.board = kept;
        window.pause.settings.board = kept;
    }
    RefreshBoardPage(window);
    ChosenEntry entry;
    if (TakeChosenBoardEntry(hostBoard, entry)) {
        PlayBoardEntry(window, entry);
    }
    return HoldsStill(window);
}

bool RunWaitsForFiles(void* context) {
    return static_cast<GameRun*>(context)->window->kit.WaitsForFiles();
}

double SecondsPerPassOfRun(void* context) {
    return SecondsPerPass(GameSpeed(*static_cast<GameRun*>(context)->window));
}

void ShowLatestOfRun(void* context) {
    static_cast<GameRun*>(context)->window->kit.ShowLatestFrame();
}

// The real kit's options for a run: the settings file's (unless the run reads none),
// the records the pause menu shows, and the command line over the file's window.
// `startRecords` gets the records before this run.
HostWindowOptions LookOfRun(const RunPlan& options, const std::string& dataFolder, RunRecords& startRecords) {
    HostWindowOptions look;
    std::string error;
    if (!options.noSettings) {
        look.settingsPath = DefaultSettingsFilePath();
        if (look.settingsPath.empty()) {
            std::fprintf(stderr,
                         "porukaton: %s: settings changed in the pause menu are kept for this run only\n",
                         kNoSettingsPlace);
        } else if (LoadSettingsFile(look.settingsPath, look.settings, error) == SettingsLoad::Refused) {
            std::fprintf(stderr, "porukaton: %s; the default settings are used\n", error.c_str());
        }
    }
    if (!dataFolder.empty()) {
        bool rebuilt = false;
        std::string note;
        look.runs.dataFolder = dataFolder;
        look.runs.records = LoadRecords(dataFolder, rebuilt, note);
        if (!note.empty()) {
            std::fprintf(stderr, "porukaton: %s\n", note.c_str());
        }
        startRecords = look.runs.records;
    }
    // The command line stands over the file for this run.
    look.kit.scale = options.scaleGiven ? options.scale : look.settings.windowScale;
    look.kit.fullscreen = options.fullscreen || look.settings.fullscreen;
    look.kit.fileOnItsWay = HostFileCheck();
    return look;
}

// The theatre: the replay plays through its kit, the bar and notice drawn over it; the
// run is watched, and kept only once the player takes over. The kit the program is given.
Kit& StackTheatreKits(GameRun& run, const RunPlan& options, const std::string& dataFolder) {
    run.theatre.total = run.replay.passes;
    // --at: the first pass seeks to it.
    run.theatre.seekTo = options.startPass > 0 ? std::min(options.startPass, run.replay.passes) : -1;
    run.inTheatre = true;
    run.replayFile = options.replayPath;
    run.replayKit = std::make_unique<ReplayKit>(*run.theatreKit, run.replay, ReplayKit::Mode::Play);
    const bool touch = pageTouchLayout.shot.width > 0;
    run.theatreOverlay.notice =
        NoticeOfReplay(run.replay, touch ? ControlsDevice::Touch : ControlsDevice::Keys);
    GameRun* drawn = &run;
    run.theatreKit->SetBarDrawer([drawn](const Theatre& theatre, unsigned keys, unsigned pad) {
        DrawTheatreOverlay(drawn->window->kit, drawn->theatreOverlay, theatre, keys, pad);
    });
    run.watching = true;
    run.dataFolder = dataFolder;
    return *run.replayKit;
}

// The kits a run's program plays on, stacked over the real kit: the theatre's (every run;
// live for a new game) and the replay's (recording a new game, or playing a replay back
// in the theatre). The kit the program is given.
Kit& StackKits(GameRun& run, const RunPlan& options, bool open, const std::string& dataFolder) {
    // Every run goes through the theatre's kit: a new game live, a replay in the theatre.
    run.theatreKit = std::make_unique<TheatreKit>(run.window->kit, run.theatre, open);
    if (!options.replayPath.empty()) {
        return StackTheatreKits(run, options, dataFolder);
    }
    run.theatreKit->SetLive();
    if (options.straightIntoPlay) {
        run.theatreKit->PressShotOnce();
    }
    if (!run.watching) {
        return *run.theatreKit;
    }
    // A new game recorded: into --record's file (its snapshots every few seconds), or kept.
    run.replayKit = std::make_unique<ReplayKit>(*run.theatreKit, run.replay, ReplayKit::Mode::Record);
    run.recordsLive = !options.recordPath.empty();
    return *run.replayKit;
}

// What a run starts from, made before its window and program: its replay (read, or a
// new game's with its seed), the file it is recorded into, the kept run, the ghost.
struct RunStart {
    bool recording = false;  // --record: a new game written into a file
    bool keeping = false;    // a new game kept in the data folder
    std::string dataFolder;  // "" when nothing is kept
    Replay replay;
    ReplayTarget target;
    KeptRun kept;
    std::unique_ptr<GhostRace> ghost;
};

RunStart StartOfPlan(const RunPlan& options) {
    RunStart start;
    const bool saving = !options.noSettings && !options.noSave;
    start.recording = !options.recordPath.empty();
    start.keeping = saving && options.replayPath.empty();
    start.dataFolder = saving ? DefaultDataFolder() : "";
    return start;
}

// Reads the replay the run is to watch; one chosen in the run before that has gone
// (Dropped) is said, over the window too when it is open.
ReplayOpening OpenRunReplay(const RunPlan& options, const std::unique_ptr<HostWindow>& window, Replay& replay,
                            std::string& error) {
    const ReplayOpening opening = OpenReplayToPlay(options.replayPath, options.replayChosen, replay, error);
    if (opening == ReplayOpening::Dropped) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
        if (window != nullptr) {
            window->kit.ShowMessage(error);
        }
    }
    return opening;
}

RunPlan WithoutReplay(const RunPlan& options) {
    RunPlan instead = options;
    instead.replayPath.clear();
    instead.replayChosen = false;
    return instead;
}

// A new game: its seed (a ticket the board gave, when one is held) and the kept run.
void BeginNewGame(RunStart& start) {
    start.replay.seed = SeedFromClock();
    SeedNewGame(hostBoard, start.replay.seed);
    std::string error;
    if (!BeginKeptRun(start.kept, start.keeping ? start.dataFolder : "", PORUKATON_VERSION, start.replay,
                      error)) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
    }
}

// The --ghost file's year. False, with the reason, when it cannot be raced and was named
// on the command line; one chosen in the game is said and the game goes on without it.
bool ChooseGhostOfPlan(const RunPlan& options, std::unique_ptr<GhostRace>& ghost, std::string& error) {
    if (options.ghostPath.empty() || ChooseGhost(options.ghostPath, GhostChoice::Off, "", "", ghost, error)) {
        return true;
    }
    if (!options.ghostOptional) {
        return false;
    }
    std::fprintf(stderr, "porukaton: no ghost: %s\n", error.c_str());
    return true;
}

// --record's file is claimed. A closed terminal (SIGHUP) ends the run as SIGINT and
// SIGTERM do, which SDL turns into the window being closed: the replay is saved.
bool ClaimRecording(const RunPlan& options, RunStart& start, std::string& error) {
    if (!ClaimReplayTarget(options.recordPath, options.force, start.replay, start.target, error)) {
        return false;
    }
    TreatHangUpAsTerminate();
    return true;
}

// The run made from its start: the window (the run before's, or a new one with the
// settings' look), the ghost (the setting's, for a new game without --ghost), the card's
// records and the title's offer.
std::unique_ptr<GameRun> MakeRun(const RunPlan& options, RunStart start,
                                 std::unique_ptr<HostWindow>& window) {
    auto run = std::make_unique<GameRun>();
    run->replay = std::move(start.replay);
    run->recording = start.recording;
    run->target = std::move(start.target);
    run->watching = start.recording || start.keeping;
    run->kept = std::move(start.kept);
    const HostWindowOptions look = LookOfRun(options, start.dataFolder, run->startRecords);
    run->window = window != nullptr ? std::move(window) : std::make_unique<HostWindow>(look);
    pageRun = run.get();
    run->window->touch.layout = pageTouchLayout;
    run->window->board = &hostBoard;
    std::string error;
    if (start.ghost == nullptr && options.replayPath.empty() && options.ghostPath.empty() &&
        !ChooseGhost("", look.settings.ghost, start.dataFolder, run->kept.name, start.ghost, error)) {
        std::fprintf(stderr, "porukaton: no ghost: %s\n", error.c_str());
    }
    run->ghost = std::move(start.ghost);
    StartResults(run->results, run->startRecords);
    if (options.replayPath.empty() && start.keeping) {
        run->titleOffer.offer = FindTitleOffer(start.dataFolder);
    }
    return run;
}

// Runs the run's frame loop. On the desktop it returns as the run ends: `next` gets what
// the player chose to run next and then `window` the window for it. A browser's page
// goes on with the run after this returns.
int LoopRun(std::unique_ptr<GameRun> run, std::unique_ptr<HostWindow>& window, NextRun& next) {
    int code = 0;
    const FrameLoop loop{PassOfRun,           FinishStartedRun, RunHoldsStill, RunWaitsForFiles,
                         SecondsPerPassOfRun, ShowLatestOfRun,  run.get()};
    if (!RunFrameLoop(loop, code)) {
        hostedRun = std::move(run);
        return code;
    }
    pageRun = nullptr;
    next.race = TakeRaceChosen(*run->window);
    next.replay = TakeChosenReplay(*run->window);
    next.restart = TakeRestart(*run->window) || run->anotherYear;
    if (!next.replay.empty() || next.restart) {
        window = std::move(run->window);
    }
    return code;
}

int StartRun(const RunPlan& options, std::unique_ptr<HostWindow>& window, NextRun& next) {
    next = NextRun{};
    std::string error;
    RunStart start = StartOfPlan(options);
    if (!options.replayPath.empty()) {
        switch (OpenRunReplay(options, window, start.replay, error)) {
        case ReplayOpening::Read: break;
        case ReplayOpening::Refused: return Refuse(error, 2);
        case ReplayOpening::Dropped: return StartRun(WithoutReplay(options), window, next);  // a new game
        }
    }
    StartBoardOnce(options, start.dataFolder);
    NewRunForBoard(hostBoard);
    if (start.recording || start.keeping) {
        BeginNewGame(start);
    }
    // A --ghost file that cannot be raced, or a --record file that cannot be claimed, is
    // refused before anything is written.
    if (!ChooseGhostOfPlan(options, start.ghost, error)) {
        return Refuse(error, 2);
    }
    if (start.recording && !ClaimRecording(options, start, error)) {
        return Refuse(error, 2);
    }
    const bool open = window != nullptr;
    const std::string dataFolder = start.dataFolder;
    std::unique_ptr<GameRun> run = MakeRun(options, std::move(start), window);
    Kit& kit = StackKits(*run, options, open, dataFolder);
    run->program = std::make_unique<Program>(kit);
    if (StartUp(*run->program) != 0) {
        run->program->kitFailed = true;
        return FinishRun(*run, false);
    }
    return LoopRun(std::move(run), window, next);
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// The page's share and touch controls (web/share.js, web/touch.js), called from the
// browser's events.
extern "C" {

// The run on the page, to share: its link's fragment ("shareLink", "" when there is no
// recorded run), its replay file's text ("replayFile") and a name for that file
// ("replayName").
EMSCRIPTEN_KEEPALIVE void porukaton_share_run() {
    const GameRun* run = hostedRun.get();
    if (run == nullptr || !run->watching || run->replay.passes == 0) {
        PublishTextToHost("shareLink", "");
        return;
    }
    PublishTextToHost("replayName", run->kept.name.empty() ? "porukaton.replay" : run->kept.name);
    PublishTextToHost("replayFile", WriteReplay(run->replay));
    PublishTextToHost("shareLink", ReplayToLink(run->replay));
}

// The shared run the page plays (/shared.rpl, from the link), for the page's notice:
// its passes ("sharedPasses") and how its first year ends, played unseen as a ghost's
// year is ("sharedEnd": cleared, game-over, past-48 or closed; "sharedYearPasses",
// "sharedCredits"); "sharedEnd" "" when it cannot be read.
EMSCRIPTEN_KEEPALIVE void porukaton_describe_shared() {
    Replay replay;
    std::string error;
    Ghost ghost;
    if (!LoadReplayFile("/shared.rpl", replay, error) || !LoadGhost(ghost, replay, 0, error)) {
        PublishTextToHost("sharedEnd", "");
        return;
    }
    const GameRecord year = FinishGhostYear(ghost);
    PublishToHost("sharedPasses", static_cast<int>(std::min<long long>(replay.passes, 1 << 30)));
    PublishToHost("sharedYearPasses", static_cast<int>(std::min<long long>(year.yearPasses, 1 << 30)));
    PublishToHost("sharedCredits", year.credits);
    PublishTextToHost("sharedEnd", GameEndName(year.end));
}

// A replay file the player dropped on the page, written by the page to /dropped.replay:
// its link ("droppedLink"), which the page opens to play it, or why it cannot be
// played ("droppedError").
EMSCRIPTEN_KEEPALIVE void porukaton_read_dropped_replay() {
    Replay replay;
    std::string error;
    if (!LoadReplayFile("/dropped.replay", replay, error)) {
        PublishTextToHost("droppedError", error);
        return;
    }
    PublishTextToHost("droppedLink", ReplayToLink(replay));
}

// The page's touch controls (web/touch.js): each is called at once from the
// browser's event, between two refreshes.

namespace {

constexpr TouchBox TouchLayout::*kTouchBoxes[] = {&TouchLayout::stick, &TouchLayout::shot,
                                                  &TouchLayout::cancel, &TouchLayout::pause,
                                                  &TouchLayout::picture};

}  // namespace

// Where the page shows one control (0 the stick, 1 shot, 2 cancel, 3 pause) and the
// picture (4), in page pixels.
EMSCRIPTEN_KEEPALIVE void porukaton_touch_box(int control, float x, float y, float width, float height) {
    if (control < 0 || control > 4) {
        return;
    }
    pageTouchLayout.*kTouchBoxes[control] = TouchBox{x, y, width, height};
    if (pageRun != nullptr) {
        pageRun->window->touch.layout = pageTouchLayout;
    }
}

// phase: 0 a touch starts, 1 it moves, 2 it ends or the browser takes it.
EMSCRIPTEN_KEEPALIVE void porukaton_touch_point(int phase, int id, float x, float y) {
    if (pageRun == nullptr || phase < 0 || phase > 2) {
        return;
    }
    constexpr TouchPhase kPhases[] = {TouchPhase::Start, TouchPhase::Move, TouchPhase::End};
    TouchChanged(*pageRun->window, kPhases[phase], id, x, y);
}

EMSCRIPTEN_KEEPALIVE void porukaton_touch_release_all() {
    if (pageRun != nullptr) {
        ReleaseTouches(*pageRun->window);
    }
}

// The page answered the question it asked for the joypad's cancel on the title
// ("padAsksQuit"): the joypad reads again once released.
EMSCRIPTEN_KEEPALIVE void porukaton_page_answered() {
    if (pageRun != nullptr) {
        PageAnswered(pageRun->window->input);
    }
}

// A tap or click on the picture, in picture pixels (640 x 480).
EMSCRIPTEN_KEEPALIVE void porukaton_touch_tap(float x, float y) {
    if (pageRun != nullptr) {
        TapPicture(*pageRun->window, x, y);
    }
}

}  // extern "C"
#endif

int HostRun(const RunPlan& plan, std::unique_ptr<HostWindow>& window, NextRun& next) {
    return StartRun(plan, window, next);
}
