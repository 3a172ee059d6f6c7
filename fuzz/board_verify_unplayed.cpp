// The fuzz build's door to the verifier. The game's rules do not build with the fuzz
// build's clang, so here a submitted replay is read by the game's own reader (refused
// with its reason when damaged) but not played: it is refused as unplayed. The rest of
// the run's way through the board (token, size, reading, pass limit, ticket, duplicate,
// queue) is the server's own; playing is fuzzed on its own by replay_reader_fuzz and
// proved by the board's tests.

#include "board/board_verify.h"
#include "replay/replay_io.h"

BoardVerdict VerifyForBoard(const std::string& text) {
    BoardVerdict out;
    Replay replay;
    std::string error;
    const bool read = ReadReplayOrLink(text, replay, error);
    out.reason = read ? "not played in the fuzz build" : "the replay: " + error;
    out.header = replay.header;
    return out;
}
