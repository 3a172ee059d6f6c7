/*
 * Sets how the process answers its stop signals and broken pipes; a caught signal is only noted in
 * a flag, which the program has to poll through StopSignal.
 */
#include "platform/system/stop_signals.h"

#include <csignal>

namespace {

// The type the language lets a handler write while ordinary code reads it.
volatile std::sig_atomic_t caught = 0;

extern "C" void NoteStopSignal(int signal) {
    caught = signal;
}

extern "C" void RaiseTerminate(int) {
    std::raise(SIGTERM);
}

}  // namespace

void CatchStopSignals() {
    std::signal(SIGINT, NoteStopSignal);
    std::signal(SIGTERM, NoteStopSignal);
#ifdef SIGHUP
    std::signal(SIGHUP, NoteStopSignal);
#endif
}

int StopSignal() {
    return caught;
}

void TreatHangUpAsTerminate() {
#ifdef SIGHUP
    // Replaces the handler CatchStopSignals gives SIGHUP, and the reverse: the later call wins.
    std::signal(SIGHUP, RaiseTerminate);
#endif
}

void IgnoreBrokenPipes() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
