// When the demes of a replicate experiment were fixed for A and lost: the
// generations 1..limit in equal bins, counted over every replicate, with the
// exact Wright-Fisher chain's expected count in each bin beside them. A
// limit far beyond the time demes take to drift to an end gives the bins
// the generations in which nearly all of them end, and the last bin the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "ReplicateExperiment.h"

namespace kirvo {

class AbsorptionHistogram {
public:
    // Most bins the generations are cut into.
    static constexpr int kMaxBins = 50;

    // Generations per gene copy the bins cover at most: by 8 x 2N all but
    // some 0.05 % of the demes are fixed or lost (the share still drifting
    // falls by 1 - 1/2N a generation, from at most 1.5).
    static constexpr int kShownGenerationsPerCopy = 8;

    // For runs of parameters: the bins cover the first Shown() =
    // min(Generations, kShownGenerationsPerCopy x 2N) generations, in bins
    // of BinWidth() = ceil(Shown() / kMaxBins) generations, Bins() =
    // ceil(Shown() / BinWidth()) of them, at most kMaxBins (no bin starts
    // past Shown()); the last bin also holds every generation after it, up
    // to the limit.
    explicit AbsorptionHistogram(const RunParameters& parameters);

    // Counts one replicate's fixations and losses (its FixedAt and LostAt).
    void Add(const ReplicateResult& result);

    int Bins() const;
    int BinWidth() const;
    // First generation of bin b (0..Bins()-1): 1 + b x BinWidth().
    int BinStart(int b) const;
    // Whether the last bin holds generations past Bins() x BinWidth() (the
    // limit lies beyond them).
    bool LastBinOpen() const;
    std::uint64_t Replicates() const;
    // Demes fixed for A (lost) in the generations of bin b, over every replicate added.
    const std::vector<std::uint64_t>& FixedCounts() const;
    const std::vector<std::uint64_t>& LostCounts() const;

    // Most work the chain is given, in (2N + 1)^2 x the generations it is
    // carried: 2N = 500 to the end of its runs (about 0.8 s on a 2-core AMD
    // EPYC shared with other work, 0.3 ns a unit), 2N = 2000 to some 1250
    // generations. Carried to 32767 generations, 2N = 2000 took 39 s.
    static constexpr double kMaxChainWork = 5e9;

    // Generations per gene copy within which the probability of still
    // segregating falls below 2^-53: it falls by 1 - 1/2N a generation once
    // the distribution has settled, (1 - 1/2N)^(38 x 2N) < e^-38.
    static constexpr int kGenerationsPerCopy = 38;

    // The work of the chain for parameters, in the units of kMaxChainWork:
    // (2N + 1)^2 x the generations it is carried, the limit or, sooner,
    // 38 x 2N, by when every deme is fixed or lost to double precision.
    static double ChainWork(const RunParameters& parameters);

    // Whether the chain's expectation is known: q0 in (0, 1),
    // 2N <= WrightFisherChain::kMaxCopies and ChainWork <= kMaxChainWork.
    bool HasExpected() const;

    // The parameters of the runs counted.
    const RunParameters& Parameters() const { return parameters_; }
    // Replicates() x DemeCount x the chain's probability that a deme is
    // fixed for A (lost) in the generations of bin b; empty without it. The
    // chain is carried to the generation limit once, at the first call (it
    // stops early once every deme is fixed or lost to double precision).
    std::vector<double> ExpectedFixed();
    std::vector<double> ExpectedLost();

private:
    // The bin of a generation 1..limit.
    std::size_t BinOf(int generation) const;
    // The chain's P(fixed for A in bin b), P(lost in bin b), worked out once.
    void WorkOutChain();
    // Replicates() x DemeCount x perDeme (chainFixed_ or chainLost_, worked
    // out first); empty without the chain.
    std::vector<double> Expected(const std::vector<double>& perDeme);

    RunParameters parameters_;
    int bins_ = 1;
    int binWidth_ = 1;
    std::uint64_t replicates_ = 0;
    std::vector<std::uint64_t> fixed_, lost_;
    bool chainDone_ = false;
    std::vector<double> chainFixed_, chainLost_;  // per bin, per deme
};

}  // namespace kirvo
