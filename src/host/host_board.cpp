/*
 * Joins the board client to the game loop: it starts the client, feeds it the passes of a run,
 * carries out the pause menu's page and keeps what comes back. Requests are only started here.
 * PumpHostBoard, called between passes, takes in the answers, writes changed settings, turns a
 * fetched replay into a chosen entry and tells the page what changed. The functions share one
 * HostBoard, filled by StartHostBoard, and those that need the network hold back until `started`
 * is set. A chosen entry travels from ChooseEntry through KeepFetchedEntry to
 * TakeChosenBoardEntry, one at a time.
 */
#include "host/host_board.h"

#include <chrono>
#include <cstdio>

#include "core/game_numbers.h"
#include "ghost/ghost_choice.h"
#include "host/host_window.h"
#include "platform/frame_loop.h"
#include "platform/system/file_access.h"
#include "replay/replay_io.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "shell/board_text.h"
#include "shell/replay_store.h"

namespace {

// Writes the board's lines into the settings file, the rest of it as it stands there.
void KeepBoardSettings(HostBoard& board) {
    // Cleared before anything can fail, so a file that cannot be read or written is tried again at
    // the next change and not on every pump.
    board.client.settingsChanged = false;
    if (board.settingsPath.empty()) {
        return;
    }
    // The file is read again, not remembered from the start, so changes made to its other settings
    // since then survive. A refused file is left as it is.
    GameSettings settings;
    std::string error;
    if (LoadSettingsFile(board.settingsPath, settings, error) == SettingsLoad::Refused) {
        std::fprintf(stderr, "porukaton: %s; the board's settings are kept for this game only\n",
                     error.c_str());
        return;
    }
    settings.board = BoardSettingsToKeep(board);
    if (SaveSettingsFile(board.settingsPath, settings, error)) {
        StoreWrittenFiles();  // a page keeps the token over a closed tab
    } else {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
    }
}

// The entry's replay has come: written where the next run reads it, or (entriesAsLinks)
// read and made the link the page opens.
void KeepFetchedEntry(HostBoard& board) {
    // Cleared on every way out, failures included: ChooseEntry turns down new entries while it is
    // set, and PumpHostBoard would come here again on its next call.
    board.fetching = false;
    BoardClient& client = board.client;
    // An empty text is how a failed fetch shows; the client's reason then goes into the note.
    if (client.replayText.empty()) {
        board.note = "the replay could not be fetched: " + client.replayReason;
        return;
    }
    std::string error;
    if (board.entriesAsLinks) {
        Replay replay;
        const bool read = ReadReplayOrLink(client.replayText, replay, error);
        client.replayText.clear();
        if (!read) {
            board.note = "the replay cannot be played: " + DrawableBoardText(error, 120);
            return;
        }
        // Only one of file and link is filled, and TakeChosenBoardEntry accepts either. The race
        // flag is the one stored when the fetch began, as the page may have moved on since.
        board.chosen = ChosenEntry{"", ReplayToLink(replay), board.fetchForRace};
        return;
    }
    if (board.fetchFolder.empty()) {
        board.note = "there is no data folder to keep the replay in";
        return;
    }
    const std::string path = board.fetchFolder + "/" + OutboxFileName(client.replayText);
    // The folder comes first: when it cannot be made the write is not tried, and the error is the
    // folder's own.
    if (!MakeFolders(board.fetchFolder, error) || !WriteFileAtomically(path, client.replayText, error)) {
        board.note = "the replay could not be kept: " + error;
        return;
    }
    // Emptied only now, since both the file's name and its content are taken from it.
    client.replayText.clear();
    board.chosen = ChosenEntry{path, "", board.fetchForRace};
}

// The fastest clear among the kept runs, sent as a year cleared now is.
void SendBestKeptClear(HostBoard& board, double now) {
    // Each failure here is put on the client's card as Refused with its reason, so it reaches the
    // player by the same line as the board's own answers.
    BoardClient& client = board.client;
    if (!BoardReady(client)) {
        client.card = BoardCard{BoardCard::State::Refused, "", "", 0, 0, false, "join the board first"};
        return;
    }
    // Without a kept folder nothing is listed, and the empty pick goes on to the test for a found
    // run below.
    const GhostPick best =
        board.keptFolder.empty() ? GhostPick{} : PickBestGhost(ListKeptReplays(board.keptFolder), "");
    std::string text;
    std::string error;
    if (!best.found) {
        client.card =
            BoardCard{BoardCard::State::Refused, "", "", 0, 0, false, "no kept run clears its year"};
        return;
    }
    if (!ReadLimitedFile(best.path, kReplayAnswerLimit, text, error)) {
        client.card = BoardCard{BoardCard::State::Refused, "", "", 0, 0, false, error};
        return;
    }
    SendClearedRun(client, text, now);
}

// Starts fetching one entry of the table shown. An index outside the table, or a fetch still under
// way, leaves everything as it was, the note included.
void ChooseEntry(HostBoard& board, int entry, bool race) {
    const std::vector<BoardEntry>& entries = board.client.table.entries;
    if (entry < 0 || entry >= static_cast<int>(entries.size()) || board.fetching) {
        return;
    }
    board.note.clear();
    board.fetching = true;
    board.fetchForRace = race;
    FetchReplay(board.client, *board.network, entries[static_cast<size_t>(entry)].id);
    // The fetch can be turned down at once. The flag is then taken back here, or the next pump
    // would take the fetch for one that has ended.
    if (!board.client.replayLoading) {
        board.fetching = false;
        board.note = board.client.replayReason;
    }
}

}  // namespace

// The flag is separate from the text because an empty --board is an answer in itself: it returns
// "" even when the file or the build names an address.
std::string BoardAddressOf(bool commandLineGiven, const std::string& commandLine, const std::string& fromFile,
                           const std::string& buildDefault) {
    if (commandLineGiven) {
        return commandLine;
    }
    return fromFile.empty() ? buildDefault : fromFile;
}

void StartHostBoard(HostBoard& board, const BoardSettings& fromFile, const std::string& address,
                    const std::string& settingsPath, const std::string& dataFolder,
                    std::unique_ptr<Network> network) {
    // Everything from an earlier start is dropped first, so the assignments below must follow it.
    board = HostBoard{};
    board.started = true;
    board.network = std::move(network);
    board.settingsPath = settingsPath;
    board.fileUrl = fromFile.url;
    board.fetchFolder = dataFolder.empty() ? "" : dataFolder + "/board-replays";
    board.keptFolder = dataFolder.empty() ? "" : ReplaysFolderOf(dataFolder);
    board.entriesAsLinks = kInBrowser;
    std::string error;
    SetUpBoardClient(board.client, fromFile, dataFolder.empty() ? "" : dataFolder + "/board-outbox", error);
    if (!error.empty()) {
        std::fprintf(stderr, "porukaton: %s; runs for the board are not kept between games\n", error.c_str());
    }
    // Applied after the set-up, which is given the file's own settings; the file's address stays
    // in fileUrl for saving.
    UseBoardAddress(board.client, address);
}

void NewRunForBoard(HostBoard& board) {
    // No scene is -1, so a run whose first watched pass is already in play still counts as a year
    // starting.
    board.scene = -1;
    board.gamesSeen = 0;
}

void SeedNewGame(HostBoard& board, uint64_t& seed) {
    uint64_t ticket = 0;
    // The seed is written only when a ticket was really taken; the zero above never reaches the
    // game.
    if (board.started && TakeTicket(board.client, ticket)) {
        seed = ticket;
    }
}

// A steady clock does not jump when the system's time is set. Its value means nothing alone, only
// the difference between two readings does.
double BoardClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WatchBoardPass(HostBoard& board, int scene, const std::vector<GameRecord>& games, size_t othersGames,
                    const Replay& replay, double now) {
    if (!board.started) {
        return;
    }
    constexpr int kPlayScene = SceneNumber(SceneId::ScenePlay);
    // True only on the pass that enters play, so one ticket is asked for per entry and not one per
    // pass.
    if (scene == kPlayScene && board.scene != kPlayScene) {
        AskForTicket(board.client, *board.network);  // for the run after this one
    }
    board.scene = scene;
    // The count also follows a list that got shorter: with 3 seen and 1 left it becomes 1, and the
    // next game added is looked at again.
    if (games.size() <= board.gamesSeen) {
        board.gamesSeen = games.size();
        return;
    }
    std::string text;  // the replay's text, written once however many games it cleared
    // Goes through the games added since the last pass. With 1 seen, 4 in the list and othersGames
    // 2, it visits 1, 2 and 3, skips 1 as another's, and sends for 2 and 3 if they were cleared.
    for (size_t game = board.gamesSeen; game < games.size(); ++game) {
        if (game >= othersGames && games[game].end == GameEnd::Cleared) {
            if (text.empty()) {
                text = WriteReplay(replay);
            }
            SendClearedRun(board.client, text, now);
        }
    }
    board.gamesSeen = games.size();
}

void PumpHostBoard(HostBoard& board, double now) {
    if (!board.started) {
        return;
    }
    // The client goes first, as the steps below act on what its answers changed; publishing comes
    // last so that the page is told the state after all of them.
    PumpBoard(board.client, *board.network, now);
    if (board.client.settingsChanged) {
        KeepBoardSettings(board);
    }
    if (board.fetching && !board.client.replayLoading) {
        KeepFetchedEntry(board);
    }
    PublishHostBoard(board);
}

void PublishHostBoard(HostBoard& board) {
    const BoardClient& client = board.client;
    // The order must match kNames below, since both are read by the same index. The card's figure
    // is its enum value, so reordering the states would change what the page reads.
    const int now[HostBoard::kFigures] = {
        board.started && BoardReady(client) ? 1 : 0, static_cast<int>(client.table.entries.size()),
        static_cast<int>(client.card.state), board.fetching ? 1 : 0, board.page.keyboard.open ? 1 : 0};
    constexpr const char* kNames[HostBoard::kFigures] = {"boardReady", "boardEntries", "boardCard",
                                                         "boardFetching", "boardKeyboard"};
    for (int i = 0; i < HostBoard::kFigures; ++i) {
        // The figures start at -1, which none of these values takes, so the first call publishes
        // all of them.
        if (now[i] != board.published[i]) {
            board.published[i] = now[i];
            PublishToHost(kNames[i], now[i]);
        }
    }
}

BoardSettings BoardSettingsToKeep(const HostBoard& board) {
    BoardSettings kept = board.client.settings;
    kept.url = board.fileUrl;
    return kept;
}

void OpenHostBoardPage(HostBoard& board, bool touch) {
    // Only the page and its note start afresh; a fetch under way goes on and still delivers its
    // entry.
    board.page = BoardPage{};
    board.page.touch = touch;
    board.note.clear();
}

// StepBoardPage decides what the input means and the switch carries it out. Once the board is
// started, only the page's own Back returns true.
bool StepHostBoardPage(HostBoard& board, MenuInput input, double now) {
    if (!board.started) {
        // Without a board there is nothing to act on, so Confirm leaves the page just as Back
        // does.
        return input == MenuInput::Back || input == MenuInput::Confirm;
    }
    BoardClient& client = board.client;
    Network& network = *board.network;
    const BoardStep step = StepBoardPage(board.page, client, input);
    switch (step.action) {
    case BoardAction::None: break;
    case BoardAction::TurnOn:
        if (client.settings.token.empty()) {
            // Not joined yet: the name first, then the board answers with the token.
            board.page.cursor = kBoardRowName;
            board.page.keyboard = NameKeyboard{true, client.settings.name, 0, 0};
        } else {
            SetBoardOn(client, true);
        }
        break;
    case BoardAction::TurnOff: SetBoardOn(client, false); break;
    case BoardAction::Join: JoinBoard(client, network, step.name); break;
    case BoardAction::SendBest: SendBestKeptClear(board, now); break;
    case BoardAction::ShowClear: ShowTable(client, network, kBoardClear); break;
    case BoardAction::ShowAssisted: ShowTable(client, network, kBoardAssisted); break;
    case BoardAction::ShowAround: ShowAroundPlayer(client, network, client.table.board); break;
    case BoardAction::NextPage: ShowNextPage(client, network); break;
    case BoardAction::PreviousPage: ShowPreviousPage(client, network); break;
    case BoardAction::Leave: LeaveBoard(client); break;
    case BoardAction::Back: return true;
    case BoardAction::Watch: ChooseEntry(board, step.entry, false); break;
    case BoardAction::Race: ChooseEntry(board, step.entry, true); break;
    }
    return false;
}

void TypeOnHostBoardPage(HostBoard& board, const std::string& text) {
    if (board.page.keyboard.open) {
        TypeIntoName(board.page.keyboard, text);
    }
}

void TouchHostBoardKey(HostBoard& board, int row, int column) {
    const BoardStep step = TouchNameKey(board.page, row, column);
    // Join is the one action a key press hands back to be carried out here; a board that was not
    // started has no network to join through.
    if (step.action == BoardAction::Join && board.started) {
        JoinBoard(board.client, *board.network, step.name);
    }
}

MenuPicture DescribeHostBoardPage(const HostBoard& board) {
    MenuPicture picture = DescribeBoardPage(board.page, board.client);
    // While the keyboard is open the picture keeps its own hint, with no board news over it.
    if (board.page.keyboard.open) {
        return picture;
    }
    // The hint line says the latest news: an entry being fetched, the last run's answer
    // (as much of it as the line holds).
    constexpr size_t kHintColumns = 64;
    const std::string card = BoardCardLine(board);
    // A fetch under way comes before a note, and a note before the card's line; with none of them
    // the page's own hint stays.
    if (board.fetching || !board.note.empty()) {
        picture.hint = board.fetching ? "Fetching the replay..." : FitBoardText(board.note, kHintColumns);
    } else if (!card.empty()) {
        picture.hint = FitBoardText(card, kHintColumns);
    }
    return picture;
}

bool TakeChosenBoardEntry(HostBoard& board, ChosenEntry& entry) {
    if (board.chosen.file.empty() && board.chosen.link.empty()) {
        return false;
    }
    entry = board.chosen;
    // Emptied once handed over, so an entry is watched or raced once.
    board.chosen = ChosenEntry{};
    return true;
}

std::string BoardCardLine(const HostBoard& board) {
    return board.started ? DescribeBoardCard(board.client.card).english : "";
}

KeyBox NameKeyBox(const MenuPanel& panel, int row, int column) {
    constexpr int kKeysX = 46;
    constexpr int kKeyWidth = 33;
    constexpr int kWideKeyWidth = 140;  // Space, Delete, Done
    const bool wide = row == kNameKeySpecialRow;
    KeyBox box;
    // On an ordinary row, column 3 starts 46 + 3 * 33 = 145 pixels into the panel and is 30 wide,
    // leaving a gap of 3. On the special row, column 2 starts at 46 + 2 * 140 = 326 and is 137
    // wide.
    box.x = panel.x + kKeysX + column * (wide ? kWideKeyWidth : kKeyWidth);
    // The extra row steps past the line of the name. With rows of 20, the first key begins 18
    // below firstRowY and is 16 high, which leaves 4 pixels before the next one.
    box.y = panel.firstRowY + (row + 1) * panel.rowHeight - 2;
    box.width = (wide ? kWideKeyWidth : kKeyWidth) - 3;
    box.height = panel.rowHeight - 4;
    return box;
}

bool TapHostBoardPage(HostBoard& board, float x, float y, double now) {
    // The panel is laid out from the number of lines in the page's current picture, so that taps
    // are measured against the rows it describes.
    const MenuPicture picture = DescribeHostBoardPage(board);
    const int lines = static_cast<int>(picture.lines.size());
    const MenuPanel panel = PauseMenuPanel(lines);
    if (board.page.keyboard.open) {
        const auto& keys = NameKeyboardKeys();
        for (size_t row = 0; row < keys.size(); ++row) {
            for (size_t column = 0; column < keys[row].size(); ++column) {
                const KeyBox box = NameKeyBox(panel, static_cast<int>(row), static_cast<int>(column));
                if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) {
                    TouchHostBoardKey(board, static_cast<int>(row), static_cast<int>(column));
                    return false;
                }
            }
        }
        // A tap between the keys or outside them ends here, and never reaches the menu rows while
        // the keyboard is open.
        return false;
    }
    const int row = MenuRowAt(panel, lines, x, y);
    // The picture may have lines that are not rows to choose; only the fixed rows and the table's
    // entries answer a tap.
    const int rows = kBoardRows + static_cast<int>(board.client.table.entries.size());
    if (row < 0 || row >= rows) {
        return false;
    }
    if (row >= kBoardRows) {
        // An entry: chosen first, then its action turned (the right half, where it is
        // named) or done.
        if (board.page.cursor != row) {
            board.page.cursor = row;
            return false;
        }
        // Both sides are doubled so that an odd width loses nothing: for a panel at 100 with width
        // 301, the right half starts at 250.5.
        const bool rightHalf = 2.0f * x >= static_cast<float>(2 * panel.x + panel.width);
        return StepHostBoardPage(board, rightHalf ? MenuInput::Right : MenuInput::Confirm, now);
    }
    // A fixed row needs no second tap: it is chosen and confirmed at once.
    board.page.cursor = row;
    return StepHostBoardPage(board, MenuInput::Confirm, now);
}
