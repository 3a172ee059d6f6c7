#pragma once

// The signals that ask a program to end (an interrupt from the keyboard, a polite kill,
// the terminal closed: SIGINT, SIGTERM, SIGHUP), so that a recording run can save its
// replay and end as if its window had been closed.

// Catches the three signals from now on: each only sets the flag below (the runner).
void CatchStopSignals();

// 0 until one of the signals has come; then its number.
int StopSignal();

// Turns SIGHUP into SIGTERM from now on (the game: SDL turns SIGINT and SIGTERM into
// the window being closed, even while the window is minimised and the game waits).
void TreatHangUpAsTerminate();

// From now on a write into a pipe whose reader has gone fails with an error the
// program reports, instead of ending the program silently (SIGPIPE ignored).
void IgnoreBrokenPipes();
