// The Class Experiment's picture: a panel per parameter set with the
// set's numbers, its pooled histogram's bars at the pixels of their shares
// on one scale for all panels, the shares fixed and lost against theory;
// what it says before, while and after the replay; every text inside its
// box; and the progress line beside the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FixedMeasure.h"
#include "PictureChecks.h"
#include "PictureColours.h"
#include "PoolDrawing.h"
#include "WidthTableMeasure.h"

namespace kirvo::drawing {
namespace {

using testing::AllWords;

// A link to a run of the four texts and seed.
std::string Link(const char* demes, const char* size, const char* q0, const char* generations, int seed) {
    return std::string("https://example.org/kirvo/#demes=") + demes + "&size=" + size + "&initial-q=" + q0 +
           "&generations=" + generations + "&seed=" + std::to_string(seed) + "\n";
}

// The picture's words with plain spaces for the no-break ones that keep "q0 = 50 %" on one line.
std::string Plain(const std::string& words) {
    std::string plain;
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (words.compare(at, 2, "\u00A0") == 0) {
            plain += ' ';
            ++at;
        } else {
            plain += words[at];
        }
    }
    return plain;
}

// Run k's end: its demes per class of Q (class 0 lost, class 10 fixed for A)
// and its mean heterozygosity.
ClassRun RunOf(std::uint32_t k, const std::array<std::uint8_t, kClassCount>& classes, double heterozygosity) {
    ClassRun run;
    run.Replay = k;
    run.Generation = 100;
    run.Classes = classes;
    run.Lost = classes[0];
    run.FixedA = classes[kClassCount - 1];
    run.FixedDemes = static_cast<std::uint8_t>(run.Lost + run.FixedA);
    run.Heterozygosity = heterozygosity;
    return run;
}

// Two sets: two runs of 10 demes of N = 20 from 0.5 (pooled: 5 lost, 1 at
// 0.1, 14 fixed of 20: 25 %, 5 %, 70 %), one of 5 demes of N = 10 from 0.25
// (1 lost, 4 at 0.3: 20 %, 80 %).
const std::string kTwoSets = Link("10", "20", "0.5", "100", 1) + Link("5", "10", "0.25", "50", 2) +
                             Link("10", "20", "0.5", "100", 3);

ClassPool TwoSets(const std::string& separator, std::uint32_t added) {
    ClassPool pool(kTwoSets, separator);
    const ClassRun runs[] = {RunOf(1, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 0.0),
                             RunOf(2, {1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, 0.336),
                             RunOf(3, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7}, 0.018)};
    for (std::uint32_t k = 0; k < added; ++k) EXPECT_TRUE(pool.Add(runs[k]));
    return pool;
}

// The plotting areas' frames, left to right.
std::vector<Box> PlotFrames(const Drawing& drawing) {
    std::vector<Box> frames;
    for (const DrawOp& op : drawing) {
        const auto* frame = std::get_if<FrameRect>(&op);
        if (frame != nullptr && frame->Pen == kPictureText) frames.push_back(frame->Area);
    }
    return frames;
}

// The bars: fills in the class colour inside a plotting area, left to right.
std::vector<Box> Bars(const Drawing& drawing) {
    std::vector<Box> bars;
    for (const DrawOp& op : drawing) {
        const auto* fill = std::get_if<FillRect>(&op);
        if (fill != nullptr && fill->Colour == kObservedClassColour) bars.push_back(fill->Area);
    }
    return bars;
}

// The column of Q = q in frame: the axis runs from -0.05 at its left column
// to 1.05 at its right one, so that each class's bar is a tenth wide.
int ColumnOf(const Box& frame, double q) {
    return static_cast<int>(std::lround(frame.Left + (q + 0.05) / 1.1 * (frame.Width - 1)));
}

// The row of percent p in frame, the axis 0..top.
int RowOf(const Box& frame, double p, double top) {
    return static_cast<int>(std::lround(frame.Bottom() - 1 - p / top * (frame.Height - 1)));
}

// A class's bar: from a column right of its left end to its right end, from
// its share's row down to the frame's bottom row.
Box BarOf(const Box& frame, int j, double percent, double top) {
    const int left = ColumnOf(frame, j / 10.0 - 0.05) + 1;
    const int right = ColumnOf(frame, j / 10.0 + 0.05);
    const int row = RowOf(frame, percent, top);
    return Box{left, row, right - left, RowOf(frame, 0.0, top) - row};
}

TEST(PoolDrawingTest, BarsStandAtTheirSharesOnOneScaleForAllSets) {
    const ClassPool pool = TwoSets(".", 3);
    const FixedMeasure measure;
    const Drawing drawing = PoolDrawing(pool, measure);
    const std::vector<Box> frames = PlotFrames(drawing);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Top, frames[1].Top);
    EXPECT_EQ(frames[0].Height, frames[1].Height);
    EXPECT_EQ(frames[0].Width, frames[1].Width);
    EXPECT_LT(frames[0].Right(), frames[1].Left);
    // The highest bar, 80 %, is a whole step of 10 %: the axis ends there.
    const double top = 80.0;
    const std::vector<Box> expected = {BarOf(frames[0], 0, 25.0, top), BarOf(frames[0], 1, 5.0, top),
                                       BarOf(frames[0], 10, 70.0, top), BarOf(frames[1], 0, 20.0, top),
                                       BarOf(frames[1], 3, 80.0, top)};
    const std::vector<Box> bars = Bars(drawing);
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i], expected[i]) << i;
    // The highest bar reaches the frame's top row.
    EXPECT_EQ(bars[4].Top, frames[1].Top);
}

// Black fills inside a plotting area, left to right: the chain's marks.
std::vector<Box> Marks(const Drawing& drawing) {
    std::vector<Box> marks;
    bool clipped = false;
    for (const DrawOp& op : drawing) {
        if (const auto* clip = std::get_if<Clip>(&op)) clipped = clip->Area.has_value();
        const auto* fill = std::get_if<FillRect>(&op);
        if (clipped && fill != nullptr && fill->Colour == kExpectedMarkColour) marks.push_back(fill->Area);
    }
    return marks;
}

TEST(PoolDrawingTest, TheChainsSharesMarkEachClassOnTheSameScale) {
    ClassPool pool = TwoSets(".", 3);
    pool.ExpectTheory();
    const FixedMeasure measure;
    const Drawing drawing = PoolDrawing(pool, measure);
    const std::vector<Box> frames = PlotFrames(drawing);
    ASSERT_EQ(frames.size(), 2u);
    double highest = 80.0;
    for (const PoolGroup& g : pool.Groups()) {
        ASSERT_TRUE(g.Expected.has_value());
        for (const double p : g.Expected->Classes) highest = std::max(highest, 100.0 * p);
    }
    const double top = std::ceil(highest / 10.0) * 10.0;
    // A two-row mark across each class's bar, its lower row at the share's;
    // none for a share within half a row of 0.
    std::vector<Box> expected;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (int j = 0; j < kClassCount; ++j) {
            const double percent = 100.0 * pool.Groups()[i].Expected->Classes[static_cast<std::size_t>(j)];
            const Box bar = BarOf(frames[i], j, percent, top);
            if (bar.Height > 0) expected.push_back(Box{bar.Left, bar.Top - 1, bar.Width, 2});
        }
    }
    EXPECT_GT(expected.size(), 10u);
    EXPECT_EQ(Marks(drawing), expected);
    const std::string words = Plain(AllWords(drawing));
    for (const std::string said : {"these runs expected by the exact chain at the generation limit",
                                   "Fixed for A: 70 % (48.1 to 85.5 %), expected "}) {
        EXPECT_NE(words.find(said), std::string::npos) << said << "\n" << words;
    }
    testing::ExpectTextsApart(drawing);
}

TEST(PoolDrawingTest, ThePanelsSayEachSetsNumbersAgainstTheory) {
    const ClassPool pool = TwoSets(",", 3);
    for (const WindowFace face : {WindowFace::Bitmap, WindowFace::Scalable}) {
        const WidthTableMeasure measure(face);
        const Drawing drawing = PoolDrawing(pool, measure);
        const std::string words = Plain(AllWords(drawing));
        // 14 of 20 fixed: Wilson's interval 48.1 % to 85.5 %; 5 of 20 lost: 11.2 % to 46.9 %.
        for (const std::string said :
             {"3 runs replayed, pooled into 2 parameter sets.", "10 demes of N = 20, q0 = 0,5, 100 generations",
              "2 runs, 20 demes", "Fixed for A: 70 % (48,1 to 85,5 %), q0 = 50 %",
              "Lost: 25 % (11,2 to 46,9 %), 1 - q0 = 50 %", "Heterozygosity: 0,009, theory 0,04",
              "5 demes of N = 10, q0 = 0,25, 50 generations", "1 run, 5 demes", "q0 = 25 %",
              "Heterozygosity: 0,336, theory 0,029", "Demes per class of Q, % of all", "Q at the end of the runs"}) {
            EXPECT_NE(words.find(said), std::string::npos) << said << "\n"
                                                           << words;
        }
        testing::ExpectInside(drawing, kPoolPictureWidth, kPoolPictureHeight);
        testing::ExpectTextsFit(drawing, measure);
        testing::ExpectTextsApart(drawing);
        testing::ExpectContrast(drawing, kPictureBackground);
    }
}

TEST(PoolDrawingTest, NarrowPanelsBreakNoEquationAndNoPercentage) {
    // Three panels of long numbers, the chain's beside them: their sentences wrap.
    ClassPool pool(Link("10", "20", "0.123456789", "100", 1) + Link("10", "20", "0.25", "100", 2) +
                       Link("10", "20", "0.987654321", "100", 3),
                   ",");
    pool.ExpectTheory();
    for (std::uint32_t k = 1; k <= 3; ++k) ASSERT_TRUE(pool.Add(RunOf(k, {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 6}, 0.1)));
    const WidthTableMeasure measure(WindowFace::Bitmap);
    const Drawing drawing = PoolDrawing(pool, measure);
    std::size_t lines = 0;
    for (const Text& text : testing::TextsOf(drawing)) {
        const std::string& w = Plain(text.Words);
        for (const char* end : {" q0", " =", " -", " 1", " N"}) {
            EXPECT_FALSE(w.ends_with(end)) << "'" << w << "'";
        }
        for (const char* start : {"%", "=", "- q0", "q0 ="}) EXPECT_FALSE(w.starts_with(start)) << "'" << w << "'";
        ++lines;
    }
    EXPECT_GT(lines, 20u);
}

struct StateCase {
    const char* Name;
    std::string Links;
    std::uint32_t Added;  // of TwoSets's runs, when Links is kTwoSets
    bool Running;
    std::size_t Panels;
    std::vector<std::string> Said;
    std::vector<std::string> Unsaid;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.Name; }

// n sets of one run each.
std::string Sets(int n) {
    std::string links;
    for (int i = 1; i <= n; ++i) links += Link(std::to_string(i).c_str(), "10", "0.5", "20", i);
    return links;
}

class PoolPictures : public ::testing::TestWithParam<StateCase> {};

TEST_P(PoolPictures, SayWhereTheReplayStandsAndStayInTheirBoxes) {
    const StateCase& c = GetParam();
    ClassPool pool(c.Links, ".");
    if (c.Links == kTwoSets) pool = TwoSets(".", c.Added);
    for (const WindowFace face : {WindowFace::Bitmap, WindowFace::Scalable}) {
        const WidthTableMeasure measure(face);
        const Drawing drawing = PoolDrawing(pool, measure, c.Running);
        const std::string words = Plain(AllWords(drawing));
        const std::string description = PoolDescription(pool, c.Running);
        for (const std::string& said : c.Said) {
            EXPECT_NE(words.find(said), std::string::npos) << said << "\n"
                                                           << words;
            EXPECT_NE(description.find(said), std::string::npos) << said << "\n"
                                                                        << description;
        }
        for (const std::string& unsaid : c.Unsaid) {
            EXPECT_EQ(words.find(unsaid), std::string::npos) << unsaid;
            EXPECT_EQ(description.find(unsaid), std::string::npos) << unsaid;
        }
        EXPECT_EQ(PlotFrames(drawing).size(), c.Panels);
        testing::ExpectInside(drawing, kPoolPictureWidth, kPoolPictureHeight);
        testing::ExpectTextsFit(drawing, measure);
        testing::ExpectTextsApart(drawing);
        testing::ExpectContrast(drawing, kPictureBackground);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoolPictures,
    ::testing::Values(
        StateCase{"Empty", "", 0, false, 0, {"Paste the class's run links and press Replay."}, {"Running"}},
        StateCase{"NoRunLink", "not a link\nhttps://example.org/kirvo/#demes=10\n", 0, false, 0,
                  {"No line is a run link: the table says why."}, {"Paste"}},
        StateCase{"NotStarted", kTwoSets, 0, false, 2,
                  {"3 runs to replay: press Replay.", "0 runs, 0 demes",
                   "Fixed for A: no run yet, q0 = 50"},
                  {"Running", "Stopped"}},
        StateCase{"Running", kTwoSets, 1, true, 2,
                  {"Running: 1 of 3 runs replayed so far.", "1 run, 10 demes", "0 runs, 0 demes"},
                  {"Stopped", "more parameter set"}},
        StateCase{"Stopped", kTwoSets, 2, false, 2, {"Stopped after 2 of 3 runs.", "1 run, 5 demes"}, {"Running"}},
        StateCase{"OneSet", Link("100", "10", "0.1", "20", 9), 0, false, 1,
                  {"1 run to replay: press Replay.",
                   "100 demes of N = 10, q0 = 0.1, 20 generations",
                   "q0 = 10 %", "1 - q0 = 90 %"},
                  {}},
        StateCase{"OutsideZeroToOne", Link("4", "10", "1.5", "20", 9), 0, false, 1,
                  {"Fixed for A: no run yet, expected 100 %", "Lost: no run yet, expected 0 %"},
                  {"q0 = 150"}},
        StateCase{"ThreeSets", Sets(3), 0, false, 3, {"3 demes of N"}, {"more parameter set"}},
        StateCase{"FourSets", Sets(4), 0, false, 3,
                  {"1 more parameter set is not drawn: their runs are in the table, their pooled numbers in the CSV."},
                  {"4 demes of N"}},
        StateCase{"FiveSets", Sets(5), 0, false, 3, {"2 more parameter sets are not drawn"}, {"5 demes of"}}),
    [](const ::testing::TestParamInfo<StateCase>& p) { return std::string(p.param.Name); });

TEST(PoolDrawingTest, TheDescriptionReadsEveryBarsShare) {
    const ClassPool pool = TwoSets(".", 3);
    const std::string text = PoolDescription(pool);
    for (const std::string said :
         {"Parameter set 1: 10 demes of N = 20, q0 = 0.5, 100 generations: 2 runs, 20 demes.",
          "Demes per class of Q at the end, % of all: 0: 25; 0.1: 5; 0.2: 0;", "0.9: 0; 1: 70.",
          "Fixed for A: 70 % (48.1 to 85.5 %), q0 = 50 %.", "Parameter set 2: 5 demes of N = 10",
          "0: 20; 0.1: 0; 0.2: 0; 0.3: 80;"}) {
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n"
                                                      << text;
    }
    EXPECT_EQ(text.find("\u00A0"), std::string::npos) << "a screen reader reads plain spaces";
}

struct ProgressCase {
    std::uint32_t Done;
    std::uint32_t Count;
    double Elapsed;  // seconds
    const char* Text;
};

class PoolProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(PoolProgress, CountsRunsAndWordsTheTimeLeftAsRepeatRunDoes) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(PoolProgressText(c.Done, c.Count, c.Elapsed), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolProgress,
                         ::testing::Values(ProgressCase{0, 30, 5.0, "0 of 30 runs replayed"},
                                           ProgressCase{12, 30, 2.7, "12 of 30 runs replayed, about 4 s left"},
                                           ProgressCase{1, 100, 10.0, "1 of 100 runs replayed, about 17 min left"},
                                           ProgressCase{30, 30, 9.0, "30 of 30 runs replayed"},
                                           ProgressCase{0, 1, 0.0, "0 of 1 run replayed"}));

}  // namespace
}  // namespace kirvo::drawing
