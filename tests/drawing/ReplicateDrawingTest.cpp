// The Repeat Run picture: the report's summary as a table of the same
// words and numbers, the note where the chain's expectation is missing,
// the histograms' bars and expected line at the pixels of their counts, and
// the progress line beside the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FixedMeasure.h"
#include "PictureChecks.h"
#include "PictureColours.h"
#include "ReplicateDrawing.h"
#include "ReplicateReport.h"
#include "WidthTableMeasure.h"

namespace kirvo::drawing {
namespace {

using testing::AllWords;
using testing::TextsOf;

// A replicate experiment's tally and histogram after `done` replicates.
struct Experiment {
    ReplicateTally Tally;
    AbsorptionHistogram Histogram;
};

// Runs the experiment to its end and feeds each result to both the tally and the histogram, so the
// two describe the same replicates. Both are built from the checked parameters, not from the
// texts. A picture of an experiment cut short is made by passing a larger requested count to the
// drawing later.
Experiment Done(const ParameterTexts& texts, std::uint32_t done) {
    const ReplicateExperiment experiment(texts, ".", 3, done, 2);
    const RunParameters parameters = experiment.CheckedParameters();
    Experiment e{ReplicateTally(parameters), AbsorptionHistogram(parameters)};
    experiment.Run([&](const ReplicateResult& r) {
        e.Tally.Add(r);
        e.Histogram.Add(r);
    });
    return e;
}

// The report's lines above the words that explain it, their runs of spaces made one.
std::vector<std::string> SummaryLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find('\n', start);
        std::string line = report.substr(start, end - start);
        start = end + 1;
        // The explanation starts with this line; the lines after it are not part of the picture's
        // table.
        if (line.rfind("fixed for A, lost: shares", 0) == 0) break;
        // The report pads its columns with spaces, while Rows joins words with one, so runs of
        // spaces are shrunk to make the two comparable. What is left of an indent is a single
        // space, dropped below.
        line.erase(std::unique(line.begin(), line.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                   line.end());
        lines.push_back(line.front() == ' ' ? line.substr(1) : line);
    }
    return lines;
}

// The drawing's texts by row, each row's words left to right joined by a space.
std::map<int, std::string> Rows(const Drawing& drawing) {
    std::vector<Text> texts = TextsOf(drawing);
    // Sorting by the left edge first lets the loop append each row's words in reading order. A row
    // is known by its exact Top, so a label and its value must share that to be joined.
    std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) { return a.Area.Left < b.Area.Left; });
    std::map<int, std::string> rows;
    for (const Text& text : texts) rows[text.Area.Top] += (rows[text.Area.Top].empty() ? "" : " ") + text.Words;
    return rows;
}

// One picture to draw and the words it must and must not show. Done below Requested, with no
// experiment running, stands for one that was stopped.
struct PictureCase {
    const char* Name;
    ParameterTexts Texts;
    std::uint32_t Done;
    std::uint32_t Requested;
    std::vector<std::string> Said;
    std::vector<std::string> Unsaid;
};

// GoogleTest finds this by overload and uses it to print the parameter in messages, in place of
// its raw bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.Name; }

class ReplicatePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ReplicatePictures, ShowTheReportsSummaryAndStayInTheirBoxes) {
    const PictureCase& c = GetParam();
    Experiment e = Done(c.Texts, c.Done);
    // The two faces measure words differently, so the layout has to hold its texts in both.
    for (const WindowFace face : {WindowFace::Bitmap, WindowFace::Scalable}) {
        const WidthTableMeasure measure(face);
        const Drawing drawing = ReplicateDrawing(e.Tally, e.Histogram, c.Requested, measure);
        const std::string words = AllWords(drawing);
        for (const std::string& said : c.Said) EXPECT_NE(words.find(said), std::string::npos) << said;
        for (const std::string& unsaid : c.Unsaid) EXPECT_EQ(words.find(unsaid), std::string::npos) << unsaid;
        // Before the first replicate the picture shows a sentence in place of the table, so there
        // are no summary rows to look for.
        if (c.Done > 0) {
            // Every line of the summary stands on a row of its own, label and value as kirvo writes them.
            std::vector<std::string> rows;
            for (const auto& [top, row] : Rows(drawing)) rows.push_back(row);
            for (const std::string& line : SummaryLines(ReplicateReportText(e.Tally))) {
                // The whole line must equal a whole row, so a value placed beside the wrong label
                // fails even though both texts are in the picture.
                EXPECT_NE(std::find(rows.begin(), rows.end(), line), rows.end()) << line;
            }
        }
        testing::ExpectInside(drawing, kReplicatePictureWidth, kReplicatePictureHeight);
        testing::ExpectTextsFit(drawing, measure);
        testing::ExpectTextsApart(drawing);
        testing::ExpectContrast(drawing, kPictureBackground);
    }
}

// The cases go through the reasons for a missing expected line: 2N = 2 x 1001 = 2002 is above the
// limit of 2000; 2N = 2000 is within it but too slow over 1300 generations; and with an initial Q
// of 0 no deme drifts. The lambda's names become part of the test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplicatePictures,
    ::testing::Values(
        PictureCase{"Chain", {"10", "20", "0.5", "100"}, 200, 200,
                    {"Repeat Run: 200 of 200 replicates, 10 demes of 2N = 40, up to 100 generations",
                     "Generation of fixation for A", "Generation of loss", "expected by the exact chain",
                     "Generation, in bins of 2"},
                    {"Stopped after", "not computed", "No deme can drift", "the last bin"}},
        PictureCase{"Stopped", {"10", "20", "0.3", "32767"}, 120, 500,
                    {"Repeat Run: 120 of 500 replicates", "Stopped after 120 of 500 replicates.",
                     "Generation, in bins of 7; the last bin also holds the later ones, up to 32767"},
                    {}},
        PictureCase{"AboveTheChain", {"4", "1001", "0.5", "5"}, 3, 3,
                    {"The exact chain is computed for 2N up to 2000; these runs have 2N = 2002."},
                    {"expected by the exact chain"}},
        PictureCase{"TooLong", {"1", "1000", "0.5", "1300"}, 1, 1,
                    {"1 deme of 2N = 2000", "The exact chain's expected counts are not computed for 2N = 2000 over "
                                            "1300 generations: they would take too long."},
                    {"expected by the exact chain"}},
        PictureCase{"AtZero", {"10", "20", "0", "50"}, 5, 5,
                    {"No deme can drift: every deme starts at Q = 0 and stays there."},
                    {"expected by the exact chain"}},
        PictureCase{"Above", {"10", "20", "1.5", "50"}, 5, 5,
                    {"No deme can drift: Initial Q lies above 1, so the first generation fixes every deme for A."},
                    {}},
        PictureCase{"NoneYet", {"10", "20", "0.5", "100"}, 0, 100,
                    {"Repeat Run: 0 of 100 replicates", "No replicate done yet."},
                    {"Stopped after", "replicates:"}}),
    [](const ::testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.Name); });

// While the experiment goes on, fewer replicates than requested are no stop.
TEST(ReplicateDrawingTest, ARunningExperimentIsNotCalledStopped) {
    // The same tally of 30 is drawn twice against 100 requested, so the running flag alone decides
    // the wording. The cases above leave the flag out and expect "Stopped after", so it counts as
    // false by default.
    Experiment e = Done({"10", "20", "0.5", "100"}, 30);
    const WidthTableMeasure measure(WindowFace::Scalable);
    for (const bool running : {true, false}) {
        const std::string words = AllWords(ReplicateDrawing(e.Tally, e.Histogram, 100, measure, running));
        // The description is a separate text of the same state and must tell the same story as the
        // picture.
        const std::string description = ReplicateDescription(e.Tally, e.Histogram, 100, running);
        const std::string said = running ? "Running: 30 of 100 replicates so far." : "Stopped after 30 of 100 replicates.";
        const std::string unsaid = running ? "Stopped" : "Running";
        EXPECT_NE(words.find(said), std::string::npos) << running;
        EXPECT_NE(description.find(said), std::string::npos) << running;
        EXPECT_EQ(words.find(unsaid), std::string::npos) << running;
        EXPECT_EQ(description.find(unsaid), std::string::npos) << running;
    }
}

// Fills in a colour between the picture's clips: a histogram's bars.
std::vector<Box> Bars(const Drawing& drawing, Rgb colour) {
    std::vector<Box> bars;
    bool clipped = false;
    for (const DrawOp& op : drawing) {
        // A clip with an area opens a plotting area and one without closes it. The state carries
        // over from one operation to the next, so fills are told apart by their place in the
        // drawing's order, and one of the same colour outside a clip is not taken for a bar.
        if (const auto* clip = std::get_if<Clip>(&op)) clipped = clip->Area.has_value();
        const auto* fill = std::get_if<FillRect>(&op);
        if (clipped && fill != nullptr && fill->Colour == colour) bars.push_back(fill->Area);
    }
    return bars;
}

// The frames of the two plotting areas, fixation's first.
std::vector<Box> PlotFrames(const Drawing& drawing) {
    std::vector<Box> frames;
    for (const DrawOp& op : drawing) {
        const auto* frame = std::get_if<FrameRect>(&op);
        // Frames are told by their pen colour, so another frame drawn in the text colour would be
        // counted as a plot and upset the count of two in the test below.
        if (frame != nullptr && frame->Pen == kPictureText) frames.push_back(frame->Area);
    }
    return frames;
}

TEST(ReplicateDrawingTest, BarsAndTheExpectedLineStandAtTheirCounts) {
    // 2N = 20 over 100 generations: 50 bins of 2 on the axis 0..100.
    RunParameters parameters{1, 10, 0.5, 100};
    ReplicateTally tally(parameters);
    AbsorptionHistogram histogram(parameters);
    // One result with its single deme fixed at generation 2, added four times, gives a lone bar of
    // count 4 in the fixation plot and nothing in the loss plot.
    ReplicateResult r;
    r.FixedA = 1;
    r.FixedAt[0] = 2;  // bin 0
    for (int i = 0; i < 4; ++i) {
        tally.Add(r);
        histogram.Add(r);
    }
    const FixedMeasure measure;
    const Drawing drawing = ReplicateDrawing(tally, histogram, 4, measure);
    const std::vector<Box> frames = PlotFrames(drawing);
    // The frames are indexed next, so a wrong number must end the test here.
    ASSERT_EQ(frames.size(), 2u);
    const Box& plot = frames[0];
    // The count axis runs 0..4, its widest label "4" one character wide.
    EXPECT_EQ(plot.Left, 8 + FixedMeasure::kCharWidth + 10);
    // With a left edge of 24 the plot is 632 - 24 = 608 pixels wide, which the bar and line
    // positions below rest on.
    EXPECT_EQ(plot.Right(), 632);
    const std::vector<Box> bars = Bars(drawing, kFstColour);
    // The other 49 bins are empty and must not leave bars of zero height behind.
    ASSERT_EQ(bars.size(), 1u);
    // Generations 0..2 of 0..100 over columns 24..631: columns 25..36, a free column left of it.
    EXPECT_EQ(bars[0], (Box{25, plot.Top, 11, plot.Height - 1}));
    // No deme was lost, so the loss plot, drawn in this colour, has no bar.
    EXPECT_TRUE(Bars(drawing, kHeterozygosityColour).empty());
    // The chain's line: one point per bin, at the bins' middles, inside the plot.
    const std::vector<Polyline> expected = testing::PolylinesOf(drawing, kExpectedMarkColour, 2);
    ASSERT_EQ(expected.size(), 4u);  // two legend samples, two lines
    // Index 0 is a legend sample; the line for fixation comes after it, which the count of 50
    // points confirms.
    const Polyline& line = expected[1];
    ASSERT_EQ(line.Points.size(), 50u);
    EXPECT_EQ(line.Points[0].X, 30) << "generation 1 of 0..100: 24 + 6.07";
    EXPECT_EQ(line.Points[49].X, 625) << "generation 99: 24 + 601";
    // The top edge belongs to the plot and Bottom() is the first row below it, hence the different
    // comparisons.
    for (const Point& p : line.Points) {
        EXPECT_GE(p.Y, plot.Top);
        EXPECT_LT(p.Y, plot.Bottom());
    }
}

// One state of the experiment and the whole line expected for it, compared exactly.
struct ProgressCase {
    std::uint32_t Done;
    std::uint32_t Requested;
    double Elapsed;  // seconds
    const char* Text;
};

class ReplicateProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ReplicateProgress, EstimatesTheTimeLeftFromThePaceSoFar) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(ReplicateProgressText(c.Done, c.Requested, c.Elapsed), c.Text);
}

// The time left is elapsed / done times the replicates still to do: 7.0 / 37 x 63 = 11.9 gives 12
// s, and 7.4 / 37 x 63 = 12.6 gives 13 s. Up to 90 s it is told in seconds; 91 s becomes 2 min,
// and 10 x 99 = 990 s, or 16.5 min, becomes 17. A tiny remainder still reads 1 s. With nothing
// done there is no pace to go by, and with everything done nothing is left, so both show no
// estimate. The requested count decides between "replicate" and "replicates".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplicateProgress,
    ::testing::Values(ProgressCase{0, 100, 0.0, "0 of 100 replicates"},
                      ProgressCase{0, 100, 30.0, "0 of 100 replicates"},
                      ProgressCase{37, 100, 7.0, "37 of 100 replicates, about 12 s left"},
                      ProgressCase{37, 100, 7.4, "37 of 100 replicates, about 13 s left"},
                      ProgressCase{50, 100, 90.0, "50 of 100 replicates, about 90 s left"},
                      ProgressCase{50, 100, 91.0, "50 of 100 replicates, about 2 min left"},
                      ProgressCase{1, 100, 10.0, "1 of 100 replicates, about 17 min left"},
                      ProgressCase{999, 1000, 0.01, "999 of 1000 replicates, about 1 s left"},
                      ProgressCase{100, 100, 12.0, "100 of 100 replicates"},
                      ProgressCase{0, 1, 0.0, "0 of 1 replicate"},
                      ProgressCase{1, 1, 3.0, "1 of 1 replicate"}));

TEST(ReplicateDrawingTest, TheDescriptionReadsTheSummaryAndTheBusiestBins) {
    // Fifty replicates of 10 demes give the 500 demes in the text, and 80 requested make it a
    // stopped experiment.
    Experiment e = Done({"10", "20", "0.5", "100"}, 50);
    const std::string text = ReplicateDescription(e.Tally, e.Histogram, 80);
    for (const std::string& said :
         {std::string("Repeat Run: 50 of 80 replicates, 10 demes of 2N = 40, up to 100 generations."),
          std::string("Stopped after 50 of 80 replicates."), std::string("replicates: 50, demes in all: 500."),
          std::string("Generation, in bins of 2. Generation of fixation for A: most in generations "),
          std::string(" expected). Generation of loss: most in generations ")}) {
        // The pieces searched for end just before the generations and counts of the busiest bins,
        // which depend on the random draws.
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    }
    for (const std::string& line : SummaryLines(ReplicateReportText(e.Tally))) {
        // Each summary line is compared from its second word on, so the description is free to
        // write the first one differently. A line without a space is compared whole, since npos +
        // 1 is 0.
        EXPECT_NE(text.find(line.substr(line.find(' ') + 1)), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kirvo::drawing
