// The plot's bookkeeping over whole runs: every deme's pieces join up into one
// line from generation 0 to the run's last column, the frame comes once the
// starting pixels are known, and a second run starts its lines afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <map>

#include "PlotState.h"
#include "RecordingViews.h"
#include "RunSimulation.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

using testing_support::RecordingViews;

struct RunCase {
    ParameterTexts texts;
    int demes;
};

class PlotViewsRuns : public testing::TestWithParam<RunCase> {};

// Pieces reach DrawPiece in the run's order: generation by generation, deme
// 1 to DemeCount. Each deme's line starts at its initial row in column 40,
// every piece begins where that deme's previous one ended, and the last ends
// at the deme's final Q in the column of the last generation run.
TEST_P(PlotViewsRuns, PiecesJoinIntoOneLinePerDeme) {
    Simulation sim;
    sim.FixedSeed = 7;
    RecordingViews views(sim);
    RunSimulation(sim, GetParam().texts, views);
    const int demes = GetParam().demes;
    const int generations = sim.State.Generation;
    ASSERT_EQ(views.Pieces.size(), static_cast<std::size_t>(demes * generations));
    std::map<int, PlotSegment> last;
    for (std::size_t k = 0; k < views.Pieces.size(); ++k) {
        const int deme = static_cast<int>(k % static_cast<std::size_t>(demes)) + 1;
        const int generation = static_cast<int>(k / static_cast<std::size_t>(demes)) + 1;
        const PlotSegment& piece = views.Pieces[k];
        EXPECT_EQ(piece.X0, PlotX(generation - 1, sim.Parameters.Generations)) << k;
        EXPECT_EQ(piece.X1, PlotX(generation, sim.Parameters.Generations)) << k;
        const auto before = last.find(deme);
        const std::int32_t startRow = before == last.end() ? PlotY(sim.Parameters.InitialQ) : before->second.Y1;
        EXPECT_EQ(piece.Y0, startRow) << "deme " << deme << ", generation " << generation;
        last[deme] = piece;
    }
    for (int deme = 1; deme <= demes; ++deme) {
        EXPECT_EQ(last[deme].Y1, PlotY(sim.State.Q[static_cast<std::size_t>(deme)])) << deme;
        EXPECT_EQ(views.Plot().LastY[static_cast<std::size_t>(deme)], last[deme].Y1) << deme;
    }
    EXPECT_EQ(views.Plot().CurrentX, PlotX(generations, sim.Parameters.Generations));
}

INSTANTIATE_TEST_SUITE_P(Runs, PlotViewsRuns,
                         testing::Values(RunCase{{"5", "10", "0.5", "40"}, 5},      // to the limit
                                         RunCase{{"3", "2", "0.5", "1000"}, 3},     // ends early: all fixed or lost
                                         RunCase{{"100", "20", "0.3", "8"}, 100},   // every deme slot
                                         RunCase{{"2", "20", "1.5", "50"}, 2}));    // starts above the box

TEST(PlotViewsTest, FrameFollowsTheStartingPixelsAndIsDrawnOncePerRun) {
    Simulation sim;
    sim.FixedSeed = 3;
    RecordingViews views(sim);
    RunSimulation(sim, {"2", "20", "0.5", "3"}, views);
    ASSERT_GE(views.Calls.size(), 2u);
    EXPECT_EQ(views.Calls[0], "BeginPlot");
    EXPECT_EQ(views.Calls[1], "FrameDrawn");
    EXPECT_EQ(std::count(views.Calls.begin(), views.Calls.end(), "FrameDrawn"), 1);
}

// A second run in the same views starts every line at the new initial row,
// not where the first run left it.
TEST(PlotViewsTest, ASecondRunStartsItsLinesAfresh) {
    Simulation sim;
    sim.FixedSeed = 5;
    RecordingViews views(sim);
    RunSimulation(sim, {"4", "20", "1", "6"}, views);
    views.Pieces.clear();
    RunSimulation(sim, {"4", "20", "0", "6"}, views);
    ASSERT_EQ(views.Pieces.size(), 24u);
    for (int deme = 0; deme < 4; ++deme) {
        EXPECT_EQ(views.Pieces[static_cast<std::size_t>(deme)].X0, kPlotOriginX);
        EXPECT_EQ(views.Pieces[static_cast<std::size_t>(deme)].Y0, kPlotOriginY) << deme;
    }
}

// A limit of 0 fails before the frame; the line ends of the earlier run stay.
TEST(PlotViewsTest, AFailingLimitDrawsNothingAndKeepsThePlot) {
    Simulation sim;
    sim.FixedSeed = 9;
    RecordingViews views(sim);
    RunSimulation(sim, {"3", "20", "0.25", "4"}, views);
    const PlotState before = views.Plot();
    views.Calls.clear();
    views.Pieces.clear();
    EXPECT_THROW(RunSimulation(sim, {"3", "20", "0.75", "0"}, views), SimulationError);
    EXPECT_EQ(views.Calls, std::vector<std::string>{"BeginPlot"});
    EXPECT_TRUE(views.Pieces.empty());
    EXPECT_EQ(views.Plot().LastY, before.LastY);
    EXPECT_EQ(views.Plot().CurrentX, before.CurrentX);
}

}  // namespace
}  // namespace kirvo
