// The SDL kit's pace: 60 frames a second, by the display's retrace where it
// holds 60 Hz, otherwise by the high-resolution timer. At a slower game speed
// (SdlKitOptions::passSeconds) always by the timer, with the frames further apart.
// Either way the kit waits after presenting, right before the game reads its
// input, and as late as the game's work allows (platform/portable/frame_pacer.h): a
// key press is read as close as possible to the picture that shows it.

#include "platform/sdl/sdl_kit_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#if defined(__linux__)
#include <cerrno>
#include <ctime>
#endif

namespace {

constexpr int kFramesPerSecond = 60;

// Seconds from one frame to the next at the player's speed.
double FramePeriod(const SdlKitState& s) {
    return s.options.passSeconds;
}

// Sleeps until the steady clock reads `moment`. An absolute deadline: the time
// spent getting to sleep does not add to the sleep.
void SleepUntil(double moment) {
#if defined(__linux__)
    // std::chrono::steady_clock is CLOCK_MONOTONIC here.
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(std::floor(moment));
    deadline.tv_nsec = static_cast<long>((moment - std::floor(moment)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
#else
    const auto at =
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(moment)));
    std::this_thread::sleep_until(at);
#endif
}

// Sleeps, and spins only the stretch that sleeps have lately overrun by.
void WaitUntil(SdlKitState& s, double moment) {
    const double lead = SpinLead(s.wakes);
    const double wake = moment - lead;
    if (SteadySeconds() < wake) {
        SleepUntil(wake);
        NoteWake(s.wakes, wake, SteadySeconds());
    }
    while (SteadySeconds() < moment) {
    }
}

// The pace of earlier versions, kept to compare against: sleeps, then spins
// the last stretch, until the next frame is due. The stretch spun is how late
// the system's sleeps have lately woken up (between 1 and 3 ms).
void WaitForFrameSpinning(SdlKitState& s) {
    ++s.paceFrames;
    const double ticks = FramePeriod(s) * static_cast<double>(s.counterFrequency);
    const uint64_t due = s.paceStart + static_cast<uint64_t>(static_cast<double>(s.paceFrames) * ticks);
    const auto period = static_cast<uint64_t>(ticks);
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) {
        if (now - due > period) {
            RestartPace(s);
        }
        return;
    }
    const double millisecond = static_cast<double>(s.counterFrequency) / 1000;
    const double spin = std::clamp(s.sleepOverrun + millisecond / 4, millisecond, 3 * millisecond);
    if (static_cast<double>(due - now) > spin) {
        const uint64_t sleepTicks = due - now - static_cast<uint64_t>(spin);
        const auto sleepMicroseconds = static_cast<long long>(sleepTicks * 1000000 / s.counterFrequency);
        std::this_thread::sleep_for(std::chrono::microseconds(sleepMicroseconds));
        const uint64_t woke = SDL_GetPerformanceCounter();
        const double overrun = static_cast<double>(woke) - static_cast<double>(now + sleepTicks);
        s.sleepOverrun = std::max(overrun, s.sleepOverrun * 0.98);
    }
    do {
        now = SDL_GetPerformanceCounter();
    } while (now < due);
}

// Frame n is due at paceOrigin + n / 60 s.
void WaitForFrame(SdlKitState& s) {
    if (!s.options.lateInput) {
        WaitForFrameSpinning(s);
        return;
    }
    ++s.paceFrames;
    const double period = FramePeriod(s);
    const double due = s.paceOrigin + static_cast<double>(s.paceFrames) * period;
    const double now = SteadySeconds();
    if (now >= due) {
        // Late: by less than a frame, catch up on the next one; by more, start a new count.
        if (now - due > period) {
            RestartPace(s);
        }
        return;
    }
    WaitUntil(s, due);
}

// The pretend display's retrace: the first after now, on a fixed 60 Hz grid.
void WaitForSimulatedRetrace(SdlKitState& s) {
    const double since = SteadySeconds() - s.simulatedRetraceOrigin;
    const double retraces = std::ceil(since / kFramePeriod);
    WaitUntil(s, s.simulatedRetraceOrigin + retraces * kFramePeriod);
}

}  // namespace

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Presenting waits for the retrace only at full speed, on a display that
// refreshes 60 times a second, with a renderer that can wait for it (or the
// pretend display).
void ChooseRetrace(SdlKitState& s) {
    if (s.retrace && !s.options.simulatedRetrace) {
        SDL_RenderSetVSync(s.renderer, 0);
    }
    s.retrace = false;
    if (!s.options.fullSpeed) {
        return;
    }
    if (s.options.paced && s.options.simulatedRetrace) {
        s.retrace = true;
        s.simulatedRetraceOrigin = SteadySeconds();
        return;
    }
    SDL_RendererInfo info{};
    if (!s.options.paced || SDL_GetRendererInfo(s.renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.window), &mode) != 0) {
        return;
    }
    if (mode.refresh_rate >= 59 && mode.refresh_rate <= 61 && SDL_RenderSetVSync(s.renderer, 1) == 0) {
        s.retrace = true;
    }
}

void RestartPace(SdlKitState& s) {
    s.paceStart = SDL_GetPerformanceCounter();
    s.paceOrigin = SteadySeconds();
    s.paceFrames = 0;
    s.retraceFrames = 0;
    ResetRetraceRecord(s.retraces);
    s.waitEnded = -1;
}

// A display that claims 60 Hz but does not hold it (a compositor that ignores
// the retrace, a mode that lies) is caught after two seconds of frames and
// paced by the timer instead. (The pretend display holds 60 Hz by making.)
void CheckRetrace(SdlKitState& s) {
    const uint64_t now = SDL_GetPerformanceCounter();
    ++s.retraceFrames;
    if (s.retraceFrames == 30) {
        s.retraceCheckStart = now;
    } else if (s.retraceFrames == 150) {
        const double seconds = static_cast<double>(now - s.retraceCheckStart) / s.counterFrequency;
        const double interval = seconds / 120;
        if (std::fabs(interval * kFramesPerSecond - 1.0) > 0.01) {
            SDL_RenderSetVSync(s.renderer, 0);
            s.retrace = false;
            RestartPace(s);
        }
    }
}

void PaceAfterPresent(SdlKitState& s, double presentCalled) {
    if (s.retrace && s.options.simulatedRetrace) {
        // The present itself is part of the frame's work; the retrace waits after it.
        presentCalled = SteadySeconds();
        WaitForSimulatedRetrace(s);
    }
    s.lastPresent = SteadySeconds();
    if (s.retrace && !s.options.simulatedRetrace) {
        CheckRetrace(s);
    }
    if (s.retrace && s.options.lateInput) {
        NotePresent(s.retraces, s.lastPresent, s.waitEnded >= 0 ? presentCalled - s.waitEnded : -1);
        const double moment = LateInputMoment(s.retraces);
        if (moment > s.lastPresent) {
            WaitUntil(s, moment);
        }
    } else if (!s.retrace && s.options.paced) {
        WaitForFrame(s);
    }
    s.waitEnded = SteadySeconds();
}
