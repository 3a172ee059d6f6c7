/*
 * Submit adds jobs at the back of one deque and the workers take them from the front, so they
 * start in the order they were accepted. One mutex guards the deque, the running count and the
 * stopping flag, but a job itself runs with the mutex released. Once Stop has set the flag, the
 * workers empty the deque before they return.
 */
#include "board/verifier_pool.h"

#include <utility>

VerifierPool::VerifierPool(int threads, int limit) : queueLimit(limit) {
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([this] { Work(); });
    }
}

VerifierPool::~VerifierPool() {
    Stop();
}

bool VerifierPool::Submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (stopping || static_cast<int>(jobs.size()) >= queueLimit) {
            return false;
        }
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
    return true;
}

int VerifierPool::QueueLength() {
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(jobs.size());
}

int VerifierPool::Busy() {
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(jobs.size()) + running;
}

void VerifierPool::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

void VerifierPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return stopping || !jobs.empty(); });
            // Empty here means stopping is set, since the wait ends for nothing else.
            if (jobs.empty()) {
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
            // Counted under the same lock as the pop, so Busy can't miss a job between queue and
            // run.
            ++running;
        }
        job();
        std::lock_guard<std::mutex> hold(lock);
        --running;
    }
}
