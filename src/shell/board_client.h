#pragma once

// The board as the player meets it, as plain data moved by free functions: joining with
// a name, the ticket for the next run, the cleared runs sent (through the outbox), the
// answer for the results card, the tables page by page and a run's replay to watch.
//
// Nothing here waits: a request goes to the Network and PumpBoard, called between passes,
// reads what has come back. The board is never on by default: with it off (or without
// an address or a token) nothing is sent and no request is made but the player's own.
// Time is the caller's clock in seconds, so the waits can be tested.

#include "platform/network.h"
#include "shell/board_api.h"
#include "shell/board_outbox.h"
#include "shell/settings_file.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kTableRows = 10;    // entries on one page of a table
constexpr int kAroundRows = 3;    // entries above and below the player's own
constexpr int kRunsInFlight = 2;  // runs sent at once

// The results card's line about the board.
struct BoardCard {
    enum class State { None, Sending, Waiting, Ranked, Known, Refused };
    State state = State::None;
    std::string file;  // the outbox file of the run it speaks of
    std::string board;
    int rank = 0;
    int clearPass = 0;
    bool best = false;
    std::string reason;  // drawable: why it waits or was refused
};

// One table as shown: a page of entries and the way to the next and the previous.
struct TableView {
    std::string board = kBoardClear;
    std::vector<BoardEntry> entries;
    std::vector<std::string> cursors;  // the `after` of each page shown so far ("" for the first)
    std::string next;                  // "" when this is the last page
    bool around = false;               // the player's own entry with its neighbours
    bool loading = false;
    std::string reason;  // drawable: why it is empty
};

// A request under way and what it is for.
enum class BoardCallKind { Join, Ticket, Run, Table, Replay };
struct BoardCall {
    long long id = 0;
    BoardCallKind kind = BoardCallKind::Table;
    std::string file;  // Run: its outbox file
};

struct BoardClient {
    BoardSettings settings;
    bool settingsChanged = false;  // the caller writes the settings file and clears it
    Outbox outbox;
    std::vector<BoardCall> calls;
    // Joining.
    bool joining = false;
    std::string joinReason;  // drawable: why the last try failed
    // The next run's ticket.
    bool ticketAsked = false;
    bool hasTicket = false;
    uint64_t ticketSeed = 0;
    // The latest cleared run.
    BoardCard card;
    // The table on the board page.
    TableView table;
    // A replay fetched to watch.
    bool replayLoading = false;
    std::string replayText;    // once it has come
    std::string replayReason;  // drawable: why it did not
};

// The client over the player's board settings; its outbox in `outboxFolder` ("" for
// none). On failure to open the outbox it still works, and `error` says why runs
// cannot be kept.
void SetUpBoardClient(BoardClient& client, const BoardSettings& settings, const std::string& outboxFolder,
                      std::string& error);

// On, with an address and a token: runs are sent.
bool BoardReady(const BoardClient& client);

// The board's address, the --board URL standing over the settings file's for this run:
// given (even empty, which means no board), it replaces the file's.
void UseBoardAddress(BoardClient& client, const std::string& url);

// Turns the board on or off (the player's choice; kept in the settings).
void SetBoardOn(BoardClient& client, bool on);

// Asks the board for `name`; the answer (PumpBoard) keeps the token and turns the board on.
// False with `joinReason` when nothing could be asked (no address, a bad name).
bool JoinBoard(BoardClient& client, Network& network, const std::string& name);

// Leaves the board: the token and name are forgotten (the caller writes the settings file),
// the board is turned off and the runs still waiting are dropped.
void LeaveBoard(BoardClient& client);

// A year starts: asks for the ticket of the run after it when none is held. Never waits.
void AskForTicket(BoardClient& client, Network& network);
// The seed of a ticket held, for a run starting now (the ticket is used up); false when
// none is held: the run is unticketed.
bool TakeTicket(BoardClient& client, uint64_t& seed);

// A year is cleared: its replay goes into the outbox and is sent as soon as it may be.
// Nothing is kept when the board is not ready.
void SendClearedRun(BoardClient& client, const std::string& replayText, double now);

// Between passes: reads every answer that has come and sends the waiting runs that are due.
void PumpBoard(BoardClient& client, Network& network, double now);

// The table page: the first page of `board`, the next and previous pages, the player's own
// entry with its neighbours.
void ShowTable(BoardClient& client, Network& network, const std::string& board);
void ShowNextPage(BoardClient& client, Network& network);
void ShowPreviousPage(BoardClient& client, Network& network);
void ShowAroundPlayer(BoardClient& client, Network& network, const std::string& board);

// Fetches an entry's replay to watch (`replayText` once it has come).
void FetchReplay(BoardClient& client, Network& network, const std::string& id);

// The card's line in English and Japanese, e.g. "Rank 3 on clear (a new best!)".
struct CardText {
    std::string english;
    std::string japanese;
};
CardText DescribeBoardCard(const BoardCard& card);

// One table entry as a line, its name in 24 columns and the clear's time:
// "   3  name                      1:10.78".
std::string DescribeEntry(const BoardEntry& entry);
