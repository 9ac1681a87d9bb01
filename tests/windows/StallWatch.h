// How long the window's thread went without answering while work ran beside
// it: a 10 ms timer that cannot tick while the thread is busy.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class StallWatch {
public:
    // Starts the clock and the 10 ms timer.
    StallWatch() {
        QObject::connect(&tick_, &QTimer::timeout, &tick_, [this] { Mark(clock_.elapsed() - last_); });
        clock_.start();
        tick_.start(10);
    }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // After a call the test made on the window's thread: all the time since the start counts as one stall.
    void CallReturned() { Mark(clock_.elapsed()); }
    // Stops the timer; Longest no longer grows.
    void Stop() { tick_.stop(); }
    // The longest stall so far, ms.
    qint64 Longest() const { return longest_; }

private:
    // A stall of ms ended now.
    void Mark(qint64 ms) {
        longest_ = std::max(longest_, ms);
        last_ = clock_.elapsed();
    }

    QElapsedTimer clock_;  // since the start
    QTimer tick_;          // every 10 ms while the thread answers
    qint64 last_ = 0;      // clock_ at the last tick or call, ms
    qint64 longest_ = 0;   // the longest stall so far, ms
};
