/*
 * Each public request here goes out through the Network and leaves a note of its id and purpose in
 * the client's list of calls; PumpBoard later matches what comes back against that list and hands
 * it to the handler for its kind. Cleared runs take a longer way: SendClearedRun only puts them in
 * the outbox, and PumpBoard sends whatever is due once it has read the answers. Screens read the
 * results from the client's own fields, so a table, a card or a replay changes only when a call
 * here changes it. Nothing locks that state. Unless PumpBoard is called regularly, no answer is
 * read and no run leaves.
 */
#include "shell/board_client.h"

#include "shell/board_text.h"
#include "shell/results_card.h"

#include <algorithm>
#include <cstdio>

namespace {

// Every Send in this file must be paired with a Track, since PumpBoard drops an answer whose id is
// not in the list and its loading or asked flag would then stay set.
void Track(BoardClient& client, long long id, BoardCallKind kind, const std::string& file = "") {
    client.calls.push_back(BoardCall{id, kind, file});
}

// The pointer goes into the entries' vector, so it is good only until an entry is added or
// removed. It is null when the run has left the outbox, as after LeaveBoard with a request still
// under way.
OutboxEntry* FindEntry(BoardClient& client, const std::string& file) {
    for (OutboxEntry& entry : client.outbox.entries) {
        if (entry.file == file) {
            return &entry;
        }
    }
    return nullptr;
}

void AnswerJoin(BoardClient& client, const NetAnswer& answer) {
    client.joining = false;
    const JoinAnswer join = ReadJoinAnswer(answer);
    // A failed join touches nothing but the reason: a name and token held from before stay as they
    // were.
    if (!join.joined) {
        client.joinReason = join.reason;
        return;
    }
    client.joinReason.clear();
    client.settings.name = join.name;
    client.settings.token = join.token;
    client.settings.on = true;
    client.settingsChanged = true;
}

void AnswerTicket(BoardClient& client, const NetAnswer& answer) {
    client.ticketAsked = false;
    uint64_t seed = 0;
    if (ReadTicketAnswer(answer, seed)) {
        client.hasTicket = true;
        client.ticketSeed = seed;
    }
}

// Settles one run: an answer for good takes it out of the outbox, any other sets the time of its
// next send. Both the entry and the card may be missing, so each is checked before use.
void AnswerRun(BoardClient& client, const NetAnswer& answer, const std::string& file, double now) {
    OutboxEntry* entry = FindEntry(client, file);
    if (entry != nullptr) {
        entry->inFlight = 0;
    }
    const RunAnswer run = ReadRunAnswer(answer);
    // The card speaks of the latest cleared run only. An older run from the outbox is settled in
    // the same way but leaves the card alone.
    BoardCard* card = client.card.file == file ? &client.card : nullptr;
    switch (run.fate) {
    case RunFate::Accepted:
    case RunFate::Duplicate:
    case RunFate::Rejected:
        // Answered for good: the run leaves the queue.
        RemoveFromOutbox(client.outbox, file);
        if (card != nullptr) {
            card->state = run.fate == RunFate::Accepted    ? BoardCard::State::Ranked
                          : run.fate == RunFate::Duplicate ? BoardCard::State::Known
                                                           : BoardCard::State::Refused;
            card->board = run.board;
            card->rank = run.rank;
            card->clearPass = run.clearPass;
            card->best = run.best;
            card->reason = run.fate == RunFate::Accepted ? "" : run.reason;
        }
        return;
    case RunFate::NotJoined:
    case RunFate::Later:
        if (entry != nullptr) {
            // Counted before the wait is worked out, so the first failure passes 1 and waits 5 s,
            // the second passes 2 and waits 10 s. A Retry-After of 30 makes it now + 30 whatever
            // the count.
            entry->attempts += 1;
            entry->notBefore = now + OutboxBackoffSeconds(entry->attempts, run.retryAfterSeconds);
        }
        if (run.fate == RunFate::NotJoined) {
            // The board forgot the token: the runs wait until the player joins again.
            client.settings.token.clear();
            // With the token empty BoardReady is false, so no more runs go out; their files stay
            // in the outbox. The flag has the caller write the emptied token to the settings file.
            client.settingsChanged = true;
        }
        if (card != nullptr) {
            card->state = BoardCard::State::Waiting;
            card->reason = run.reason;
        }
        return;
    }
}

void AnswerTable(BoardClient& client, const NetAnswer& answer) {
    client.table.loading = false;
    const TablePage page = ReadTablePage(answer);
    if (!page.read) {
        // The old page's entries go too, so that a failure is not shown under rows of another
        // page. The cursors stay, so the previous page can still be asked for.
        client.table.entries.clear();
        client.table.next.clear();
        client.table.reason = page.reason;
        return;
    }
    client.table.entries = page.entries;
    // The view around the player has no pages: an empty cursor makes ShowNextPage do nothing
    // there.
    client.table.next = client.table.around ? "" : page.next;
    client.table.reason = page.entries.empty() ? "no entries yet" : "";
}

void AnswerReplay(BoardClient& client, const NetAnswer& answer) {
    client.replayLoading = false;
    std::string reason;
    if (!ReadReplayAnswer(answer, client.replayText, reason)) {
        client.replayText.clear();
        client.replayReason = reason;
    }
}

// `after` may refer to the table's own `next` or to its last cursor, so neither may be changed
// here before the request is built. The old entries stay on show until the answer comes.
void AskPage(BoardClient& client, Network& network, const std::string& after) {
    if (client.settings.url.empty()) {
        client.table.reason = "no board";
        return;
    }
    client.table.loading = true;
    client.table.reason.clear();
    client.table.around = false;
    Track(client, network.Send(TableRequest(client.settings.url, client.table.board, kTableRows, after)),
          BoardCallKind::Table);
}

// Sends the due runs in the outbox's order until kRunsInFlight are under way. With one flying and
// three due, one is sent and two stay due for a later pump.
void SendDueRuns(BoardClient& client, Network& network, double now) {
    if (!BoardReady(client)) {
        return;
    }
    int flying = 0;
    for (const OutboxEntry& entry : client.outbox.entries) {
        flying += entry.inFlight != 0 ? 1 : 0;
    }
    // A copy of the names: a run that cannot be read leaves the list.
    std::vector<std::string> due;
    for (const OutboxEntry& entry : client.outbox.entries) {
        if (entry.inFlight == 0 && entry.notBefore <= now) {
            due.push_back(entry.file);
        }
    }
    for (const std::string& file : due) {
        if (flying >= kRunsInFlight) {
            return;
        }
        std::string text;
        std::string error;
        if (!ReadOutboxRun(client.outbox, file, text, error)) {
            std::fprintf(stderr,
                         "porukaton: a run waiting for the board cannot be read (%s); it is dropped\n",
                         error.c_str());
            RemoveFromOutbox(client.outbox, file);
            continue;
        }
        const long long id = network.Send(RunRequest(client.settings.url, client.settings.token, text));
        // The entry is there: the names were taken from the list above, and only unreadable runs
        // have been removed since. A nonzero id keeps the run from being picked again until
        // AnswerRun sets it back to 0.
        FindEntry(client, file)->inFlight = id;
        Track(client, id, BoardCallKind::Run, file);
        flying += 1;
    }
}

}  // namespace

void SetUpBoardClient(BoardClient& client, const BoardSettings& settings, const std::string& outboxFolder,
                      std::string& error) {
    // Starting afresh also empties the list of calls, so answers to requests made before this are
    // ignored.
    client = BoardClient{};
    client.settings = settings;
    if (!outboxFolder.empty() && !OpenOutbox(client.outbox, outboxFolder, error)) {
        // OpenOutbox leaves the folder's name set when it fails. A blank outbox makes AddToOutbox
        // refuse a run with a reason instead of writing to a folder that could not be opened.
        client.outbox = Outbox{};
    }
}

// Guards tickets and runs, which carry the token. Tables and replays need only an address, so they
// can be looked at with the board off.
bool BoardReady(const BoardClient& client) {
    return client.settings.on && !client.settings.url.empty() && !client.settings.token.empty();
}

// Does not set settingsChanged, so an address given for this run does not by itself cause the
// settings file to be written.
void UseBoardAddress(BoardClient& client, const std::string& url) {
    client.settings.url = url;
}

void SetBoardOn(BoardClient& client, bool on) {
    if (client.settings.on != on) {
        client.settings.on = on;
        client.settingsChanged = true;
    }
}

bool JoinBoard(BoardClient& client, Network& network, const std::string& name) {
    if (client.settings.url.empty()) {
        client.joinReason = "no board address (the settings file's board_url or --board URL)";
        return false;
    }
    const std::string problem = BoardNameProblem(name);
    if (!problem.empty()) {
        client.joinReason = problem;
        return false;
    }
    // A join is under way already: its answer will do, and the new name is not sent.
    if (client.joining) {
        return true;
    }
    client.joining = true;
    client.joinReason.clear();
    Track(client, network.Send(JoinRequest(client.settings.url, name)), BoardCallKind::Join);
    return true;
}

void LeaveBoard(BoardClient& client) {
    client.settings.on = false;
    client.settings.name.clear();
    client.settings.token.clear();
    client.settingsChanged = true;
    client.hasTicket = false;
    // A copy, because RemoveFromOutbox erases from the very list being walked. Requests under way
    // are not called back; a run's answer then finds neither an entry nor a card.
    const std::vector<OutboxEntry> waiting = client.outbox.entries;
    for (const OutboxEntry& entry : waiting) {
        RemoveFromOutbox(client.outbox, entry.file);
    }
    client.card = BoardCard{};
}

// Keeps to one ticket at a time, held or asked for, so it may be called repeatedly. A failed
// answer clears ticketAsked, and the next call asks again.
void AskForTicket(BoardClient& client, Network& network) {
    if (!BoardReady(client) || client.hasTicket || client.ticketAsked) {
        return;
    }
    client.ticketAsked = true;
    Track(client, network.Send(TicketRequest(client.settings.url, client.settings.token)),
          BoardCallKind::Ticket);
}

// When the board is not ready the ticket stays held, and `seed` is left untouched on every false.
bool TakeTicket(BoardClient& client, uint64_t& seed) {
    if (!client.hasTicket || !BoardReady(client)) {
        return false;
    }
    client.hasTicket = false;
    seed = client.ticketSeed;
    return true;
}

void SendClearedRun(BoardClient& client, const std::string& replayText, double now) {
    if (!BoardReady(client)) {
        return;
    }
    BoardCard card;
    std::string error;
    // AddToOutbox fills in card.file, the link by which AnswerRun finds this card again. The send
    // itself is left to PumpBoard.
    if (!AddToOutbox(client.outbox, replayText, card.file, error)) {
        card.state = BoardCard::State::Refused;
        card.reason = "the run could not be kept for the board (" + error + ")";
        client.card = card;
        return;
    }
    card.state = BoardCard::State::Sending;
    client.card = card;
    // The same run may have been waiting already with a long backoff; clearing it again makes it
    // due now. One already in flight is left to its answer.
    if (OutboxEntry* entry = FindEntry(client, card.file); entry != nullptr && entry->inFlight == 0) {
        entry->notBefore = now;
    }
}

// Answers are read before runs are sent: they free places in flight, and a refused token stops the
// sending, both within the same call.
void PumpBoard(BoardClient& client, Network& network, double now) {
    NetAnswer answer;
    while (network.Poll(answer)) {
        const auto found = std::find_if(client.calls.begin(), client.calls.end(),
                                        [&](const BoardCall& call) { return call.id == answer.id; });
        if (found == client.calls.end()) {
            continue;
        }
        // Copied first, as erasing the call makes `found` invalid.
        const BoardCall call = *found;
        client.calls.erase(found);
        switch (call.kind) {
        case BoardCallKind::Join: AnswerJoin(client, answer); break;
        case BoardCallKind::Ticket: AnswerTicket(client, answer); break;
        case BoardCallKind::Run: AnswerRun(client, answer, call.file, now); break;
        case BoardCallKind::Table: AnswerTable(client, answer); break;
        case BoardCallKind::Replay: AnswerReplay(client, answer); break;
        }
    }
    SendDueRuns(client, network, now);
}

void ShowTable(BoardClient& client, Network& network, const std::string& board) {
    client.table.board = board;
    client.table.cursors = {""};
    AskPage(client, network, "");
}

// The cursors work as a stack whose top is the page on show: from {""} with next "c1" it becomes
// {"", "c1"}, and ShowPreviousPage pops back to {""}. The loading check keeps a second press from
// pushing the same cursor twice.
void ShowNextPage(BoardClient& client, Network& network) {
    if (client.table.next.empty() || client.table.loading) {
        return;
    }
    client.table.cursors.push_back(client.table.next);
    AskPage(client, network, client.table.next);
}

void ShowPreviousPage(BoardClient& client, Network& network) {
    if (client.table.cursors.size() < 2 || client.table.loading) {
        return;
    }
    client.table.cursors.pop_back();
    AskPage(client, network, client.table.cursors.back());
}

void ShowAroundPlayer(BoardClient& client, Network& network, const std::string& board) {
    client.table.board = board;
    // With no cursors and no next, neither page turn does anything in this view.
    client.table.cursors.clear();
    client.table.next.clear();
    if (client.settings.url.empty() || client.settings.name.empty()) {
        client.table.reason = client.settings.url.empty() ? "no board" : "not joined";
        return;
    }
    client.table.loading = true;
    client.table.around = true;
    client.table.reason.clear();
    Track(client, network.Send(AroundRequest(client.settings.url, board, client.settings.name, kAroundRows)),
          BoardCallKind::Table);
}

void FetchReplay(BoardClient& client, Network& network, const std::string& id) {
    // Cleared before asking, so a replay fetched earlier is not taken for the new one.
    client.replayText.clear();
    client.replayReason.clear();
    if (client.settings.url.empty() || id.empty()) {
        client.replayReason = "no board";
        return;
    }
    client.replayLoading = true;
    Track(client, network.Send(ReplayRequest(client.settings.url, id)), BoardCallKind::Replay);
}

CardText DescribeBoardCard(const BoardCard& card) {
    switch (card.state) {
    case BoardCard::State::None: return {"", ""};
    case BoardCard::State::Sending: return {"Sending to the board...", "ランキングに送信中…"};
    case BoardCard::State::Waiting: return {"Waiting to be sent: " + card.reason, "送信待ち: " + card.reason};
    case BoardCard::State::Ranked: {
        const std::string rank = std::to_string(card.rank);
        const std::string best = card.best ? " (a new best!)" : "";
        return {"Rank " + rank + " on " + card.board + best,
                card.board + " で " + rank + " 位" + (card.best ? "（自己ベスト！）" : "")};
    }
    case BoardCard::State::Known: return {"On the board already", "登録済み"};
    case BoardCard::State::Refused:
        return {"Refused: " + card.reason, "登録されませんでした: " + card.reason};
    }
    return {"", ""};
}

std::string DescribeEntry(const BoardEntry& entry) {
    constexpr size_t kNameColumns = 24;  // twelve wide letters; a longer name ends in "…"
    char rank[16];
    // Any int fits: at most 11 characters, two spaces and the end mark are 14 of the 16 bytes.
    std::snprintf(rank, sizeof rank, "%4d  ", entry.rank);
    std::string name = FitBoardText(entry.player, kNameColumns);
    // Padded by columns, not bytes: three kana are 9 bytes but 6 columns, so 18 spaces follow. The
    // min keeps the unsigned subtraction from wrapping.
    name.append(kNameColumns - std::min(kNameColumns, BoardTextColumns(name)), ' ');
    // The clear's time at full speed, to the hundredth, as the results card gives it.
    return rank + name + "  " + PassesAsTime(entry.clearPass);
}
