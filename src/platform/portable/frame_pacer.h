#pragma once

// The arithmetic of the kit's 60 frames a second, over moments in seconds of a
// steady clock, apart from SDL and the system's sleeps so that it can be
// tested on its own (platform/sdl/sdl_kit_pace.cpp does the waiting).
//
// Sleeping: the kit sleeps to an absolute deadline and spins the last stretch
// only while sleeps have been measured waking up late (a busy machine).
//
// Late input on the retrace: where presenting waits for the display's retrace,
// the present returns just after one retrace and the picture drawn next is
// shown at the following one. Reading the input at once would leave a key
// pressed now waiting a frame and a half for its picture; instead the kit waits
// until shortly before the next retrace is due (predicted from the measured
// present moments), so that the game reads its input, updates and draws, and
// meets that retrace. The margin is the longest work of recent frames (but for
// one stall) plus a guard that grows when a retrace is missed; when the retraces cannot be
// predicted, or are missed again and again, the kit reads the input at once as
// before.

#include <array>
#include <cstdint>

constexpr double kFramePeriod = 1.0 / 60;

// Sleeps to a deadline and how late they woke up.
struct WakeRecord {
    std::array<double, 64> lateness{};  // seconds, newest at `next - 1`
    int next = 0;
    int count = 0;
};

// Notes that a sleep asked to end at `asked` ended at `woke`.
void NoteWake(WakeRecord& record, double asked, double woke);

// How long before a deadline the sleep should end and a spin take over: 0
// while sleeps wake within a quarter millisecond of their deadline, otherwise
// how late the slower sleeps lately woke (at most 2 ms).
double SpinLead(const WakeRecord& record);

// Presents on the retrace and the game's work between them.
struct RetraceRecord {
    std::array<double, 16> presents{};  // when presents returned, seconds, newest at `next - 1`
    int next = 0;
    int count = 0;
    std::array<double, 60> work{};  // from the end of a wait to the next present, seconds
    int nextWork = 0;
    double guard = 0.0005;  // margin beyond the work, seconds
    double misses = 0;      // retraces missed lately, fading by half in some 140 presents
    bool givenUp = false;   // missed too often: input is read at once
};

// The present returned at `now`; `work` is how long the game worked before it
// (from the end of the last wait to the present), or a negative number when
// unknown.
void NotePresent(RetraceRecord& record, double now, double work);

// The period of the retrace as measured, or 0 while too few presents have
// been seen or their intervals are too uneven to predict from.
double MeasuredRetracePeriod(const RetraceRecord& record);

// The moment the game should read its input after the last present noted: shortly before the next retrace is
// due, or the present's own moment (at once) when the next retrace cannot be predicted.
double LateInputMoment(const RetraceRecord& record);

// Forgets everything measured (a new window, a new display, after a hold).
void ResetRetraceRecord(RetraceRecord& record);
