#pragma once

// Presses and releases the Z key through the X server (its XTEST extension), on
// a connection and a thread of its own, at random moments: 40 to 90 ms apart,
// each held 20 to 40 ms. Kept apart from the game's headers, whose key codes
// share a name with X's.

#include <atomic>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

// Seconds of std::chrono::steady_clock.
double SteadyNow();

class XKeyPresser {
public:
    XKeyPresser();
    ~XKeyPresser();
    XKeyPresser(const XKeyPresser&) = delete;
    XKeyPresser& operator=(const XKeyPresser&) = delete;

    // False without an X server or its XTEST extension.
    bool Ready() const;
    // Keyboard events go to the window under the pointer: the pointer goes to the
    // middle of the screen, where the game's window is.
    void PointAtWindow();
    void Start();
    void Stop();
    // When the oldest press not yet taken was sent (SteadyNow), or -1.
    double TakePress();

private:
    void Run();

    void* display = nullptr;
    bool ready = false;
    unsigned keycode = 0;
    std::mt19937 random;
    std::thread worker;
    std::atomic<bool> running{false};
    std::mutex mutex;
    std::deque<double> sent;
};
