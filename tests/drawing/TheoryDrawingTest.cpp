// The Compare with Theory picture: what it says for each kind of
// comparison, where the curves' points land, and that it stays inside its
// 640 x 560 pixels with every text fitting its box in both window faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PictureChecks.h"
#include "PictureColours.h"
#include "TheoryDrawing.h"
#include "WidthTableMeasure.h"

namespace kirvo::drawing {
namespace {

using testing::AllWords;

// A run of 10 demes recorded up to generation `recorded`: Fst g/200 and
// heterozygosity 0.5 - g/400 at generation g, expected 0.2 and 0.4 throughout.
TheoryFigures Figures(TheoryComparison kind, double q0, int size, int recorded) {
    // The counts agree with one another for 10 demes: class 0 holds the 3 lost, class 10 the 6
    // fixed for A, and class 6 the one still drifting. Change them together, or the picture shows
    // a run that cannot occur. The limit is 100 generations, so recorded belongs in 0..100.
    TheoryFigures f;
    f.Parameters = RunParameters{10, static_cast<std::uint16_t>(size), q0, 100};
    f.Comparison = kind;
    // Points start at generation 1, so recorded = 0 leaves them empty, the state before any run.
    // The expected 0.2 and 0.4 are filled in for Nothing too, so a picture without expected curves
    // has to follow from Comparison, not from absent data.
    for (int g = 1; g <= recorded; ++g) {
        f.Points.push_back(TheoryPoint{static_cast<std::int16_t>(g), g / 200.0, 0.5 - g / 400.0, 0.2, 0.4});
    }
    f.Classes.Count = {3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 6};
    f.FixedA = 6;
    f.Lost = 3;
    // For the other kinds the expected classes and counts keep their defaults. The classes here
    // add up to 9.99, close to the 10 demes.
    if (kind == TheoryComparison::Chain) {
        f.ExpectedClasses = {4.4, 0.08, 0.12, 0.15, 0.09, 0.15, 0.12, 0.12, 0.09, 0.12, 4.55};
        f.ExpectedFixedA = 4.427;
        f.ExpectedLost = 4.426;
    }
    return f;
}

// Kind is handed to the drawing as it stands, not worked out from InitialQ or DemeSize, so a row
// has to combine values that belong together, such as Nothing with an InitialQ of 0, of 1 or
// outside that range.
struct KindCase {
    const char* Name;
    TheoryComparison Kind;
    double InitialQ;
    // N, half the number of gene copies: 20 appears in the picture as 2N = 40.
    int DemeSize;
    int Recorded;                     // generations recorded, 0..100
    std::vector<std::string> Said;    // sentences and texts the picture holds
    std::vector<std::string> Unsaid;  // ones it must not hold
};

// gtest finds this overload by argument lookup and prints the row's name when a case fails,
// instead of the bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.Name; }

// The leading :: matters: inside this namespace plain testing means the project's own helpers,
// such as AllWords and ExpectInside, and hides gtest's namespace of the same name.
class TheoryPictureKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(TheoryPictureKinds, SayWhatCanBeComparedAndStayInTheirBoxes) {
    const KindCase& c = GetParam();
    const TheoryFigures figures = Figures(c.Kind, c.InitialQ, c.DemeSize, c.Recorded);
    // Text widths differ between the faces, so a line that fits its box in one may overrun it in
    // the other.
    for (const WindowFace face : {WindowFace::Bitmap, WindowFace::Scalable}) {
        const WidthTableMeasure measure(face);
        const Drawing drawing = TheoryDrawing(figures, ".", measure);
        const std::string words = AllWords(drawing);
        for (const std::string& said : c.Said) EXPECT_NE(words.find(said), std::string::npos) << said;
        for (const std::string& unsaid : c.Unsaid) EXPECT_EQ(words.find(unsaid), std::string::npos) << unsaid;
        // The sentences under everything are drawn whole.
        EXPECT_NE(words.find(TheoryExplanation(figures)), std::string::npos);
        testing::ExpectInside(drawing, kTheoryPictureWidth, kTheoryPictureHeight);
        testing::ExpectTextsFit(drawing, measure);
        testing::ExpectTextsApart(drawing);
        testing::ExpectContrast(drawing, kPictureBackground);
    }
}

// DemeSize 1001 gives 2N = 2002, the first even number above the chain's 2000. The row One uses it
// with Nothing to show that the sentence about drift replaces the one about size. NoGenerationYet
// keeps the chain's bars although there are no points. The names become parts of test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TheoryPictureKinds,
    ::testing::Values(
        KindCase{"Chain", TheoryComparison::Chain, 0.5, 20, 100,
                 {"Fst, this run", "Heterozygosity, this run", "Fst, expected", "Heterozygosity, expected",
                  "Expected by the exact chain", "Demes per class of Q, this run", "4.427", "4.426",
                  "1/2N (here 1/40)", "fixed for A with probability q0", "10 demes of 2N = 40",
                  "Generation 100 of 100"},
                 {"No deme can drift", "The exact chain is computed", "No generation run yet."}},
        KindCase{"Formulas", TheoryComparison::Formulas, 0.5, 1001, 100,
                 {"Fst, expected", "Heterozygosity, expected",
                  "The exact chain is computed for 2N up to 2000; this run has 2N = 2002.", "1/2N (here 1/2002)"},
                 {"Expected by the exact chain", "No deme can drift"}},
        KindCase{"Zero", TheoryComparison::Nothing, 0.0, 20, 100,
                 {"Fst, this run", "Heterozygosity, this run",
                  "No deme can drift: every deme starts at Q = 0 and stays there, so there is nothing to "
                  "compare with theory.",
                  "Start from an Initial Q between 0 and 1"},
                 {"Fst, expected", "Heterozygosity, expected", "Expected by the exact chain", "1/2N"}},
        KindCase{"One", TheoryComparison::Nothing, 1.0, 1001, 100,
                 {"No deme can drift: every deme starts at Q = 1 and stays there"},
                 {"Fst, expected", "The exact chain is computed"}},
        KindCase{"Above", TheoryComparison::Nothing, 1.5, 20, 100,
                 {"No deme can drift: Initial Q 1.5 lies outside 0 to 1, so the first generation fixes every "
                  "deme for A."},
                 {"Fst, expected"}},
        KindCase{"Below", TheoryComparison::Nothing, -0.5, 20, 100,
                 {"No deme can drift: Initial Q -0.5 lies outside 0 to 1, so the first generation loses A in "
                  "every deme."},
                 {"Fst, expected"}},
        KindCase{"NoGenerationYet", TheoryComparison::Chain, 0.5, 20, 0,
                 {"No generation run yet.", "Generation 0 of 100", "Expected by the exact chain"},
                 {}}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.Name); });

// The plotting area's frame spans columns 44..427 (generations 0..100) and
// rows 26..211 (values 1..0).
TEST(TheoryDrawingTest, CurvesPassThroughThePixelsOfTheirValues) {
    // A generation g lands on column 44 + 383 g / 100 and a value v on row 211 - 185 v, each
    // rounded to a whole pixel; rows count downwards, so larger values have smaller rows.
    const WidthTableMeasure measure(WindowFace::Scalable);
    const Drawing drawing = TheoryDrawing(Figures(TheoryComparison::Chain, 0.5, 20, 100), ".", measure);
    const auto has = [](const Polyline& line, Point p) {
        return std::find(line.Points.begin(), line.Points.end(), p) != line.Points.end();
    };
    // Each series once on the plot and once as its legend's sample.
    const std::vector<Polyline> fst = testing::PolylinesOf(drawing, kFstColour, 1);
    // The checks below take index 0 for the plotted curve and so rely on the plot being drawn
    // before the legend.
    ASSERT_EQ(fst.size(), 2u);
    // Generations lie 3.83 pixels apart here, so each has a column of its own and no point is
    // merged away.
    EXPECT_EQ(fst[0].Points.size(), 100u);
    // Column 44 + 191.5 = 235.5 becomes 236, and row 211 - 46.25 = 164.75 becomes 165.
    EXPECT_TRUE(has(fst[0], Point{236, 165})) << "generation 50, Fst 0.25";
    // Row 211 - 92.5 = 118.5 becomes 119: a half goes to the larger pixel number, as it does for
    // the column of generation 50.
    EXPECT_EQ(fst[0].Points.back(), (Point{427, 119})) << "generation 100, Fst 0.5";
    EXPECT_EQ(fst[0].Points.front(), (Point{48, 210})) << "generation 1, Fst 0.005";
    const std::vector<Polyline> heterozygosity = testing::PolylinesOf(drawing, kHeterozygosityColour, 1);
    ASSERT_EQ(heterozygosity.size(), 2u);
    EXPECT_EQ(heterozygosity[0].Points.back(), (Point{427, 165})) << "generation 100, 0.25";
    // The expected lines are thick, the run's thin.
    const std::vector<Polyline> expectedFst = testing::PolylinesOf(drawing, kFstColour, 3);
    ASSERT_EQ(expectedFst.size(), 2u);
    // Row 211 - 185 x 0.2 = 174 exactly, the same at both ends because the expected value is
    // constant.
    EXPECT_EQ(expectedFst[0].Points.front(), (Point{48, 174})) << "generation 1, 0.2";
    EXPECT_EQ(expectedFst[0].Points.back(), (Point{427, 174}));
    const std::vector<Polyline> expectedHeterozygosity = testing::PolylinesOf(drawing, kHeterozygosityColour, 3);
    ASSERT_EQ(expectedHeterozygosity.size(), 2u);
    EXPECT_EQ(expectedHeterozygosity[0].Points.back(), (Point{427, 137})) << "generation 100, 0.4";
}

// 2N = 2000 is still within the size limit, so the sentence has to name the 3000 generations as
// the reason. The test sets Formulas itself: it checks the wording, not the choice between chain
// and formulas.
TEST(TheoryDrawingTest, AChainTooCostlyToCarryIsSaidSo) {
    const WidthTableMeasure measure(WindowFace::Scalable);
    TheoryFigures figures = Figures(TheoryComparison::Formulas, 0.5, 1000, 10);
    figures.Parameters.Generations = 3000;
    EXPECT_NE(testing::AllWords(TheoryDrawing(figures, ".", measure))
                  .find("The exact chain is not computed for 2N = 2000 over 3000 generations: it would take too long."),
              std::string::npos);
}

// 32767 is the largest generation the 16-bit field holds, about 85 generations to a pixel column.
// Recorded is 0 so that the loop supplies all the points: the run's Fst stays at 0.3 while the
// expected Fst climbs to 1.
TEST(TheoryDrawingTest, ALongRunKeepsOnePointPerPixel) {
    TheoryFigures figures = Figures(TheoryComparison::Formulas, 0.5, 1001, 0);
    figures.Parameters.Generations = 32767;
    for (int g = 1; g <= 32767; ++g) {
        figures.Points.push_back(TheoryPoint{static_cast<std::int16_t>(g), 0.3, 0.2, g / 32767.0, 0.1});
    }
    const Drawing drawing = TheoryDrawing(figures, ".", WidthTableMeasure(WindowFace::Scalable));
    const std::vector<Polyline> flat = testing::PolylinesOf(drawing, kFstColour, 1);
    ASSERT_FALSE(flat.empty());
    // A constant value: one point per column the generations reach.
    EXPECT_EQ(flat[0].Points.size(), 384u);
    const std::vector<Polyline> rising = testing::PolylinesOf(drawing, kFstColour, 3);
    ASSERT_FALSE(rising.empty());
    // The last generation must survive the thinning: value 1 at the limit is the frame's top right
    // corner.
    EXPECT_EQ(rising[0].Points.back(), (Point{427, 26}));
    // A rising curve may change row within a column, so its number of points is not fixed; what
    // must not occur is the same pixel twice in a row.
    for (std::size_t i = 1; i < rising[0].Points.size(); ++i) {
        EXPECT_FALSE(rising[0].Points[i] == rising[0].Points[i - 1]);
    }
}

TEST(TheoryDrawingTest, SeriesAndBarColoursStandOutOnWhite) {
    // Lines and bars need 3:1 against the ground to be seen, text 4.5:1.
    for (const Rgb colour : {kFstColour, kHeterozygosityColour, kObservedClassColour, kExpectedClassColour,
                             kExpectedMarkColour}) {
        EXPECT_GE(ContrastRatio(colour, kPictureBackground), 3.0);
    }
    EXPECT_GE(ContrastRatio(kPictureText, kPictureBackground), kLeastTextContrast);
}

TEST(TheoryDrawingTest, ARunOverBeforeItsLimitEndsTheCurvesAxisThere) {
    // Every deme fixed or lost by generation 50 of 100.
    TheoryFigures figures = Figures(TheoryComparison::Chain, 0.5, 20, 50);
    // 6 + 4 accounts for all 10 demes, so the axis covers 50 generations instead of 100 and the
    // last point moves to column 427.
    figures.FixedA = 6;
    figures.Lost = 4;
    const WidthTableMeasure measure(WindowFace::Scalable);
    const std::vector<Polyline> fst = testing::PolylinesOf(TheoryDrawing(figures, ".", measure), kFstColour, 1);
    ASSERT_FALSE(fst.empty());
    EXPECT_EQ(fst[0].Points.back(), (Point{427, 165})) << "generation 50 at the right end, Fst 0.25";
    // One deme still drifting: the axis runs to the limit.
    figures.Lost = 3;
    // Only Lost differs from the picture above, so the count of settled demes, 9 of 10, is what
    // moves generation 50 back to column 236.
    const std::vector<Polyline> going = testing::PolylinesOf(TheoryDrawing(figures, ".", measure), kFstColour, 1);
    ASSERT_FALSE(going.empty());
    EXPECT_EQ(going[0].Points.back(), (Point{236, 165}));
}

// Like KindCase without the recorded generations: the descriptions are always read at generation
// 100.
struct DescriptionCase {
    const char* Name;
    TheoryComparison Kind;
    double InitialQ;
    int DemeSize;
    std::vector<std::string> Said;
    std::vector<std::string> Unsaid;
};

void PrintTo(const DescriptionCase& c, std::ostream* out) { *out << c.Name; }

class TheoryDescriptions : public ::testing::TestWithParam<DescriptionCase> {};

// At generation 100 the figures give Fst 100/200 = 0.5 and heterozygosity 0.5 - 100/400 = 0.25,
// written 0,5 and 0,25 with the comma passed in.
TEST_P(TheoryDescriptions, ReadTheLatestValuesWithTheUsersSeparator) {
    const DescriptionCase& c = GetParam();
    const TheoryFigures figures = Figures(c.Kind, c.InitialQ, c.DemeSize, 100);
    const std::string text = TheoryDescription(figures, ",");
    for (const std::string& said : c.Said) EXPECT_NE(text.find(said), std::string::npos) << said << "\n"
                                                                                         << text;
    for (const std::string& unsaid : c.Unsaid) EXPECT_EQ(text.find(unsaid), std::string::npos) << unsaid;
    EXPECT_NE(text.find(TheoryExplanation(figures)), std::string::npos);
}

// The long-run numbers are the demes times q0 or 1 - q0: 10 x 0.5 = 5, and 10 x 0.25 = 2.5 in the
// Formulas row. For Nothing the bare word "expected" is barred, so neither the numbers nor the
// explanation may use it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TheoryDescriptions,
    ::testing::Values(
        DescriptionCase{"Chain", TheoryComparison::Chain, 0.5, 20,
                        {"Compare with Theory: 10 demes of 2N = 40 gene copies from Initial Q 0,5, generation "
                         "100 of 100.",
                         "Fst: 0,5 in this run, 0,2 expected.",
                         "Mean heterozygosity: 0,25 in this run, 0,4 expected.",
                         "this run and expected by the exact chain: 0: 3 and 4,4; 0,1: 0 and 0,08;",
                         "1: 6 and 4,55.",
                         "Fixed for A: 6 in this run, 4,427 expected by now, 5 in the long run.",
                         "Lost: 3 in this run, 4,426 expected by now, 5 in the long run."},
                        {"The exact chain is computed"}},
        DescriptionCase{"Formulas", TheoryComparison::Formulas, 0.25, 1001,
                        {"Fst: 0,5 in this run, 0,2 expected.",
                         "The exact chain is computed for 2N up to 2000; this run has 2N = 2002.",
                         "Fixed for A: 6 in this run, 2,5 in the long run."},
                        {"expected by now", "expected by the exact chain"}},
        DescriptionCase{"Nothing", TheoryComparison::Nothing, 1.0, 20,
                        {"Fst: 0,5 in this run.", "Mean heterozygosity: 0,25 in this run.", "No deme can drift",
                         "Fixed for A: 6 in this run."},
                        {"expected", "in the long run"}}),
    [](const ::testing::TestParamInfo<DescriptionCase>& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace kirvo::drawing
