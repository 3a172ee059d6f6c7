#pragma once

// The board around the game (shell/board_client.h), kept for as long as the game runs,
// across its runs in one window: the board's address (--board, the settings file, the
// build's default), the ticket asked for when a year starts and given to the next new
// game as its seed, a cleared year's replay sent when it is cleared, the answer as one
// line for the results card, the pause menu's page "Board / ランキング"
// (shell/board_page.h) carried out, and an entry of a table fetched to be watched in the
// theatre or raced as a ghost in the next run (on a page, which plays one run and starts
// the next by its address, handed to the page as the run's share link).
//
// Nothing here waits: requests go to the network and their answers are read by
// PumpHostBoard between passes. With the board off nothing is sent and nothing asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/network.h"
#include "replay/replay.h"
#include "shell/board_client.h"
#include "shell/board_page.h"
#include "shell/pause_menu.h"
#include "shell/pause_menu_layout.h"
#include "shell/settings_file.h"

// An entry of a table chosen to be watched or raced, once its replay has come: the file
// it was kept in, or (entriesAsLinks) its run as a share link's text ("r1.…", nothing
// but the link's own letters, made from the replay as read, never the server's text).
struct ChosenEntry {
    std::string file;
    std::string link;
    bool race = false;
};

struct HostBoard {
    bool started = false;
    BoardClient client;
    std::unique_ptr<Network> network;
    BoardPage page;
    std::string settingsPath;     // the settings file the board's lines are written to ("" none)
    std::string fileUrl;          // the file's board_url, written back as it was (--board is for this game)
    std::string fetchFolder;      // where an entry's replay is written to be watched ("" nowhere)
    std::string keptFolder;       // the kept runs, whose fastest clear the page can send ("" none)
    bool entriesAsLinks = false;  // a chosen entry comes as its share link, not as a file (a page)
    // The game's passes as last seen.
    int scene = -1;
    size_t gamesSeen = 0;
    // An entry chosen on the page: fetched, then the file the next run watches or races.
    bool fetching = false;
    bool fetchForRace = false;
    ChosenEntry chosen;  // nothing until it has come
    std::string note;    // drawable: why the chosen entry cannot be watched
    // What the page was last told of the board (its checks read it), -1 nothing yet.
    static constexpr int kFigures = 5;
    int published[kFigures] = {-1, -1, -1, -1, -1};
};

// The board's address for this game: --board's when given (an empty one means no board),
// else the settings file's, else the build's default ("" for none).
std::string BoardAddressOf(bool commandLineGiven, const std::string& commandLine, const std::string& fromFile,
                           const std::string& buildDefault);

// Sets the board up once for the whole game: the player's settings as the file has them,
// the address for this game, where the settings file is ("" when nothing is kept), the
// data folder (its board-outbox/ and board-replays/; "" for none) and the network.
// In a browser a chosen entry comes as its link (entriesAsLinks).
void StartHostBoard(HostBoard& board, const BoardSettings& fromFile, const std::string& address,
                    const std::string& settingsPath, const std::string& dataFolder,
                    std::unique_ptr<Network> network);

// A run starts (a new game or a replay in the theatre): its passes are watched afresh.
void NewRunForBoard(HostBoard& board);

// A new game starts recorded: a ticket held becomes its seed (the run counts only for this
// player); without one the seed stays and the run is unticketed.
void SeedNewGame(HostBoard& board, uint64_t& seed);

// The clock the board's backoff and timeouts run by: seconds of the steady clock.
double BoardClock();

// After a pass of a new game (not a replay in the theatre): a year starting asks for the
// next run's ticket, a year of the player's own cleared (`games` beyond `othersGames`, the
// header's games as the kept run follows them) sends `replay` as it stands.
void WatchBoardPass(HostBoard& board, int scene, const std::vector<GameRecord>& games, size_t othersGames,
                    const Replay& replay, double now);

// Between passes, also while the game stands still: the answers that have come, the runs
// due, the settings file written (and a page's storage told) when the board changed
// them, a fetched entry kept; and the page told what changed (PublishHostBoard).
void PumpHostBoard(HostBoard& board, double now);

// What a page's checks read of the board, published as it changes: "boardReady" (1 once
// joined and on), "boardEntries" (the entries of the table shown), "boardCard" (the
// results card's state: 0 nothing, 1 sending, 2 waiting, 3 ranked, 4 known, 5 refused),
// "boardFetching" (1 while a chosen entry's replay is on its way) and "boardKeyboard" (1
// while the on-screen keyboard is open).
void PublishHostBoard(HostBoard& board);

// The board's part of the settings as they are to be kept: the file's address (not
// --board's) and the player's choice, name and token.
BoardSettings BoardSettingsToKeep(const HostBoard& board);

// The page opened in the pause menu (`touch`: by touch, whose hints speak of taps).
void OpenHostBoardPage(HostBoard& board, bool touch);
// One menu input on the page (`now` the clock, for a run sent from it); true when the
// page is left (its Back).
bool StepHostBoardPage(HostBoard& board, MenuInput input, double now);
// Text typed on a keyboard while the on-screen keyboard is open.
void TypeOnHostBoardPage(HostBoard& board, const std::string& text);
// A touch on the on-screen keyboard's key at `row`, `column`.
void TouchHostBoardKey(HostBoard& board, int row, int column);
// The page as the menu's lines.
MenuPicture DescribeHostBoardPage(const HostBoard& board);

// The on-screen keyboard's last row: Space, Delete, Done.
constexpr int kNameKeySpecialRow = 6;
constexpr int kNameKeyDelete = 1;
constexpr int kNameKeyDone = 2;
// Where a key of the on-screen keyboard lies in the picture (picture pixels) on the
// page's panel: its rows under the line of the name typed.
struct KeyBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
KeyBox NameKeyBox(const MenuPanel& panel, int row, int column);
// A tap on the page (picture pixels): a key of the open keyboard is pressed, a row is
// chosen and confirmed; an entry is chosen by a first tap, then a tap on its right half
// turns Watch to Race and back, and one on its left half does it. True when the page is
// left (its Back).
bool TapHostBoardPage(HostBoard& board, float x, float y, double now);

// An entry fetched to watch or race, taken (then nothing until the next).
bool TakeChosenBoardEntry(HostBoard& board, ChosenEntry& entry);

// The results card's line about the board ("" when the board has nothing to say).
std::string BoardCardLine(const HostBoard& board);
