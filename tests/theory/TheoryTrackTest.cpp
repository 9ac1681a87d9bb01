// The theory track of a run: generation by generation the same numbers as
// kirvo --theory's columns for the same seed, bit for bit, and which
// comparison each kind of starting frequency and deme size allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AbsorptionHistogram.h"
#include "Kirvo.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "TheoryTrack.h"

namespace kirvo {
namespace {

// A run's views that record every generation into a track and keep the
// track's figures of each generation.
class TrackViews : public RunViews {
public:
    TrackViews(const Simulation& simulation, TheoryTrack& track) : simulation_(simulation), track_(track) {}

    void BeginPlot() override {}
    void AdvancePlotX() override {}
    void DrawSegment(int) override {}
    void ShowClasses(const FrequencyClasses& classes) override { classes_ = classes; }
    void ShowSummary(std::int16_t, std::uint8_t, const PopulationSummary& summary) override {
        track_.Record(simulation_.State, summary, classes_);
        figures.push_back(track_.Figures());
    }

    std::vector<TheoryFigures> figures;  // the track's figures after each generation, generation 1 first

private:
    const Simulation& simulation_;
    TheoryTrack& track_;
    FrequencyClasses classes_;
};

// One line of kirvo's CSV, by column name.
using Row = std::map<std::string, std::string>;

std::vector<Row> KirvoRows(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = cli::RunKirvo(arguments, ".", out, err);
    EXPECT_EQ(status, 0) << err.str();
    std::istringstream in(out.str());
    const auto fields = [](const std::string& line) {
        std::vector<std::string> result;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');) result.push_back(field);
        return result;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> names = fields(line);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> values = fields(line);
        Row row;
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
        rows.push_back(row);
    }
    return rows;
}

// A shortest round-trip real of a column: it reads back as the very double printed.
double Real(const Row& row, const std::string& name) { return std::strtod(row.at(name).c_str(), nullptr); }

struct RunCase {
    ParameterTexts Texts;  // demes, size, q0, generations
    std::uint64_t Seed;
};

std::vector<TheoryFigures> TrackedFigures(const RunCase& c) {
    Simulation simulation;
    simulation.FixedSeed = c.Seed;
    simulation.ReadRunParameters(c.Texts);
    TheoryTrack track(simulation.Parameters);
    TrackViews views(simulation, track);
    RunSimulation(simulation, c.Texts, views);
    return views.figures;
}

class TrackAgainstKirvo : public testing::TestWithParam<RunCase> {};

TEST_P(TrackAgainstKirvo, EveryGenerationHasKirvoTheorysNumbers) {
    const RunCase& c = GetParam();
    const std::vector<Row> rows =
        KirvoRows({"--csv", "--theory", "--demes-q", "--demes", c.Texts.DemeCount, "--size", c.Texts.DemeSize,
                   "--initial-q", c.Texts.InitialQ, "--generations", c.Texts.Generations, "--seed",
                   std::to_string(c.Seed)});
    const std::vector<TheoryFigures> figures = TrackedFigures(c);
    ASSERT_EQ(figures.size(), rows.size());
    ASSERT_GT(rows.size(), 5u);
    for (std::size_t g = 0; g < rows.size(); ++g) {
        const Row& row = rows[g];
        const TheoryFigures& f = figures[g];
        ASSERT_EQ(f.Points.size(), g + 1);
        const TheoryPoint& p = f.Points.back();
        SCOPED_TRACE("generation " + row.at("generation"));
        EXPECT_EQ(std::to_string(p.Generation), row.at("generation"));
        EXPECT_EQ(p.Fst, Real(row, "fst"));
        EXPECT_EQ(p.Heterozygosity, Real(row, "heterozygosity"));
        EXPECT_EQ(p.ExpectedHeterozygosity, Real(row, "expected_heterozygosity"));
        EXPECT_EQ(p.ExpectedFst, Real(row, "expected_fst"));
        for (int j = 0; j < kClassCount; ++j) {
            const std::string suffix = "class_" + std::to_string(j);
            EXPECT_EQ(f.Classes.Count[static_cast<std::size_t>(j)], Real(row, suffix)) << suffix;
            EXPECT_EQ(f.ExpectedClasses[static_cast<std::size_t>(j)], Real(row, "expected_" + suffix)) << suffix;
        }
        // kirvo prints fixed and lost as one column: the sum of the two shares.
        EXPECT_NEAR(f.ExpectedFixedA + f.ExpectedLost, Real(row, "expected_fixed"), 1e-13);
        // A segregating deme never holds exactly 0 or 1: those are the fixed and lost ones.
        int atOne = 0, atZero = 0;
        for (int i = 1; i <= f.Parameters.DemeCount; ++i) {
            const double q = Real(row, "q_" + std::to_string(i));
            atOne += q == 1.0 ? 1 : 0;
            atZero += q == 0.0 ? 1 : 0;
        }
        EXPECT_EQ(f.FixedA, atOne);
        EXPECT_EQ(f.Lost, atZero);
        EXPECT_EQ(std::to_string(f.FixedA + f.Lost), row.at("fixed_demes"));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrackAgainstKirvo,
                         testing::Values(RunCase{{"7", "10", "0.3", "60"}, 5},
                                         RunCase{{"20", "4", "0.5", "500"}, 9},
                                         RunCase{{"3", "40", "0.85", "25"}, 123}));

struct KindCase {
    std::string InitialQ;
    std::string DemeSize;
    TheoryComparison Expected;
    int FixedA;  // demes fixed for A after the first generation
};

class ComparisonKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ComparisonKinds, TheStartingFrequencyAndTwoNDecideWhatIsCompared) {
    const KindCase& c = GetParam();
    // A run whose demes are all fixed or lost by generation 1 ends there.
    const std::vector<TheoryFigures> figures = TrackedFigures({{"5", c.DemeSize, c.InitialQ, "2"}, 3});
    ASSERT_FALSE(figures.empty());
    const TheoryFigures& first = figures.front();
    EXPECT_EQ(first.Comparison, c.Expected);
    if (c.FixedA >= 0) {
        EXPECT_EQ(first.FixedA, c.FixedA);
    }
    // Expected values from the chain only where it is carried; the formulas always.
    double expectedDemes = 0.0;
    for (double count : first.ExpectedClasses) expectedDemes += count;
    if (c.Expected == TheoryComparison::Chain) {
        EXPECT_NEAR(expectedDemes, 5.0, 1e-12);
    } else {
        EXPECT_EQ(expectedDemes, 0.0);
        EXPECT_EQ(first.ExpectedFixedA, 0.0);
        EXPECT_EQ(first.ExpectedLost, 0.0);
    }
    EXPECT_GT(first.Points.back().ExpectedFst, 0.0);
}

// 2N = 2000 is the chain's largest; 2N = 2002 lies above it. Demes that start
// at an end never count as fixed; a q0 above 1 is taken as 1 by the first step.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ComparisonKinds,
    testing::Values(KindCase{"0.5", "1000", TheoryComparison::Chain, -1},
                    KindCase{"0.5", "1001", TheoryComparison::Formulas, -1},
                    KindCase{"0.5", "1", TheoryComparison::Chain, -1},
                    KindCase{"0", "1000", TheoryComparison::Nothing, 0},
                    KindCase{"0", "1001", TheoryComparison::Nothing, 0},
                    KindCase{"1", "1000", TheoryComparison::Nothing, 0},
                    KindCase{"1", "1001", TheoryComparison::Nothing, 0},
                    KindCase{"1.5", "1000", TheoryComparison::Nothing, 5},
                    KindCase{"1.5", "1001", TheoryComparison::Nothing, 5},
                    KindCase{"-0.5", "20", TheoryComparison::Nothing, 0}));

// A window carries the chain while its run goes: where that would take
// seconds (2N = 2000 over 3000 generations), the formulas stand alone, as
// in the replicate histogram.
TEST(TheoryTrackTest, TheChainIsLeftOutWhereItWouldHoldTheRunUp) {
    for (const auto& [generations, expected] : {std::pair{1000, TheoryComparison::Chain},
                                                std::pair{3000, TheoryComparison::Formulas}}) {
        const RunParameters parameters{10, 1000, 0.5, static_cast<std::int16_t>(generations)};
        EXPECT_EQ(TheoryTrack(parameters).Comparison(), expected) << generations;
        EXPECT_EQ(AbsorptionHistogram(parameters).HasExpected(), expected == TheoryComparison::Chain) << generations;
    }
}

TEST(TheoryTrackTest, BeforeTheFirstGenerationTheChainStandsAtTheStart) {
    Simulation simulation;
    simulation.ReadRunParameters({"8", "10", "0.35", "10"});
    TheoryTrack track(simulation.Parameters);
    const TheoryFigures figures = track.Figures();
    EXPECT_TRUE(figures.Points.empty());
    EXPECT_EQ(figures.Comparison, TheoryComparison::Chain);
    // Every deme starts in the class of 0.35.
    EXPECT_EQ(figures.ExpectedClasses[4], 8.0);
    EXPECT_EQ(figures.ExpectedFixedA + figures.ExpectedLost, 0.0);
}

}  // namespace
}  // namespace kirvo
