#include "platform/portable/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillisecond = 0.001;
constexpr double kLeastGuard = 0.5 * kMillisecond;
constexpr double kMostGuard = 4 * kMillisecond;
constexpr double kMissesToGiveUp = 5;
constexpr int kPresentsToPredict = 8;

// The present `back` presents before the newest (0: the newest).
double PresentBack(const RetraceRecord& record, int back) {
    const int size = static_cast<int>(record.presents.size());
    return record.presents[(record.next - 1 - back + 2 * size) % size];
}

// The next retrace after the newest present: the earliest prediction of the
// recent presents, each carried forward by whole periods. A present that
// returned late (the system was slow to wake the game) predicts too late;
// the earliest is the closest to the retrace itself.
double NextRetrace(const RetraceRecord& record, double period) {
    const double newest = PresentBack(record, 0);
    double next = newest + period;
    const int back = std::min(record.count, kPresentsToPredict);
    for (int i = 1; i < back; ++i) {
        const double present = PresentBack(record, i);
        const double periods = std::round((newest - present) / period) + 1;
        next = std::min(next, present + periods * period);
    }
    return next;
}

}  // namespace

void NoteWake(WakeRecord& record, double asked, double woke) {
    record.lateness[record.next] = std::max(0.0, woke - asked);
    record.next = (record.next + 1) % static_cast<int>(record.lateness.size());
    record.count = std::min(record.count + 1, static_cast<int>(record.lateness.size()));
}

double SpinLead(const WakeRecord& record) {
    if (record.count == 0) {
        return 0;
    }
    std::array<double, 64> sorted = record.lateness;
    const auto end = sorted.begin() + record.count;
    // The lateness that one sleep in eight exceeds.
    const auto slow = end - 1 - record.count / 8;
    std::nth_element(sorted.begin(), slow, end);
    if (*slow < 0.25 * kMillisecond) {
        return 0;
    }
    return std::min(*slow + 0.1 * kMillisecond, 2 * kMillisecond);
}

void NotePresent(RetraceRecord& record, double now, double work) {
    const double period = MeasuredRetracePeriod(record);
    if (period > 0 && now - PresentBack(record, 0) > 1.5 * period) {
        // The frame missed its retrace: more margin, and give up when it keeps happening.
        record.misses += 1;
        record.guard = std::min(record.guard * 2, kMostGuard);
        record.givenUp = record.givenUp || record.misses > kMissesToGiveUp;
    } else {
        record.misses *= 0.995;
        record.guard = std::max(record.guard * 0.99, kLeastGuard);
    }
    record.presents[record.next] = now;
    record.next = (record.next + 1) % static_cast<int>(record.presents.size());
    record.count = std::min(record.count + 1, static_cast<int>(record.presents.size()));
    if (work >= 0) {
        record.work[record.nextWork] = work;
        record.nextWork = (record.nextWork + 1) % static_cast<int>(record.work.size());
    }
}

double MeasuredRetracePeriod(const RetraceRecord& record) {
    if (record.count < kPresentsToPredict) {
        return 0;
    }
    std::array<double, 16> intervals{};
    const int count = record.count - 1;
    for (int i = 0; i < count; ++i) {
        intervals[i] = PresentBack(record, i) - PresentBack(record, i + 1);
    }
    const auto end = intervals.begin() + count;
    const auto middle = intervals.begin() + count / 2;
    std::nth_element(intervals.begin(), middle, end);
    const double median = *middle;
    if (median < kFramePeriod * 0.8 || median > kFramePeriod * 1.25) {
        return 0;
    }
    // Three in four intervals within half a millisecond of the median, or the
    // retraces are too uneven to aim at.
    const auto even = std::count_if(intervals.begin(), end, [median](double interval) {
        return std::fabs(interval - median) <= 0.5 * kMillisecond;
    });
    if (even * 4 < count * 3) {
        return 0;
    }
    // Over the whole record, whole periods apart: far finer than any one interval.
    const double span = PresentBack(record, 0) - PresentBack(record, count);
    return span / std::round(span / median);
}

double LateInputMoment(const RetraceRecord& record) {
    if (record.count == 0) {
        return 0;
    }
    const double present = PresentBack(record, 0);
    const double period = MeasuredRetracePeriod(record);
    if (record.givenUp || period <= 0) {
        return present;
    }
    // The longest work of the last second but one: a single stall (the system
    // took the processor away once) does not move every later read.
    std::array<double, 60> work = record.work;
    std::nth_element(work.begin(), work.end() - 2, work.end());
    const double longest = work[work.size() - 2];
    const double moment = NextRetrace(record, period) - longest - record.guard;
    return std::clamp(moment, present, present + period);
}

void ResetRetraceRecord(RetraceRecord& record) {
    record = RetraceRecord{};
}
