#pragma once

// The runs waiting for the board, kept as files so that none is lost: a cleared run is
// written to the outbox folder (through the one atomic writer) before it is sent, and its
// file is removed only once the board has answered for it for good (taken, had it
// already, or refused it). A run killed between the board's answer and the removal is
// sent again on the next start, and the board answers that it has it already (it keys a
// run on its seed and inputs), so a run is never counted twice.
//
// Files: run-<16 hex digits>.replay, the digits a hash of the replay's text, so the same
// run queued twice is one file. Anything else in the folder is left alone.

#include <string>
#include <vector>

struct OutboxEntry {
    std::string file;        // its name in the folder
    int attempts = 0;        // sends that came back "later"
    double notBefore = 0;    // the next send waits until then (the caller's clock, seconds)
    long long inFlight = 0;  // the request carrying it, 0 for none
};

struct Outbox {
    std::string folder;  // "" when runs cannot be kept (they are then sent from memory only)
    std::vector<OutboxEntry> entries;
};

// Opens the outbox in `folder` (made when missing) and lists the runs waiting there,
// oldest name first. On failure returns false with the reason; the outbox is then empty.
bool OpenOutbox(Outbox& outbox, const std::string& folder, std::string& error);

// The file name a run's text is kept under.
std::string OutboxFileName(const std::string& replayText);

// Writes a run into the outbox (nothing new when it is there already). Its name goes to `file`.
bool AddToOutbox(Outbox& outbox, const std::string& replayText, std::string& file, std::string& error);

// Reads a waiting run's text.
bool ReadOutboxRun(const Outbox& outbox, const std::string& file, std::string& text, std::string& error);

// Removes a run the board has answered for.
void RemoveFromOutbox(Outbox& outbox, const std::string& file);

// The wait after the `attempts`-th send that came back "later": 5 s doubling each time
// up to 10 minutes; the board's Retry-After (when it gave one, up to an hour) stands over it.
double OutboxBackoffSeconds(int attempts, double retryAfterSeconds);
