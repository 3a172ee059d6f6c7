// The SDL kit's pace: 60 frames a second, by the display's retrace where it
// holds 60 Hz, otherwise by the high-resolution timer.

#include "platform/sdl_kit_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

// Presenting waits for the retrace only on a display that refreshes 60 times a
// second, with a renderer that can wait for it.
void ChooseRetrace(SdlKitState& s) {
    s.retrace = false;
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
    s.paceFrames = 0;
    s.retraceFrames = 0;
}

// A display that claims 60 Hz but does not hold it (a compositor that ignores
// the retrace, a mode that lies) is caught after two seconds of frames and
// paced by the timer instead.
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

// Sleeps, then spins the last stretch, until the next frame is due. The
// stretch spun is how late the system's sleeps have lately woken up (between
// 1 and 3 ms): on a busy machine a sleep can overrun by a few milliseconds.
void WaitForFrame(SdlKitState& s) {
    ++s.paceFrames;
    const uint64_t due = s.paceStart + s.paceFrames * s.counterFrequency / kFramesPerSecond;
    const uint64_t period = s.counterFrequency / kFramesPerSecond;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) {
        // Late: by less than a frame, catch up on the next one; by more, start a new count.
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
