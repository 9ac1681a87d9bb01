// The exact Wright-Fisher chain of one deme: the probability of every count
// of A copies among its 2N, carried generation by generation in double.
#pragma once

#include <array>
#include <vector>

#include "Records.h"

namespace kirvo {

class WrightFisherChain {
public:
    // Largest 2N the chain is carried for: its rows hold up to (2N + 1)^2 numbers.
    static constexpr int kMaxCopies = 2000;
    // Largest 2N whose mean absorption times are worked out (the chain then
    // runs to absorption, some 35 x 2N generations).
    static constexpr int kMaxTimedCopies = 500;

    // Mean generation of fixation among the demes fixed by the limit, and of
    // loss among those lost by it; 0 where none can be.
    struct MeanTimes {
        double Fixation = 0.0;  // mean generation of fixation, given fixation by the limit
        double Loss = 0.0;      // mean generation of loss, given loss by the limit
        double FixedBy = 0.0;   // probability of fixation by the limit
        double LostBy = 0.0;    // probability of loss by the limit
    };

    // copies: 2N, 2..kMaxCopies; initialQ: the deme's starting Q (its first
    // draw takes a Q outside 0..1 as 0 or 1, as the model does).
    WrightFisherChain(int copies, double initialQ);

    // Carries the chain on to generation (not below Generation()).
    void AdvanceTo(int generation);

    // The generation the probabilities stand at, 0 before the first advance.
    int Generation() const { return generation_; }

    // P(count A copies) at Generation(), count 0..2N; 0 at generation 0.
    double Probability(int count) const;

    // Probability that a generation step has fixed or lost the deme by now;
    // 0 for a deme that starts at exactly 0 or 1, which the model never counts.
    double FixedOrLostProbability() const;

    // Probability of each histogram class at Generation(), every count/(2N)
    // classed as the model classes its stored Q.
    std::array<double, kClassCount> ClassProbabilities() const;

    // The exact mean times to fixation and to loss, conditional on them
    // happening by generation limit, for a deme of 2N = copies starting at
    // initialQ in (0, 1); the chain stops early once absorption is certain
    // to double precision.
    static MeanTimes MeanAbsorptionTimes(int copies, double initialQ, int limit);

private:
    // Binomial(2N, p) probabilities of the counts First.. onward; the ones
    // below 1e-300 of the most likely count are left out (they vanish in double).
    struct Row {
        int First = 0;
        std::vector<double> P;
    };
    static Row BinomialRow(int copies, double p);
    void BuildRows();
    void Step();

    int copies_;                       // 2N
    double initialQ_;                  // the deme's starting Q
    int generation_ = 0;               // where the distribution stands
    std::vector<double> distribution_; // P(count) at generation_, counts 0..2N; empty at 0
    std::vector<Row> rows_;            // transition rows of the counts 0..2N, built at the second step
    std::vector<int> classOf_;         // class of count/(2N) as stored by the model, counts 0..2N
};

}  // namespace kirvo
