// The Run command: order of the steps, the stop tests and the failing runs.
#include <gtest/gtest.h>

#include "FloatingPoint.h"
#include "RecordingViews.h"
#include "RunSimulation.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

using testing_support::RecordingViews;

Simulation SeededSimulation(std::uint64_t seed = 1) {
    Simulation sim;
    sim.FixedSeed = seed;
    return sim;
}

TEST(RunSimulationTest, CallsModelAndViewsInOrder) {
    Simulation sim = SeededSimulation();
    RecordingViews views(sim);
    RunSimulation(sim, {"2", "20", "0.5", "2"}, views);
    const std::vector<std::string> expected = {
        "BeginPlot",     "FrameDrawn",  "AdvancePlotX 1", "DrawSegment 1",  "DrawSegment 2",
        "ShowClasses",   "ShowSummary 1 0", "AdvancePlotX 2", "DrawSegment 1", "DrawSegment 2",
        "ShowClasses",   "ShowSummary 2 0"};
    EXPECT_EQ(views.Calls, expected);
}

TEST(RunSimulationTest, EachDemeIsDrawnRightAfterItsOwnStep) {
    Simulation sim = SeededSimulation();
    RecordingViews views(sim);
    RunSimulation(sim, {"3", "20", "0.5", "1"}, views);
    // The sums grow deme by deme: deme i's piece sees the sum over demes 1..i.
    ASSERT_EQ(views.SumQAtSegment.size(), 3u);
    double sum = 0.0;
    for (int i = 1; i <= 3; ++i) {
        sum = static_cast<double>(static_cast<long double>(sum) + sim.State.Q[static_cast<std::size_t>(i)]);
        EXPECT_EQ(views.SumQAtSegment[static_cast<std::size_t>(i - 1)], sum);
    }
}

TEST(RunSimulationTest, DefaultsRunToTheLimitOrUntilAllAreFixed) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Simulation sim = SeededSimulation(seed);
        RecordingViews views(sim);
        RunSimulation(sim, {"10", "20", "0.5", "100"}, views);
        const int generation = sim.State.Generation;
        EXPECT_TRUE(generation == 100 || sim.State.FixedDemes == 10) << seed;
        if (generation < 100) {
            EXPECT_EQ(views.Calls.back(), "ShowSummary " + std::to_string(generation) + " 10");
        }
        EXPECT_EQ(views.Summaries.size(), static_cast<std::size_t>(generation));
    }
}

TEST(RunSimulationTest, StopsAfterTheGenerationInWhichTheLastDemeIsFixed) {
    Simulation sim = SeededSimulation();
    RecordingViews views(sim);
    RunSimulation(sim, {"5", "20", "1.5", "100"}, views);
    EXPECT_EQ(sim.State.Generation, 1);
    EXPECT_EQ(sim.State.FixedDemes, 5);
    EXPECT_EQ(views.Calls.back(), "ShowSummary 1 5");
}

TEST(RunSimulationTest, DemesStartingAtAnEndRunTheFullLength) {
    for (const char* q : {"0", "1"}) {
        Simulation sim = SeededSimulation();
        RecordingViews views(sim);
        RunSimulation(sim, {"4", "20", q, "37"}, views);
        EXPECT_EQ(sim.State.Generation, 37) << q;
        EXPECT_EQ(views.Calls.back(), "ShowSummary 37 0") << q;
    }
}

TEST(RunSimulationTest, OneGenerationRunsFromTheLeftEndToTheRightEnd) {
    Simulation sim = SeededSimulation();
    RecordingViews views(sim);
    RunSimulation(sim, {"3", "20", "0.5", "1"}, views);
    EXPECT_EQ(sim.State.Generation, 1);
    EXPECT_EQ(views.Plot().PreviousX, 40);
    EXPECT_EQ(views.Plot().CurrentX, 660);
}

TEST(RunSimulationTest, ReadsTheTextsAsTheBoxesHoldThem) {
    Simulation sim = SeededSimulation();
    sim.ReadRunParameters({" 10", "$14", " 0.25 ", "0x10"});
    EXPECT_EQ(sim.Parameters.DemeCount, 10);
    EXPECT_EQ(sim.Parameters.DemeSize, 20);
    EXPECT_EQ(sim.Parameters.InitialQ, 0.25);
    EXPECT_EQ(sim.Parameters.Generations, 16);
    sim.DecimalSeparator = ",";
    sim.ReadRunParameters({"10", "20", "0,5", "100"});
    EXPECT_EQ(sim.Parameters.InitialQ, 0.5);
}

struct FailingRun {
    ParameterTexts texts;
    std::string message;
    std::vector<std::string> calls;  // what the views saw before the error
};

class FailingRuns : public testing::TestWithParam<FailingRun> {};

TEST_P(FailingRuns, FirstCauseWinsAndNothingFollows) {
    Simulation sim = SeededSimulation();
    RecordingViews views(sim);
    try {
        RunSimulation(sim, GetParam().texts, views);
        FAIL() << "the run did not fail";
    } catch (const SimulationError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_EQ(views.Calls, GetParam().calls);
    EXPECT_FALSE(FloatingPointErrorsRaised());
}

const std::vector<std::string> kNothing;
const std::vector<std::string> kBeginOnly = {"BeginPlot"};
const std::vector<std::string> kUpToClasses = {"BeginPlot", "FrameDrawn", "AdvancePlotX 1", "ShowClasses"};

INSTANTIATE_TEST_SUITE_P(
    Causes, FailingRuns,
    testing::Values(
        FailingRun{{"abc", "20", "0.5", "100"}, "'abc' is not a valid integer value", kNothing},
        FailingRun{{"abc", "xyz", "0.5", "100"}, "'abc' is not a valid integer value", kNothing},
        FailingRun{{"10", "xyz", "0.5", "100"}, "'xyz' is not a valid integer value", kNothing},
        FailingRun{{"", "20", "0.5", "100"}, "'' is not a valid integer value", kNothing},
        FailingRun{{"10", "20 ", "0.5", "100"}, "'20 ' is not a valid integer value", kNothing},
        FailingRun{{"10", "20", "", "100"}, "'' is not a valid floating point value", kNothing},
        FailingRun{{"10", "20", "abc", "x"}, "'abc' is not a valid floating point value", kNothing},
        FailingRun{{"10", "20", "0.5", "1.0"}, "'1.0' is not a valid integer value", kNothing},
        FailingRun{{"10", "20", "1e400", "100"}, "Floating point overflow", kNothing},
        FailingRun{{"10", "0", "0.5", "100"}, "Floating point division by zero", kNothing},
        FailingRun{{"0", "0", "0.5", "0"}, "Floating point division by zero", kNothing},
        FailingRun{{"10", "20", "0.5", "0"}, "Invalid floating point operation", kBeginOnly},
        FailingRun{{"0", "20", "0.5", "0"}, "Invalid floating point operation", kBeginOnly},
        FailingRun{{"0", "20", "0.5", "100"}, "Invalid floating point operation", kUpToClasses},
        FailingRun{{"101", "20", "0.5", "100"}, "No of Demes must be from 1 to 100; '101' is out of range", kNothing},
        FailingRun{{"-1", "20", "0.5", "100"}, "No of Demes must be from 1 to 100; '-1' is out of range", kNothing},
        FailingRun{{"101", "abc", "0.5", "100"}, "No of Demes must be from 1 to 100; '101' is out of range", kNothing},
        // The message quotes the text as typed, not the number it converts to.
        FailingRun{{"$100", "20", "0.5", "100"}, "No of Demes must be from 1 to 100; '$100' is out of range", kNothing},
        FailingRun{{"$FFFFFFFF", "20", "0.5", "100"},
                   "No of Demes must be from 1 to 100; '$FFFFFFFF' is out of range", kNothing},
        FailingRun{{"10", "  0x4000", "0.5", "100"}, "Deme size must be from 1 to 16383; '  0x4000' is out of range",
                   kNothing},
        FailingRun{{"10", "16384", "0.5", "100"}, "Deme size must be from 1 to 16383; '16384' is out of range", kNothing},
        FailingRun{{"10", "20", "0.5", "40000"}, "Generation must be from 1 to 32767; '40000' is out of range", kNothing},
        FailingRun{{"10", "20", "0.5", "-5"}, "Generation must be from 1 to 32767; '-5' is out of range", kNothing}));

TEST(RunSimulationTest, ReadingStopsAtTheFailingText) {
    Simulation sim = SeededSimulation();
    RecordingViews views(sim);
    RunSimulation(sim, {"7", "9", "0.25", "3"}, views);
    EXPECT_THROW(RunSimulation(sim, {"50", "30", "abc", "90"}, views), SimulationError);
    EXPECT_EQ(sim.Parameters.DemeCount, 50);
    EXPECT_EQ(sim.Parameters.DemeSize, 30);
    EXPECT_EQ(sim.Parameters.InitialQ, 0.25);
    EXPECT_EQ(sim.Parameters.Generations, 3);
}

TEST(RunSimulationTest, ARunAfterAnErrorIsLikeAFirstRun) {
    Simulation fresh = SeededSimulation(77);
    RecordingViews freshViews(fresh);
    RunSimulation(fresh, {"20", "30", "0.4", "50"}, freshViews);

    Simulation sim = SeededSimulation(77);
    RecordingViews views(sim);
    for (const ParameterTexts& bad : {ParameterTexts{"0", "20", "0.5", "9"}, ParameterTexts{"10", "0", "0.5", "9"},
                                      ParameterTexts{"10", "20", "1e999", "9"}}) {
        EXPECT_THROW(RunSimulation(sim, bad, views), SimulationError);
    }
    RecordingViews again(sim);
    RunSimulation(sim, {"20", "30", "0.4", "50"}, again);
    EXPECT_EQ(again.Calls, freshViews.Calls);
    ASSERT_EQ(again.Summaries.size(), freshViews.Summaries.size());
    EXPECT_EQ(again.Summaries.back().AverageQ, freshViews.Summaries.back().AverageQ);
    EXPECT_EQ(again.Summaries.back().Fst, freshViews.Summaries.back().Fst);
}

TEST(RunSimulationTest, RunsFromTheClockDiffer) {
    Simulation a;
    Simulation b;
    RecordingViews viewsA(a);
    RecordingViews viewsB(b);
    const ParameterTexts texts{"100", "16383", "0.5", "1"};
    RunSimulation(a, texts, viewsA);
    RunSimulation(b, texts, viewsB);
    EXPECT_NE(a.State.Q, b.State.Q) << "two runs started together drew the same stream";
}

}  // namespace
}  // namespace kirvo
