// Work that takes seconds, run on a thread of its own so that the window's
// thread stays responsive: what the work gives is queued under a lock and
// handed to the window's thread on a timer, its end with the last of it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "TApplication.h"

namespace kirvo {

// The base of a window's worker. Batch: what the work gave since the last
// take (default-constructible, movable); the worker derives from
// BackgroundJob<Batch>, starts its work with Start and hands its results
// over with Add.
template <class Batch>
class BackgroundJob {
public:
    // Gets, on the window's thread, what arrived since the last take, and
    // whether the work has ended with it (all done, stopped or failed).
    using Receiver = std::function<void(Batch batch, bool ended)>;

    // interval: time between two takes while work goes on, ms (> 0); receive: gets each take.
    BackgroundJob(int interval, Receiver receive) : receive_(std::move(receive)) {
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Take(); });
    }
    // Stops work still going and waits for its thread; nothing more is handed over.
    ~BackgroundJob() {
        timer_.stop();
        Stop();
        Join();
    }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Whether work was started and its end is not handed over yet.
    bool Running() const { return running_; }
    // Seconds the last work took: since its start while it goes on, until
    // its end once that is handed over; 0 before the first.
    double Seconds() const { return running_ ? static_cast<double>(clock_.nsecsElapsed()) / 1e9 : endSeconds_; }
    // Asks the work to start nothing further; what it finished still arrives, then it ends.
    void Stop() { stop_ = true; }
    // Stops the work going on, waits for it and hands over what it finished with its end, at once.
    void Finish() {
        Stop();
        Join();
        Take();
    }

protected:
    // Runs work on a new thread, after waiting for the thread of the work
    // before (which must have ended or been stopped); its exception, if
    // any, is shown in the error box after its end is handed over.
    void Start(std::function<void()> work) {
        Join();
        stop_ = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            pending_ = Batch{};
            ended_ = false;
            error_ = nullptr;
        }
        thread_ = std::thread(&BackgroundJob::Work, this, std::move(work));
        running_ = true;
        clock_.start();
        timer_.start();
    }
    // On the work's thread: change(batch) adds to the batch not taken yet, under the lock.
    template <class Change>
    void Add(Change change) {
        const std::lock_guard<std::mutex> lock(mutex_);
        change(pending_);
    }
    // True once the work should start nothing further; for the core's runs.
    const std::atomic<bool>* StopFlag() const { return &stop_; }

private:
    // The thread's work, then its end.
    void Work(const std::function<void()>& work) {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        error_ = error;
    }

    // Hands over what arrived; at the end, first waits for the thread and
    // stops the clock, and after it shows the work's error.
    void Take() {
        Batch batch;
        bool ended = false;
        std::exception_ptr error;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            batch = std::exchange(pending_, Batch{});
            ended = std::exchange(ended_, false);
            error = std::exchange(error_, nullptr);
        }
        if (ended) End();
        receive_(std::move(batch), ended);
        if (error) ShowError(error);
    }

    // The end of the work on the window's thread: its thread joined, the timer and clock stopped.
    void End() {
        Join();
        timer_.stop();
        endSeconds_ = Seconds();
        running_ = false;
    }

    // Waits until the thread has ended (at once when none runs).
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    // error in the error box, with its exact message.
    static void ShowError(const std::exception_ptr& error) {
        // A timer's slot runs inside Qt's code, built without exception support.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            platform::TApplication::ShowException(failure);
        }
    }

    Receiver receive_;                // gets each take, on the window's thread
    QTimer timer_;                    // takes what arrived while work goes on
    QElapsedTimer clock_;             // since the work began
    double endSeconds_ = 0.0;         // Seconds at the work's end
    bool running_ = false;            // work started, its end not handed over yet
    std::atomic<bool> stop_{false};   // true: the work starts nothing further
    std::mutex mutex_;                // guards pending_, ended_ and error_
    Batch pending_;                   // what arrived and was not taken yet
    bool ended_ = false;              // the work has ended and that was not taken yet
    std::exception_ptr error_;        // the ended work's error; null when it did not fail
    std::thread thread_;              // runs the work; not joinable when none was started or it was joined
};

}  // namespace kirvo
