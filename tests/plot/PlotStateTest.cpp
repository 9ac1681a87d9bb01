// The plot's pixel mappings and the running state of the deme lines.
#include <gtest/gtest.h>

#include "FloatingPoint.h"
#include "PlotState.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

struct RowCase {
    double q;
    std::int32_t row;
};

// Expected rows fit 400 - 370 q, so a larger q lies higher in the plot and a q outside 0 to 1
// lands outside the box.
class PlotYTable : public testing::TestWithParam<RowCase> {};

TEST_P(PlotYTable, MapsInExtendedPrecisionHalvesToEven) { EXPECT_EQ(PlotY(GetParam().q), GetParam().row); }

// Exact halves go to the even row: 0.25 gives 307.5 and so 308, 0.75 gives 122.5 and so 122. The
// double nearest 1/20 is slightly above it, so the row is just under 381.5 and becomes 381; in
// double arithmetic that excess would be lost and the tie would go to 382. The clamp acts on the
// distance from row 30, which is why 30 is added to both limits.
INSTANTIATE_TEST_SUITE_P(
    Examples, PlotYTable,
    testing::Values(RowCase{1.0, 30}, RowCase{0.5, 215}, RowCase{0.0, 400}, RowCase{0.25, 308},
                    RowCase{0.75, 122}, RowCase{static_cast<double>(1.0L / 20.0L), 381},
                    RowCase{static_cast<double>(2.0L / 40.0L), 381}, RowCase{static_cast<double>(9.0L / 20.0L), 233},
                    RowCase{1.5, -155}, RowCase{-0.2, 474},
                    // Far-off rows are clamped so that the drawing stays in range.
                    RowCase{1e300, -kPlotRowLimit + 30}, RowCase{-1e300, kPlotRowLimit + 30}));

struct ColumnCase {
    int generation;
    int generations;
    std::int32_t column;
};

class PlotXTable : public testing::TestWithParam<ColumnCase> {};

TEST_P(PlotXTable, MapsInExtendedPrecisionHalvesToEven) {
    EXPECT_EQ(PlotX(GetParam().generation, GetParam().generations), GetParam().column);
}

// Columns fit 40 + 620 generation / generations, so 1 of 8 gives 117.5 and so 118, and 3 of 8
// gives 272.5 and so 272. The case 33 of 248 pins the order of the arithmetic: multiplying before
// dividing would give exactly 122.5 and so 122, not the expected 123.
INSTANTIATE_TEST_SUITE_P(
    Examples, PlotXTable,
    testing::Values(ColumnCase{0, 100, 40}, ColumnCase{1, 100, 46}, ColumnCase{2, 100, 52}, ColumnCase{3, 100, 59},
                    ColumnCase{50, 100, 350}, ColumnCase{99, 100, 654}, ColumnCase{100, 100, 660},
                    ColumnCase{1, 8, 118}, ColumnCase{2, 8, 195}, ColumnCase{3, 8, 272}, ColumnCase{4, 8, 350},
                    ColumnCase{5, 8, 428}, ColumnCase{6, 8, 505}, ColumnCase{7, 8, 582}, ColumnCase{8, 8, 660},
                    ColumnCase{33, 248, 123}, ColumnCase{1, 1000, 41}, ColumnCase{2, 1000, 41},
                    ColumnCase{3, 1000, 42}, ColumnCase{4, 1000, 42}, ColumnCase{5, 1000, 43},
                    ColumnCase{6, 1000, 44}, ColumnCase{0, 1, 40}, ColumnCase{1, 1, 660},
                    ColumnCase{32767, 32767, 660}));

struct MiddleCase {
    int generations;
    std::int32_t label;
};

class MiddleTickTable : public testing::TestWithParam<MiddleCase> {};

TEST_P(MiddleTickTable, HalfTheLimitHalvesToEven) {
    EXPECT_EQ(MiddleTickLabel(GetParam().generations), GetParam().label);
}

// Odd limits are the ties: 101 halves to 50.5 and so 50, 103 to 51.5 and so 52. A limit of 1 is
// labelled 0.
INSTANTIATE_TEST_SUITE_P(Examples, MiddleTickTable,
                         testing::Values(MiddleCase{100, 50}, MiddleCase{101, 50}, MiddleCase{103, 52},
                                         MiddleCase{1, 0}, MiddleCase{3, 2}, MiddleCase{5, 2}, MiddleCase{7, 4},
                                         MiddleCase{2, 1}, MiddleCase{32767, 16384}, MiddleCase{32765, 16382}));

// The frame's axes and ticks stand where the lines of the ends and the middle land.
TEST(PlotStateTest, FrameConstantsMeetTheMappings) {
    EXPECT_EQ(PlotX(0, 7), kPlotOriginX);
    EXPECT_EQ(PlotX(7, 7), kPlotEndX);
    EXPECT_EQ(PlotX(50, 100), kPlotMiddleX);
    EXPECT_EQ(PlotY(0.0), kPlotOriginY);
    EXPECT_EQ(PlotY(1.0), kPlotTopY);
    EXPECT_EQ(PlotY(0.5), kPlotHalfY);
}

TEST(PlotStateTest, ALimitOfZeroFailsBeforeAnythingChanges) {
    PlotState plot;
    // Neither value is one a successful Begin would leave, which would be column 40 and row 215,
    // so a write made before the failure would show.
    plot.CurrentX = 123;
    plot.LastY[1] = 77;
    RunParameters parameters{3, 20, 0.5, 0};
    PopulationState state;
    state.Q[1] = 0.5;
    try {
        plot.Begin(parameters, state);
        FAIL() << "no error";
    } catch (const SimulationError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_EQ(plot.CurrentX, 123);
    EXPECT_EQ(plot.LastY[1], 77);
    // The failure must leave no floating point error flag raised, or a later check could report it
    // again.
    EXPECT_FALSE(FloatingPointErrorsRaised());
}

// Begin sets the starting column and rows, Advance moves the shared column, and Segment then joins
// a deme's last end to the new point and keeps that point as its next start. From (40, 215),
// generation 1 of 8 at 0.25 leads to (118, 308), where the second piece begins.
TEST(PlotStateTest, LinesContinueFromWhereTheyEnded) {
    PlotState plot;
    RunParameters parameters{2, 20, 0.5, 8};
    PopulationState state;
    state.Q[1] = state.Q[2] = 0.5;
    plot.Begin(parameters, state);
    EXPECT_EQ(plot.CurrentX, 40);
    plot.Advance(1, 8);
    const PlotSegment first = plot.Segment(1, 0.25);
    EXPECT_EQ((std::array{first.X0, first.Y0, first.X1, first.Y1}), (std::array{40, 215, 118, 308}));
    plot.Advance(2, 8);
    const PlotSegment second = plot.Segment(1, 1.0);
    EXPECT_EQ((std::array{second.X0, second.Y0, second.X1, second.Y1}), (std::array{118, 308, 195, 30}));
    // Deme 2 got its row 215 from Begin and was never passed to Segment, so two advances must
    // leave it there.
    EXPECT_EQ(plot.LastY[2], 215) << "another deme's line moved";
}

}  // namespace
}  // namespace kirvo
