#include "WrightFisherChain.h"

#include <algorithm>
#include <cmath>

#include "Extended.h"
#include "FrequencyClass.h"

namespace kirvo {
namespace {

// Terms below this share of the most likely count are dropped: summed over a
// row they stay far below the smallest normal double.
constexpr double kNegligible = 1e-300;

// target[0..size) += weight * row[0..size): the chain's whole cost. Each
// element is one product and one sum, so every vector width gives the same
// doubles; the widest the processor has is picked at load time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KIRVO_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KIRVO_WIDEST_VECTORS
#endif
KIRVO_WIDEST_VECTORS void AddScaled(double* __restrict target, const double* __restrict row, std::size_t size,
                                    double weight) {
    for (std::size_t c = 0; c < size; ++c) target[c] += weight * row[c];
}

// count/(2N) as the model stores a deme's new Q.
double StoredQ(int count, int copies) {
    return static_cast<double>(static_cast<Extended>(count) / static_cast<Extended>(copies));
}

}  // namespace

WrightFisherChain::WrightFisherChain(int copies, double initialQ) : copies_(copies), initialQ_(initialQ) {
    classOf_.resize(static_cast<std::size_t>(copies) + 1);
    for (int k = 0; k <= copies; ++k) classOf_[static_cast<std::size_t>(k)] = FrequencyClassOf(StoredQ(k, copies));
}

WrightFisherChain::Row WrightFisherChain::BinomialRow(int copies, double p) {
    if (p <= 0.0) return {0, {1.0}};
    if (p >= 1.0) return {copies, {1.0}};
    // Ratios of neighbouring terms from the most likely count outward: no
    // factorials, no cancellation; the row is scaled to sum 1 at the end.
    const int n = copies;
    const int mode = std::min(n, static_cast<int>(std::floor((n + 1) * p)));
    const double odds = p / (1.0 - p);
    std::vector<double> up{1.0};
    for (int k = mode; k < n && up.back() >= kNegligible; ++k) {
        up.push_back(up.back() * (n - k) / (k + 1) * odds);
    }
    std::vector<double> down;
    double term = 1.0;
    for (int k = mode; k > 0 && term >= kNegligible; --k) {
        term = term * k / (n - k + 1) / odds;
        down.push_back(term);
    }
    Row row{mode - static_cast<int>(down.size()), {}};
    row.P.assign(down.rbegin(), down.rend());
    row.P.insert(row.P.end(), up.begin(), up.end());
    Extended sum = Widen(0.0);
    for (double t : row.P) sum += t;
    for (double& t : row.P) t = static_cast<double>(t / sum);
    return row;
}

void WrightFisherChain::BuildRows() {
    rows_.resize(static_cast<std::size_t>(copies_) + 1);
    for (int k = 1; k < copies_; ++k) rows_[static_cast<std::size_t>(k)] = BinomialRow(copies_, StoredQ(k, copies_));
}

void WrightFisherChain::AdvanceTo(int generation) {
    while (generation_ < generation) Step();
}

void WrightFisherChain::Step() {
    const auto size = static_cast<std::size_t>(copies_) + 1;
    std::vector<double> next(size, 0.0);
    if (generation_ == 0) {
        // The first draw is from the starting Q, which need not be a count/(2N).
        const Row first = BinomialRow(copies_, std::clamp(initialQ_, 0.0, 1.0));
        std::copy(first.P.begin(), first.P.end(), next.begin() + first.First);
    } else {
        if (rows_.empty()) BuildRows();
        // Fixed and lost demes stay where they are.
        next.front() = distribution_.front();
        next.back() = distribution_.back();
        for (std::size_t k = 1; k + 1 < size; ++k) {
            const double weight = distribution_[k];
            if (weight == 0.0) continue;
            const Row& row = rows_[k];
            AddScaled(next.data() + row.First, row.P.data(), row.P.size(), weight);
        }
    }
    distribution_ = std::move(next);
    ++generation_;
}

double WrightFisherChain::Probability(int count) const {
    if (distribution_.empty()) return 0.0;
    return distribution_[static_cast<std::size_t>(count)];
}

double WrightFisherChain::FixedOrLostProbability() const {
    if (distribution_.empty() || initialQ_ == 0.0 || initialQ_ == 1.0) return 0.0;
    return distribution_.front() + distribution_.back();
}

std::array<double, kClassCount> WrightFisherChain::ClassProbabilities() const {
    std::array<double, kClassCount> classes{};
    if (distribution_.empty()) {
        const int j = FrequencyClassOf(initialQ_);
        if (j >= 0) classes[static_cast<std::size_t>(j)] = 1.0;
        return classes;
    }
    for (std::size_t k = 0; k < distribution_.size(); ++k) {
        classes[static_cast<std::size_t>(classOf_[k])] += distribution_[k];
    }
    return classes;
}

WrightFisherChain::MeanTimes WrightFisherChain::MeanAbsorptionTimes(int copies, double initialQ, int limit) {
    WrightFisherChain chain(copies, initialQ);
    // Sums of t times the probability of being fixed (lost) exactly at t.
    Extended fixationSum = Widen(0.0), lossSum = Widen(0.0);
    double fixed = 0.0, lost = 0.0;
    for (int t = 1; t <= limit && fixed + lost < 1.0 - 1e-15; ++t) {
        chain.AdvanceTo(t);
        fixationSum += Extended(t) * Widen(chain.Probability(copies) - fixed);
        lossSum += Extended(t) * Widen(chain.Probability(0) - lost);
        fixed = chain.Probability(copies);
        lost = chain.Probability(0);
    }
    MeanTimes times;
    times.FixedBy = fixed;
    times.LostBy = lost;
    if (fixed > 0.0) times.Fixation = static_cast<double>(fixationSum / Widen(fixed));
    if (lost > 0.0) times.Loss = static_cast<double>(lossSum / Widen(lost));
    return times;
}

}  // namespace kirvo
