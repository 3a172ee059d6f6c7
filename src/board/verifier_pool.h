#pragma once

// The verifier's threads: a fixed number of workers fed by a bounded queue. A job that
// finds the queue full is refused at once (the board answers 503), never queued.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class VerifierPool {
public:
    VerifierPool(int threads, int limit);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // False when the queue is full or the pool has stopped.
    bool Submit(std::function<void()> job);
    // Jobs waiting (not those being run).
    int QueueLength();
    // Jobs waiting or being run.
    int Busy();
    // Runs the jobs already queued, then ends the threads.
    void Stop();

private:
    void Work();

    int queueLimit;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    int running = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};
