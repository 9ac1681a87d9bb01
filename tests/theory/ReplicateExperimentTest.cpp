// Replicate experiments: the same results for any number of threads, each
// replicate's seed its own, and fixation shares and mean times that agree
// with diffusion theory within their confidence intervals.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "ReplicateExperiment.h"
#include "ReplicateTally.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

std::vector<ReplicateResult> Results(const ReplicateExperiment& experiment) {
    std::vector<ReplicateResult> results;
    experiment.Run([&](const ReplicateResult& r) { results.push_back(r); });
    return results;
}

bool Same(const ReplicateResult& a, const ReplicateResult& b) {
    return a.Replicate == b.Replicate && a.Seed == b.Seed && a.Generation == b.Generation &&
           a.FixedDemes == b.FixedDemes && a.FixedA == b.FixedA && a.Lost == b.Lost && a.AverageQ == b.AverageQ &&
           a.Fst == b.Fst && a.FixationSum == b.FixationSum && a.FixationSum2 == b.FixationSum2 &&
           a.LossSum == b.LossSum && a.LossSum2 == b.LossSum2 && a.FixedAt == b.FixedAt && a.LostAt == b.LostAt;
}

TEST(ReplicateExperimentTest, ResultsDoNotDependOnTheThreadCount) {
    const ParameterTexts texts{"7", "9", "0.4", "200"};
    const auto one = Results(ReplicateExperiment(texts, ".", 11, 1500, 1));
    ASSERT_EQ(one.size(), 1500u);
    for (unsigned threads : {2u, 3u, 4u, 8u}) {
        const auto many = Results(ReplicateExperiment(texts, ".", 11, 1500, threads));
        ASSERT_EQ(many.size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i) {
            ASSERT_TRUE(Same(one[i], many[i])) << "replicate " << i + 1 << " with " << threads << " threads";
        }
    }
}

// The experiment's results, run on a thread of its own; none when it has not
// ended within the time, so that a hang fails the test instead of stopping
// the suite (the thread is then left running).
std::optional<std::vector<ReplicateResult>> ResultsWithin(std::chrono::seconds limit,
                                                          const ReplicateExperiment& experiment) {
    auto done = std::make_shared<std::promise<std::vector<ReplicateResult>>>();
    std::future<std::vector<ReplicateResult>> results = done->get_future();
    std::thread([done, experiment] { done->set_value(Results(experiment)); }).detach();
    if (results.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return results.get();
}

TEST(ReplicateExperimentTest, AnyThreadCountEndsWithTheSameResults) {
    const ParameterTexts texts{"4", "6", "0.5", "30"};
    const auto one = Results(ReplicateExperiment(texts, ".", 3, 5, 1));
    // 256 replicates a thread per round: these counts once made a round of 0.
    for (unsigned threads : {1u << 24, 3u << 24, 4278190080u, 4294967295u}) {
        const auto many = ResultsWithin(std::chrono::seconds(20), ReplicateExperiment(texts, ".", 3, 5, threads));
        ASSERT_TRUE(many.has_value()) << threads << " threads: no end";
        ASSERT_EQ(many->size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i) EXPECT_TRUE(Same(one[i], (*many)[i])) << threads;
    }
}

TEST(ReplicateExperimentTest, ASystemOutOfThreadsRunsOnTheThreadsItStarted) {
    const ParameterTexts texts{"7", "9", "0.4", "200"};
    const auto one = Results(ReplicateExperiment(texts, ".", 11, 600, 1));
    for (int room : {0, 2}) {
        ReplicateExperiment experiment(texts, ".", 11, 600, 8);
        int asked = 0;
        experiment.UseThreadStarter([&](std::function<void()> work) {
            if (++asked > room) {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::thread(std::move(work));
        });
        const auto many = Results(experiment);
        EXPECT_GT(asked, room) << "the system ran out";
        ASSERT_EQ(many.size(), one.size()) << room << " threads";
        for (std::size_t i = 0; i < one.size(); ++i) ASSERT_TRUE(Same(one[i], many[i])) << "replicate " << i + 1;
    }
}

struct StopCase {
    unsigned Threads;
    std::size_t StopAfter;  // results taken before the stop flag is set; 0: set before Run
};

class StopBetweenReplicates : public testing::TestWithParam<StopCase> {};

// Replicates of a few milliseconds each, fewer than the results the workers
// may hold ahead: a stop after the first k results ends the experiment long
// before the last one only when each result is handed over the moment it is next.
TEST_P(StopBetweenReplicates, DeliversAnUnbrokenPrefixOfTheFullRun) {
    // Named copies, not a structured binding: the sink's lambda captures stopAfter.
    const unsigned threads = GetParam().Threads;
    const std::size_t stopAfter = GetParam().StopAfter;
    const ParameterTexts texts{"10", "50", "0.5", "32767"};
    constexpr std::uint32_t kCount = 300;
    const auto full = Results(ReplicateExperiment(texts, ".", 21, kCount, 1));
    std::atomic<bool> stop{stopAfter == 0};
    std::vector<ReplicateResult> results;
    const auto sink = [&](const ReplicateResult& r) {
        results.push_back(r);
        if (results.size() == stopAfter) stop = true;
    };
    ReplicateExperiment(texts, ".", 21, kCount, threads).Run(sink, &stop);
    ASSERT_GE(results.size(), stopAfter);
    if (threads == 1) {
        EXPECT_EQ(results.size(), stopAfter) << "one thread starts nothing after the stop";
    }
    EXPECT_LT(results.size(), kCount) << "the stop ended the experiment";
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_EQ(results[i].Replicate, i + 1);
        ASSERT_TRUE(Same(results[i], full[i])) << "replicate " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, StopBetweenReplicates,
                         testing::Values(StopCase{1, 0}, StopCase{4, 0}, StopCase{1, 1}, StopCase{1, 25},
                                         StopCase{2, 1}, StopCase{4, 1}, StopCase{4, 25}));

TEST(ReplicateExperimentTest, FixedAtAndLostAtListTheGenerationsOfTheSums) {
    bool someFixed = false, someLost = false;
    for (const ReplicateResult& r : Results(ReplicateExperiment({"30", "8", "0.4", "40"}, ".", 8, 60, 4))) {
        std::uint64_t fixation = 0, fixation2 = 0, loss = 0, loss2 = 0;
        for (std::size_t i = 0; i < r.FixedAt.size(); ++i) {
            const auto t = static_cast<std::uint64_t>(r.FixedAt[i]);
            if (i >= r.FixedA) {
                ASSERT_EQ(t, 0u) << "only the first FixedA entries hold generations";
                continue;
            }
            ASSERT_GE(t, 1u);
            ASSERT_LE(t, static_cast<std::uint64_t>(r.Generation));
            fixation += t;
            fixation2 += t * t;
        }
        for (std::size_t i = 0; i < r.LostAt.size(); ++i) {
            const auto t = static_cast<std::uint64_t>(r.LostAt[i]);
            if (i >= r.Lost) {
                ASSERT_EQ(t, 0u);
                continue;
            }
            ASSERT_GE(t, 1u);
            ASSERT_LE(t, static_cast<std::uint64_t>(r.Generation));
            loss += t;
            loss2 += t * t;
        }
        EXPECT_EQ(fixation, r.FixationSum);
        EXPECT_EQ(fixation2, r.FixationSum2);
        EXPECT_EQ(loss, r.LossSum);
        EXPECT_EQ(loss2, r.LossSum2);
        someFixed = someFixed || r.FixedA > 0;
        someLost = someLost || r.Lost > 0;
    }
    EXPECT_TRUE(someFixed && someLost);
}

TEST(ReplicateExperimentTest, ASinksErrorEndsTheExperiment) {
    for (unsigned threads : {1u, 4u}) {
        std::uint32_t last = 0;
        const auto run = [&] {
            ReplicateExperiment({"5", "10", "0.5", "50"}, ".", 4, 2000, threads).Run([&](const ReplicateResult& r) {
                last = r.Replicate;
                if (r.Replicate == 7) throw std::runtime_error("disk full");
            });
        };
        EXPECT_THROW(run(), std::runtime_error) << threads << " threads";
        EXPECT_EQ(last, 7u) << "no result after the error";
    }
}

TEST(ReplicateExperimentTest, AReplicatesSeedComesFromTheBaseSeedAndItsNumberAlone) {
    const ParameterTexts texts{"5", "10", "0.5", "50"};
    const auto results = Results(ReplicateExperiment(texts, ".", 99, 40, 2));
    std::set<std::uint64_t> seeds;
    for (const ReplicateResult& r : results) {
        EXPECT_EQ(r.Seed, ReplicateExperiment::SeedOf(99, r.Replicate));
        seeds.insert(r.Seed);
    }
    EXPECT_EQ(seeds.size(), results.size());
    // Replicate 17 is the same whether 40 or 17 replicates are run.
    EXPECT_TRUE(Same(ReplicateExperiment(texts, ".", 99, 17, 1).RunOne(17), results[16]));
    EXPECT_NE(ReplicateExperiment::SeedOf(98, 17), ReplicateExperiment::SeedOf(99, 17));
}

TEST(ReplicateExperimentTest, EachResultAddsUp) {
    for (const ReplicateResult& r : Results(ReplicateExperiment({"20", "6", "0.3", "10"}, ".", 5, 50, 2))) {
        EXPECT_EQ(r.FixedA + r.Lost, r.FixedDemes);
        EXPECT_LE(r.FixedDemes, 20);
        // A run ends early only when every deme is fixed or lost.
        if (r.Generation < 10) {
            EXPECT_EQ(r.FixedDemes, 20);
        }
        // Fixed demes add 1 to the average's sum, segregating ones less than 1.
        const int segregating = 20 - r.FixedDemes;
        EXPECT_GE(r.AverageQ * 20, r.FixedA - 1e-12);
        EXPECT_LE(r.AverageQ * 20, r.FixedA + segregating + 1e-12);
        if (segregating > 0) {
            EXPECT_GT(r.AverageQ * 20, r.FixedA);
        }
    }
}

TEST(ReplicateExperimentTest, ARunsErrorEndsTheExperiment) {
    EXPECT_THROW(ReplicateExperiment({"10", "0", "0.5", "100"}, ".", 1, 5, 2).CheckedParameters(), SimulationError);
    EXPECT_THROW(Results(ReplicateExperiment({"10", "0", "0.5", "100"}, ".", 1, 5, 2)), SimulationError);
    EXPECT_THROW(ReplicateExperiment({"0", "20", "0.5", "100"}, ".", 1, 5, 2).CheckedParameters(), SimulationError);
}

struct TheoryCase {
    ParameterTexts Texts;
    std::uint32_t Replicates;
    std::uint64_t Seed;
};

// A fixed seed stands for any seed: at 95 % a right model fails one check in
// twenty, and these suites hold about twenty-five checks, so one would fail
// whenever the random stream changes. The checks widen each 95 % interval to
// 3.5 standard errors (a right model fails one check in about 2000); the
// wrong theories below still lie far outside.
Estimate Wide(const Estimate& e) {
    constexpr double kWidening = 3.5 / 1.96;
    const double middle = (e.Low + e.High) / 2;
    const double half = (e.High - e.Low) / 2 * kWidening;
    Estimate wide = e;
    wide.Low = middle - half;
    wide.High = middle + half;
    return wide;
}

ReplicateTally Tally(const TheoryCase& c) {
    const ReplicateExperiment experiment(c.Texts, ".", c.Seed, c.Replicates, 2);
    ReplicateTally tally(experiment.CheckedParameters());
    experiment.Run([&](const ReplicateResult& r) { tally.Add(r); });
    return tally;
}

// Large demes, runs to the end: the diffusion approximation is close enough.
class ReplicatesAgainstDiffusion : public testing::TestWithParam<TheoryCase> {};

TEST_P(ReplicatesAgainstDiffusion, SharesAndMeanTimesLieWithinTheirIntervals) {
    const ReplicateTally tally = Tally(GetParam());
    ASSERT_EQ(tally.StillSegregating(), 0u) << "the runs must go on to the end";
    EXPECT_TRUE(Wide(tally.FixedForA()).Holds(tally.TheoryFixedForA()))
        << tally.FixedForA().Low << " .. " << tally.FixedForA().High;
    EXPECT_TRUE(Wide(tally.Lost()).Holds(1.0 - tally.TheoryFixedForA()));
    const Estimate fixation = Wide(tally.FixationTime());
    const Estimate loss = Wide(tally.LossTime());
    EXPECT_TRUE(fixation.Holds(tally.TheoryFixationTime()))
        << fixation.Low << " .. " << fixation.High << " vs " << tally.TheoryFixationTime();
    EXPECT_TRUE(loss.Holds(tally.TheoryLossTime())) << loss.Low << " .. " << loss.High << " vs " << tally.TheoryLossTime();
    // The intervals are narrow enough to reject a wrong theory (a deme size 20 % off).
    EXPECT_FALSE(fixation.Holds(1.2 * tally.TheoryFixationTime()));
    EXPECT_FALSE(loss.Holds(0.8 * tally.TheoryLossTime()));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ReplicatesAgainstDiffusion,
                         testing::Values(TheoryCase{{"20", "100", "0.5", "32767"}, 50, 1},
                                         TheoryCase{{"20", "150", "0.3", "32767"}, 50, 2}));

// Small demes: the exact chain's times, conditional on absorption by the
// limit, also when the limit cuts the runs short.
class ReplicatesAgainstTheChain : public testing::TestWithParam<TheoryCase> {};

TEST_P(ReplicatesAgainstTheChain, MeanTimesLieWithinTheirIntervals) {
    const ReplicateTally tally = Tally(GetParam());
    ASSERT_TRUE(tally.HasExactTimes());
    const Estimate fixation = Wide(tally.FixationTime());
    const Estimate loss = Wide(tally.LossTime());
    EXPECT_TRUE(fixation.Holds(tally.ExactFixationTime()))
        << fixation.Low << " .. " << fixation.High << " vs " << tally.ExactFixationTime();
    EXPECT_TRUE(loss.Holds(tally.ExactLossTime())) << loss.Low << " .. " << loss.High << " vs " << tally.ExactLossTime();
    EXPECT_FALSE(fixation.Holds(1.15 * tally.ExactFixationTime())) << "tight enough to tell a 15 % error";
    EXPECT_TRUE(Wide(tally.FixedForA()).Holds(tally.ExactFixedForA()));
    EXPECT_TRUE(Wide(tally.Lost()).Holds(tally.ExactLost()));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ReplicatesAgainstTheChain,
                         testing::Values(TheoryCase{{"10", "20", "0.5", "32767"}, 300, 4},
                                         TheoryCase{{"10", "10", "0.2", "32767"}, 300, 5},
                                         TheoryCase{{"10", "20", "0.5", "40"}, 300, 6}));

TEST(ReplicateTallyTest, TheDiffusionTimesAreKimuraAndOhtas) {
    RunParameters p;
    p.DemeCount = 1;
    p.DemeSize = 50;
    p.InitialQ = 0.5;
    p.Generations = 100;
    const ReplicateTally tally(p);
    // t1(1/2) = t0(1/2) = 4N ln 2.
    EXPECT_NEAR(tally.TheoryFixationTime(), 200.0 * std::log(2.0), 1e-12);
    EXPECT_NEAR(tally.TheoryLossTime(), 200.0 * std::log(2.0), 1e-12);
    p.InitialQ = 0.1;
    const ReplicateTally low(p);
    EXPECT_NEAR(low.TheoryFixationTime(), -200.0 * 0.9 * std::log(0.9) / 0.1, 1e-10);
    EXPECT_NEAR(low.TheoryLossTime(), -200.0 * 0.1 * std::log(0.1) / 0.9, 1e-10);
}

}  // namespace
}  // namespace kirvo
