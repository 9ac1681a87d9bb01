#include "OrderedResults.h"

#include <utility>

namespace kirvo {

OrderedResults::OrderedResults(std::uint32_t count, std::uint32_t window, const std::atomic<bool>* stop)
    : count_(count), stop_(stop), slots_(window), done_(window, 0) {}

bool OrderedResults::Closed() const {
    return ended_ || claimed_ == count_ || (stop_ != nullptr && stop_->load());
}

std::uint32_t OrderedResults::Claim() {
    std::unique_lock<std::mutex> hold(lock_);
    // A replicate's slot is free once the one a window before it was taken.
    changed_.wait(hold, [&] { return Closed() || claimed_ - taken_ < slots_.size(); });
    if (Closed()) {
        hold.unlock();
        // The reader may be waiting to learn that nothing more will come.
        changed_.notify_all();
        return 0;
    }
    return ++claimed_;
}

void OrderedResults::Put(const ReplicateResult& result) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const std::size_t slot = (result.Replicate - 1) % slots_.size();
        slots_[slot] = result;
        done_[slot] = 1;
    }
    changed_.notify_all();
}

void OrderedResults::Fail(std::exception_ptr error) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!failure_) failure_ = std::move(error);
        ended_ = true;
    }
    changed_.notify_all();
}

bool OrderedResults::Take(ReplicateResult& result) {
    std::unique_lock<std::mutex> hold(lock_);
    const auto slot = [&] { return taken_ % slots_.size(); };
    // Once closed, a claim never follows: taken_ == claimed_ then means the end.
    changed_.wait(hold, [&] { return failure_ || done_[slot()] != 0 || (Closed() && taken_ == claimed_); });
    if (failure_ || ended_ || done_[slot()] == 0) return false;
    result = slots_[slot()];
    done_[slot()] = 0;
    ++taken_;
    hold.unlock();
    // A worker may be waiting for this slot.
    changed_.notify_all();
    return true;
}

void OrderedResults::End() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ended_ = true;
    }
    changed_.notify_all();
}

std::exception_ptr OrderedResults::Failure() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return failure_;
}

}  // namespace kirvo
