// The model and its summary: reset, generation step, classes, average Q and Fst.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "FloatingPoint.h"
#include "Simulation.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

Simulation MakeSimulation(int demes, int size, double initialQ, std::uint64_t seed = 1) {
    Simulation sim;
    sim.Parameters = {static_cast<std::uint8_t>(demes), static_cast<std::uint16_t>(size), initialQ, 100};
    sim.FixedSeed = seed;
    return sim;
}

// Demes first..last of sim that are fixed or lost.
int CountAtEnds(const Simulation& sim, int first, int last) {
    int ends = 0;
    for (int i = first; i <= last; ++i) ends += sim.State.Segregating[static_cast<std::size_t>(i)] == 0 ? 1 : 0;
    return ends;
}

void StepGeneration(Simulation& sim) {
    sim.ResetSums();
    for (int i = 1; i <= sim.Parameters.DemeCount; ++i) sim.GenerationStep(i);
}

TEST(ResetPopulationTest, SetsDemesFlagsAndThresholds) {
    Simulation sim = MakeSimulation(3, 1, 0.5);
    sim.State.FixedDemes = 9;
    sim.ResetPopulation();
    EXPECT_EQ(sim.State.FixedDemes, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(sim.State.Q[static_cast<std::size_t>(i)], 0.5);
        EXPECT_EQ(sim.State.Segregating[static_cast<std::size_t>(i)], 1);
    }
    EXPECT_EQ(sim.State.FixationThreshold, 0.75);
    EXPECT_EQ(sim.State.LossThreshold, 0.25);
}

// A run seeded from the clock can be made again: its seed, given as the
// fixed seed, gives the same demes generation after generation.
TEST(ResetPopulationTest, KeepsTheSeedItDrew) {
    Simulation clock = MakeSimulation(20, 30, 0.5);
    clock.FixedSeed.reset();
    clock.ResetPopulation();
    Simulation again = MakeSimulation(20, 30, 0.5, clock.Seed);
    again.ResetPopulation();
    EXPECT_EQ(again.Seed, clock.Seed);
    for (int g = 0; g < 40; ++g) {
        StepGeneration(clock);
        StepGeneration(again);
        EXPECT_EQ(clock.State.Q, again.State.Q) << g;
    }
    // A second reset from the clock draws a seed of its own.
    const std::uint64_t first = clock.Seed;
    clock.ResetPopulation();
    EXPECT_NE(clock.Seed, first);
}

TEST(ResetPopulationTest, DemesAtAnEndDoNotSegregate) {
    for (double q : {0.0, 1.0, -0.0}) {
        Simulation sim = MakeSimulation(2, 20, q);
        sim.ResetPopulation();
        EXPECT_EQ(sim.State.Segregating[1], 0) << q;
        EXPECT_EQ(sim.State.Segregating[2], 0) << q;
    }
}

TEST(ResetPopulationTest, DemeSizeZeroFailsAfterSettingTheDemes) {
    Simulation sim = MakeSimulation(2, 0, 0.3);
    sim.State.FixationThreshold = 7.0;
    sim.State.LossThreshold = 8.0;
    try {
        sim.ResetPopulation();
        FAIL() << "no error";
    } catch (const SimulationError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    EXPECT_EQ(sim.State.Q[2], 0.3);
    EXPECT_EQ(sim.State.FixationThreshold, 7.0);
    EXPECT_EQ(sim.State.LossThreshold, 8.0);
    EXPECT_FALSE(FloatingPointErrorsRaised()) << "sticky flags left behind";
}

// Every deme's Q is its count over 2N, the count predicted by an independent
// source with the same seed; small demes take Q from a table made at the
// reset, large ones divide (2N = 2048 is the largest tabled).
class StoresCountOverTwoN : public testing::TestWithParam<int> {};

TEST_P(StoresCountOverTwoN, FromTheStream) {
    const int size = GetParam();
    const auto copies = static_cast<std::uint32_t>(2 * size);
    Simulation sim = MakeSimulation(5, size, 0.37, 42);
    sim.ResetPopulation();
    RandomSource mirror;
    mirror.Seed(42);
    for (int g = 0; g < 3; ++g) {
        std::vector<double> before(sim.State.Q.begin(), sim.State.Q.end());
        sim.ResetSums();
        long double sum = 0.0L;
        for (int i = 1; i <= 5; ++i) {
            const auto d = static_cast<std::size_t>(i);
            const bool segregating = sim.State.Segregating[d] == 1;
            sim.GenerationStep(i);
            const double q = sim.State.Q[d];
            if (segregating) {
                const std::uint32_t count = mirror.CountBelow(before[d], copies);
                if (count > 0 && count < copies) {
                    EXPECT_EQ(q, static_cast<double>(static_cast<long double>(count) / copies)) << i;
                }
            }
            sum = static_cast<double>(sum + q);
        }
        EXPECT_EQ(sim.State.SumQ, static_cast<double>(sum));
    }
}

INSTANTIATE_TEST_SUITE_P(DemeSizes, StoresCountOverTwoN, testing::Values(1, 5, 17, 1024, 1025, 16383));

struct EdgeStart {
    double initialQ;
    double endQ;
    int fixedDemes;
};

class GenerationStepEdges : public testing::TestWithParam<EdgeStart> {};

TEST_P(GenerationStepEdges, FirstGeneration) {
    Simulation sim = MakeSimulation(4, 20, GetParam().initialQ);
    sim.ResetPopulation();
    StepGeneration(sim);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(sim.State.Q[static_cast<std::size_t>(i)], GetParam().endQ);
    EXPECT_EQ(sim.State.FixedDemes, GetParam().fixedDemes);
    EXPECT_EQ(sim.State.SumQ, 4 * GetParam().endQ);
    EXPECT_EQ(sim.State.SumQ2, 4 * GetParam().endQ);
}

INSTANTIATE_TEST_SUITE_P(Starts, GenerationStepEdges,
                         testing::Values(EdgeStart{0.0, 0.0, 0}, EdgeStart{1.0, 1.0, 0}, EdgeStart{1.5, 1.0, 4},
                                         EdgeStart{-0.2, 0.0, 4}));

// Demes at an end, and demes whose Q lies outside (0, 1), are settled
// without reading a bit of the stream.
TEST(GenerationStepTest, DemesAtAnEndOrBeyondReadNoBit) {
    for (double q : {1.0, 0.0, -0.2, 1.5}) {
        Simulation sim = MakeSimulation(3, 20, q, 5);
        sim.ResetPopulation();
        StepGeneration(sim);
        RandomSource fresh;
        fresh.Seed(5);
        EXPECT_TRUE(sim.Random.Stream() == fresh.Stream()) << q;
    }
}

// A step draws the generation's later demes ahead; when a Q is changed in
// between, the step still draws that deme with the Q it has.
TEST(GenerationStepTest, DemeChangedAfterTheDrawAheadIsDrawnWithItsNewQ) {
    Simulation sim = MakeSimulation(3, 20, 0.5, 8);
    sim.ResetPopulation();
    sim.ResetSums();
    sim.GenerationStep(1);
    sim.State.Q[2] = 1.5;  // every copy A: fixed whatever the stream
    sim.GenerationStep(2);
    EXPECT_EQ(sim.State.Q[2], 1.0);
    EXPECT_EQ(sim.State.Segregating[2], 0);
}

// The first step also settles the later demes and adds up their sums and
// fixed demes ahead; every step must still leave the sums one extended
// addition of its own Q on from the sums it found, and the fixed demes one
// on where its deme fixed or was lost, whatever was changed in between.
struct SumsCase {
    const char* Name;
    int Demes;
    int DemeSize;
    double InitialQ;
    int ChangeAtDeme;  // deme before whose step SumQ and FixedDemes are changed, 0 for none
};

void PrintTo(const SumsCase& c, std::ostream* os) { *os << c.Name; }

class StepSums : public testing::TestWithParam<SumsCase> {};

TEST_P(StepSums, EveryStepAddsItsQToTheSumsItFinds) {
    const SumsCase& c = GetParam();
    Simulation sim = MakeSimulation(c.Demes, c.DemeSize, c.InitialQ, 21);
    sim.ResetPopulation();
    for (int g = 0; g < 200; ++g) {
        sim.ResetSums();
        for (int i = 1; i <= c.Demes; ++i) {
            const auto d = static_cast<std::size_t>(i);
            if (i == c.ChangeAtDeme) {
                sim.State.SumQ += 0.1;
                sim.State.FixedDemes = static_cast<std::uint8_t>(sim.State.FixedDemes + 3);
            }
            const DemeSums before{sim.State.SumQ, sim.State.SumQ2};
            const int fixedBefore = sim.State.FixedDemes;
            const bool segregated = sim.State.Segregating[d] == 1;
            sim.GenerationStep(i);
            const DemeSums expected = AddDeme(before, sim.State.Q[d]);
            ASSERT_EQ(sim.State.SumQ, expected.SumQ) << c.Name << " generation " << g << " deme " << i;
            ASSERT_EQ(sim.State.SumQ2, expected.SumQ2) << c.Name << " generation " << g << " deme " << i;
            const int settled = segregated && sim.State.Segregating[d] == 0 ? 1 : 0;
            ASSERT_EQ(sim.State.FixedDemes, static_cast<std::uint8_t>(fixedBefore + settled)) << c.Name << " generation " << g << " deme " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, StepSums,
                         testing::Values(SumsCase{"2N = 10", 100, 5, 0.3, 0}, SumsCase{"2N = 2000", 100, 1000, 0.7, 0},
                                         SumsCase{"2N = 32766", 20, 16383, 0.5, 0},
                                         SumsCase{"changed mid-generation", 100, 20, 0.45, 37},
                                         SumsCase{"changed before the first step", 50, 20, 0.45, 1}));

// Thresholds changed in the middle of a generation settle the demes still
// to come with the new ones, without drawing them again.
TEST(GenerationStepTest, ThresholdsChangedMidGenerationSettleWithoutANewDraw) {
    Simulation changed = MakeSimulation(10, 20, 0.5, 4);
    Simulation kept = MakeSimulation(10, 20, 0.5, 4);
    changed.ResetPopulation();
    kept.ResetPopulation();
    changed.ResetSums();
    kept.ResetSums();
    changed.GenerationStep(1);
    kept.GenerationStep(1);
    changed.State.FixationThreshold = 0.0;  // every new Q counts as fixed
    for (int i = 2; i <= 10; ++i) {
        changed.GenerationStep(i);
        kept.GenerationStep(i);
        EXPECT_EQ(changed.State.Q[static_cast<std::size_t>(i)], 1.0) << i;
    }
    EXPECT_EQ(changed.State.FixedDemes, kept.State.FixedDemes + (10 - 1) - CountAtEnds(kept, 2, 10));
    EXPECT_TRUE(changed.Random.Stream() == kept.Random.Stream());
}

TEST(GenerationStepTest, FixedAndLostDemesStaySoAndKeepAddingToTheSums) {
    Simulation sim = MakeSimulation(2, 1, 0.5, 3);
    sim.ResetPopulation();
    for (int g = 0; g < 60; ++g) StepGeneration(sim);
    // With N = 1 every deme is fixed or lost long before 60 generations.
    EXPECT_EQ(sim.State.FixedDemes, 2);
    const double sum = sim.State.Q[1] + sim.State.Q[2];
    StepGeneration(sim);
    EXPECT_EQ(sim.State.FixedDemes, 2);
    EXPECT_EQ(sim.State.SumQ, sum);
    EXPECT_EQ(sim.State.SumQ2, sum);
}

TEST(GenerationStepTest, DemeSizeOneGivesHalvesOnly) {
    Simulation sim = MakeSimulation(100, 1, 0.5, 11);
    sim.ResetPopulation();
    StepGeneration(sim);
    int segregating = 0;
    for (int i = 1; i <= 100; ++i) {
        const double q = sim.State.Q[static_cast<std::size_t>(i)];
        EXPECT_TRUE(q == 0.0 || q == 0.5 || q == 1.0) << q;
        segregating += sim.State.Segregating[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(segregating + sim.State.FixedDemes, 100);
}

// Class of a deme at count/(2N), with the stored double deciding.
struct ClassCase {
    int count;
    int copies;
    int expectedClass;
};

class CountClassesTable : public testing::TestWithParam<ClassCase> {};

TEST_P(CountClassesTable, ClassesTheStoredDouble) {
    Simulation sim = MakeSimulation(1, GetParam().copies / 2, 0.5);
    sim.State.Q[1] = static_cast<double>(static_cast<long double>(GetParam().count) / GetParam().copies);
    sim.CountClasses();
    for (int j = 0; j < kClassCount; ++j) {
        EXPECT_EQ(sim.Classes.Count[static_cast<std::size_t>(j)], j == GetParam().expectedClass ? 1.0 : 0.0)
            << GetParam().count << "/" << GetParam().copies << " class " << j;
    }
}

// The stored tenths (2N = 10) and the 2N = 40 mapping of counts to classes.
INSTANTIATE_TEST_SUITE_P(
    StoredTenths, CountClassesTable,
    testing::Values(ClassCase{0, 10, 0}, ClassCase{1, 10, 2}, ClassCase{2, 10, 3}, ClassCase{3, 10, 3},
                    ClassCase{4, 10, 5}, ClassCase{5, 10, 5}, ClassCase{6, 10, 6}, ClassCase{7, 10, 7},
                    ClassCase{8, 10, 9}, ClassCase{9, 10, 10}, ClassCase{10, 10, 10}));

INSTANTIATE_TEST_SUITE_P(
    FortyCopies, CountClassesTable,
    testing::Values(ClassCase{0, 40, 0}, ClassCase{1, 40, 1}, ClassCase{3, 40, 1}, ClassCase{4, 40, 2},
                    ClassCase{7, 40, 2}, ClassCase{8, 40, 3}, ClassCase{12, 40, 3}, ClassCase{13, 40, 4},
                    ClassCase{15, 40, 4}, ClassCase{16, 40, 5}, ClassCase{20, 40, 5}, ClassCase{21, 40, 6},
                    ClassCase{24, 40, 6}, ClassCase{25, 40, 7}, ClassCase{28, 40, 7}, ClassCase{29, 40, 8},
                    ClassCase{31, 40, 8}, ClassCase{32, 40, 9}, ClassCase{35, 40, 9}, ClassCase{36, 40, 10},
                    ClassCase{40, 40, 10}));

// The classes as the definition states them: eleven exact comparisons of the
// extended 10 Q with j - 1 and j.
std::array<double, kClassCount> StraightforwardClasses(const std::vector<double>& qs) {
    std::array<double, kClassCount> count{};
    for (double q : qs) {
        const long double t = 10.0L * static_cast<long double>(q);
        for (int j = 0; j < kClassCount; ++j) {
            if (static_cast<long double>(j - 1) < t && t <= static_cast<long double>(j)) {
                count[static_cast<std::size_t>(j)] += 1.0;
            }
        }
    }
    return count;
}

TEST(CountClassesTest, EqualsTheStraightforwardComparisons) {
    // Every count/2N for several 2N, the doubles next to each tenth, values
    // outside [0, 1], and random doubles; 100 demes at a time.
    std::vector<double> qs;
    for (int copies : {2, 10, 40, 50, 200, 2000, 32766}) {
        for (int count = 0; count <= copies; ++count) {
            qs.push_back(static_cast<double>(static_cast<long double>(count) / copies));
        }
    }
    for (int j = -12; j <= 12; ++j) {
        const double tenth = j / 10.0;
        qs.insert(qs.end(), {tenth, std::nextafter(tenth, 2.0), std::nextafter(tenth, -2.0)});
    }
    qs.insert(qs.end(), {-0.0, 1.5, -0.2, 4.9e-324, -4.9e-324, 1e300, -1e300, 1.7e308, -1.7e308,
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()});
    // Doubles a few steps from each tenth, whose 10 Q lies within rounding of a whole number.
    for (int j = -1; j <= 10; ++j) {
        double up = j / 10.0, down = j / 10.0;
        for (int step = 0; step < 4; ++step) qs.insert(qs.end(), {up = std::nextafter(up, 2.0), down = std::nextafter(down, -2.0)});
    }
    std::mt19937_64 pick(4);
    std::uniform_real_distribution<double> wide(-0.5, 1.5);
    for (int i = 0; i < 100000; ++i) qs.push_back(wide(pick));
    Simulation sim = MakeSimulation(100, 20, 0.5);
    for (std::size_t first = 0; first < qs.size(); first += 100) {
        const std::vector<double> demes(qs.begin() + static_cast<std::ptrdiff_t>(first),
                                        qs.begin() + static_cast<std::ptrdiff_t>(std::min(first + 100, qs.size())));
        sim.Parameters.DemeCount = static_cast<std::uint8_t>(demes.size());
        for (std::size_t d = 0; d < demes.size(); ++d) sim.State.Q[d + 1] = demes[d];
        sim.CountClasses();
        ASSERT_EQ(sim.Classes.Count, StraightforwardClasses(demes)) << "demes from " << first;
    }
}

TEST(CountClassesTest, CountsAddUpToTheDemes) {
    Simulation sim = MakeSimulation(100, 20, 0.5, 9);
    sim.ResetPopulation();
    for (int g = 0; g < 30; ++g) StepGeneration(sim);
    sim.CountClasses();
    double total = 0.0;
    for (double c : sim.Classes.Count) total += c;
    EXPECT_EQ(total, 100.0);
}

// Summary from the sums as GenerationStep would leave them.
Simulation SummaryOf(const std::vector<double>& qs) {
    Simulation sim = MakeSimulation(static_cast<int>(qs.size()), 5, 0.5);
    sim.ResetSums();
    for (double q : qs) {
        sim.State.SumQ = static_cast<double>(static_cast<long double>(sim.State.SumQ) + q);
        sim.State.SumQ2 = static_cast<double>(static_cast<long double>(q) * q + sim.State.SumQ2);
    }
    sim.ComputeSummary();
    return sim;
}

TEST(ComputeSummaryTest, FstExamples) {
    EXPECT_EQ(SummaryOf({1.0, 1.0, 0.0}).Summary.Fst, 1.0000000000000002);
    EXPECT_EQ(SummaryOf({static_cast<double>(3.0L / 10.0L)}).Summary.Fst, 1.5875817525680602e-17);
    EXPECT_EQ(SummaryOf({0.5}).Summary.Fst, 0.0);
    EXPECT_EQ(SummaryOf({0.25}).Summary.Fst, 0.0);
    EXPECT_EQ(SummaryOf({0.0, 0.0}).Summary.Fst, 0.0);
    EXPECT_EQ(SummaryOf({1.0, 1.0}).Summary.AverageQ, 1.0);
    EXPECT_EQ(SummaryOf({1.0, 1.0}).Summary.Fst, 0.0);
    EXPECT_EQ(SummaryOf({0.25, 0.75}).Summary.AverageQ, 0.5);
    EXPECT_EQ(SummaryOf({0.25, 0.75}).Summary.Fst, 0.25);
}

// One deme whose SumQ2 is twice its SumQ: a clearly non-zero Fst when computed.
double FstAt(double average) {
    Simulation sim = MakeSimulation(1, 5, 0.5);
    sim.State.SumQ = average;
    sim.State.SumQ2 = 2 * average;
    sim.ComputeSummary();
    return sim.Summary.Fst;
}

TEST(ComputeSummaryTest, FstOnlyBetweenTheBounds) {
    const double low = 0.000001;
    const double high = 0.999999;
    EXPECT_EQ(FstAt(low), 0.0);
    EXPECT_NE(FstAt(std::nextafter(low, 1.0)), 0.0);
    EXPECT_NE(FstAt(high), 0.0);
    EXPECT_EQ(FstAt(std::nextafter(high, 2.0)), 0.0);
}

TEST(ComputeSummaryTest, NoDemesIsAnInvalidOperation) {
    Simulation sim = MakeSimulation(0, 20, 0.5);
    sim.Summary = {0.125, 0.5};
    sim.ResetPopulation();
    sim.ResetSums();
    sim.CountClasses();
    for (double c : sim.Classes.Count) EXPECT_EQ(c, 0.0);
    try {
        sim.ComputeSummary();
        FAIL() << "no error";
    } catch (const SimulationError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_EQ(sim.Summary.AverageQ, 0.125);
    EXPECT_EQ(sim.Summary.Fst, 0.5);
    EXPECT_FALSE(FloatingPointErrorsRaised());
}

}  // namespace
}  // namespace kirvo
