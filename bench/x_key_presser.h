#pragma once

// Presses and releases keys from a thread of its own at random moments, 40 to
// 90 ms apart, each held 20 to 40 ms, taking eight letter keys in turn (Z X C V
// B N M A), so that a press read late is never taken for another: through the X server (its XTEST
// extension, on a connection of its own), or straight into SDL's event queue
// (SDL_PushEvent), which leaves out the X server's share of the way. Kept
// apart from the game's headers, whose key codes share a name with X's.

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

// Seconds of std::chrono::steady_clock.
double SteadyNow();

class XKeyPresser {
public:
    explicit XKeyPresser(bool throughSdlQueue);
    ~XKeyPresser();
    XKeyPresser(const XKeyPresser&) = delete;
    XKeyPresser& operator=(const XKeyPresser&) = delete;

    // False without an X server or its XTEST extension.
    bool Ready() const;
    // Gives the keyboard to the window in the middle of the screen (the game's).
    void PointAtWindow();
    void Start();
    void Stop();
    static constexpr int kKeys = 8;
    // When the last press of key `which` (0 to 7, in the order above) was sent
    // (SteadyNow), or -1 when it has been taken already.
    double TakePress(int which);

private:
    void Run();

    bool sdlQueue = false;
    void* display = nullptr;
    bool ready = false;
    unsigned keycodes[kKeys] = {};
    std::mt19937 random;
    std::thread worker;
    std::atomic<bool> running{false};
    std::mutex mutex;
    double sent[kKeys] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
