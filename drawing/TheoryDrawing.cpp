#include "TheoryDrawing.h"

#include <algorithm>
#include <utility>

#include "ChartDrawing.h"
#include "DistributionChart.h"
#include "Extended.h"
#include "MovedDrawing.h"
#include "NumberTexts.h"
#include "PictureColours.h"
#include "PictureText.h"
#include "PlotAxes.h"

namespace kirvo::drawing {
namespace {

constexpr int kMargin = 8;  // free room along the picture's edges, pixels

// The curves of Fst and heterozygosity, and their legend to the right.
constexpr int kCurvesTitleTop = 6;           // the section's title, its top row
constexpr Box kCurveArea{44, 26, 384, 186};  // the plotting area, frame included
constexpr int kThinPen = 1;                  // the run's lines, pixels
constexpr int kThickPen = 3;                 // the expected lines, pixels
constexpr int kLegendLeft = 444;             // the legend's line samples start here
constexpr int kLegendSample = 24;            // a line sample's length, pixels
constexpr int kLegendTextLeft = kLegendLeft + kLegendSample + 6;
constexpr int kLegendTop = kCurveArea.Top + 4;
constexpr int kLegendRow = 18;  // rows from one legend entry to the next, pixels

// The run's classes beside the chain's, two charts side by side.
constexpr int kChartsTop = 250;
constexpr int kChartWidth = 308;
constexpr int kChartHeight = 158;
constexpr int kExpectedChartLeft = kTheoryPictureWidth - kMargin - kChartWidth;
constexpr int kNotePadding = 10;  // room inside the frame of a sentence standing for a chart

// Demes fixed for A and lost, as a small table.
constexpr int kTableTop = 414;
constexpr int kTableRow = 14;                              // rows from one line to the next
constexpr int kTableColumns[] = {kMargin, 150, 262, 430};  // left columns of its four columns

// The sentences under everything.
constexpr int kExplanationTop = 478;

// The signs of the picture's numbers: the user's decimal separator, no
// grouping (a separator that is a comma would make a grouped 32,767 ambiguous).
NumberFormat FormatOf(const std::string& separator) { return NumberFormat{"", separator, "-"}; }

// A count or an expected count, with up to three decimals.
std::string Amount(double value, const std::string& separator) { return FormatAxisValue(value, FormatOf(separator)); }

// The gene copies of a deme, 2N.
int Copies(const TheoryFigures& figures) { return 2 * figures.Parameters.DemeSize; }

// The generation the figures stand at: the last recorded, 0 before the first.
int Generation(const TheoryFigures& figures) { return figures.Points.empty() ? 0 : figures.Points.back().Generation; }

// The generation the curves' axis ends at: the limit, or the generation the
// run ended at once every deme was fixed or lost (a run of 32767 generations
// may end at 87).
int LastGeneration(const TheoryFigures& figures) {
    const bool over = figures.FixedA + figures.Lost == figures.Parameters.DemeCount && !figures.Points.empty();
    return std::max(over ? Generation(figures) : figures.Parameters.Generations, 1);
}

// Why the chain's classes are not beside the run's, for the chart's place.
std::string NoChainSentence(const TheoryFigures& figures, const std::string& separator) {
    if (figures.Comparison == TheoryComparison::Formulas && Copies(figures) > WrightFisherChain::kMaxCopies) {
        return "The exact chain is computed for 2N up to " + IntToText(WrightFisherChain::kMaxCopies) +
               "; this run has 2N = " + IntToText(Copies(figures)) + ".";
    }
    if (figures.Comparison == TheoryComparison::Formulas) {
        return "The exact chain is not computed for 2N = " + IntToText(Copies(figures)) + " over " +
               IntToText(figures.Parameters.Generations) + " generations: it would take too long.";
    }
    const double q0 = figures.Parameters.InitialQ;
    if (q0 == 0.0 || q0 == 1.0) {
        return "No deme can drift: every deme starts at Q = " + IntToText(static_cast<long long>(q0)) +
               " and stays there, so there is nothing to compare with theory.";
    }
    return "No deme can drift: Initial Q " + RealToText(Widen(q0), separator) + " lies outside 0 to 1, so the first " +
           (q0 > 1.0 ? "generation fixes every deme for A." : "generation loses A in every deme.");
}

// One series of the curves: its values, colour, pen and legend name.
struct Series {
    double TheoryPoint::*Value;
    Rgb Colour;
    int PenWidth;
    const char* Name;
};

constexpr Series kSeries[] = {
    {&TheoryPoint::ExpectedFst, kFstColour, kThickPen, "Fst, expected"},
    {&TheoryPoint::ExpectedHeterozygosity, kHeterozygosityColour, kThickPen, "Heterozygosity, expected"},
    {&TheoryPoint::Fst, kFstColour, kThinPen, "Fst, this run"},
    {&TheoryPoint::Heterozygosity, kHeterozygosityColour, kThinPen, "Heterozygosity, this run"},
};

// Whether series s is drawn: the expected ones only where a deme can drift.
bool Shown(const Series& s, const TheoryFigures& figures) {
    return s.PenWidth == kThinPen || figures.Comparison != TheoryComparison::Nothing;
}

// The series' points as pixels, each pixel once in a row (a long run puts
// many generations in one column).
Polyline CurveOf(const Series& s, const TheoryFigures& figures, const PlotAxes& axes) {
    Polyline line{{}, s.Colour, s.PenWidth};
    for (const TheoryPoint& point : figures.Points) {
        const Point p{axes.Column(point.Generation), axes.Row(point.*s.Value)};
        if (line.Points.empty() || !(line.Points.back() == p)) line.Points.push_back(p);
    }
    // A single generation shows as a dot.
    if (line.Points.size() == 1) line.Points.push_back(line.Points.front());
    return line;
}

void AddLegend(Drawing& drawing, const TheoryFigures& figures, const std::string& separator,
               const TextMeasure& measure) {
    int top = kLegendTop;
    const int half = measure.LineHeight(Face::Window) / 2;
    // The run's lines first, as a reader looks for them first.
    for (const int i : {2, 0, 3, 1}) {
        const Series& s = kSeries[i];
        if (!Shown(s, figures)) continue;
        drawing.emplace_back(Polyline{{{kLegendLeft, top + half}, {kLegendLeft + kLegendSample, top + half}},
                                      s.Colour,
                                      s.PenWidth});
        drawing.emplace_back(LineText(s.Name, kLegendTextLeft, top, Face::Window, measure));
        top += kLegendRow;
    }
    top += kLegendRow / 2;
    const RunParameters& p = figures.Parameters;
    for (std::string line : {IntToText(p.DemeCount) + " demes of 2N = " + IntToText(Copies(figures)),
                             "Initial Q: " + RealToText(Widen(p.InitialQ), separator),
                             "Generation " + IntToText(Generation(figures)) + " of " + IntToText(p.Generations)}) {
        drawing.emplace_back(LineText(std::move(line), kLegendLeft, top, Face::Window, measure));
        top += kLegendRow;
    }
}

void AddCurves(Drawing& drawing, const TheoryFigures& figures, const std::string& separator,
               const TextMeasure& measure) {
    drawing.emplace_back(
        LineText("Fst and mean heterozygosity by generation", kMargin, kCurvesTitleTop, Face::Window, measure));
    const PlotAxes axes(kCurveArea, {0.0, static_cast<double>(LastGeneration(figures))}, {0.0, 1.0}, true, false,
                        FormatOf(separator), measure);
    axes.Draw(drawing, "Generation");
    if (figures.Points.empty()) {
        const std::string words = "No generation run yet.";
        const int width = measure.Advance(Face::Window, words);
        drawing.emplace_back(LineText(words, kCurveArea.Left + (kCurveArea.Width - width) / 2,
                                      kCurveArea.Top + kCurveArea.Height / 2, Face::Window, measure));
    } else {
        // A value of exactly 0 or 1 runs along the frame, drawn over it.
        drawing.emplace_back(Clip{kCurveArea});
        for (const Series& s : kSeries) {
            if (Shown(s, figures)) drawing.emplace_back(CurveOf(s, figures, axes));
        }
        drawing.emplace_back(Clip{});
    }
    AddLegend(drawing, figures, separator, measure);
}

// The chart of counts at (left, kChartsTop) under title, its bars in colour,
// its value axis from 0 to top.
void AddClassChart(Drawing& drawing, const std::array<double, kClassCount>& counts, const std::string& title,
                   Rgb colour, double top, int left, const std::string& separator, const TextMeasure& measure) {
    ChartInput input = DistributionChartInput(counts, separator, kChartWidth, kChartHeight,
                                              AxisScaling{false, 0.0, top}, AxisScaling{}, kPictureBackground,
                                              FormatOf(separator));
    input.Look.Title = {title};
    for (ChartPoint& point : input.Points) point.Colour = colour;
    const Drawing chart = ChartDrawing(std::move(input), measure).Operations();
    const Drawing moved = MovedDrawing(chart, left, kChartsTop);
    drawing.insert(drawing.end(), moved.begin(), moved.end());
}

void AddClasses(Drawing& drawing, const TheoryFigures& figures, const std::string& separator,
                const TextMeasure& measure) {
    const bool chain = figures.Comparison == TheoryComparison::Chain;
    // One scale for both charts, so that bars of equal height mean equal counts.
    double top = 1.0;
    for (std::size_t j = 0; j < kClassCount; ++j) {
        top = std::max({top, figures.Classes.Count[j], chain ? figures.ExpectedClasses[j] : 0.0});
    }
    AddClassChart(drawing, figures.Classes.Count, "Demes per class of Q, this run", kObservedClassColour, top, kMargin,
                  separator, measure);
    if (chain) {
        AddClassChart(drawing, figures.ExpectedClasses, "Expected by the exact chain", kExpectedClassColour, top,
                      kExpectedChartLeft, separator, measure);
        return;
    }
    const Box note{kExpectedChartLeft, kChartsTop, kChartWidth, kChartHeight};
    drawing.emplace_back(FrameRect{note, std::nullopt, kNoteFrame});
    AddParagraph(drawing, NoChainSentence(figures, separator),
                 Box{note.Left + kNotePadding, note.Top + kNotePadding, note.Width - 2 * kNotePadding,
                     note.Height - 2 * kNotePadding},
                 Face::Window, measure);
}

// The table's rows: a caption and the texts of its columns.
std::vector<std::array<std::string, 4>> FixedAndLostRows(const TheoryFigures& figures, const std::string& separator) {
    const bool chain = figures.Comparison == TheoryComparison::Chain;
    const bool drifts = figures.Comparison != TheoryComparison::Nothing;
    const double demes = figures.Parameters.DemeCount;
    const double q0 = figures.Parameters.InitialQ;
    const auto chainText = [&](double expected) { return chain ? Amount(expected, separator) : std::string("-"); };
    const auto endText = [&](double share) { return drifts ? Amount(share * demes, separator) : std::string("-"); };
    return {
        {"", "This run", "Exact chain, by now", "In the long run"},
        {"Fixed for A", IntToText(figures.FixedA), chainText(figures.ExpectedFixedA), endText(q0)},
        {"Lost", IntToText(figures.Lost), chainText(figures.ExpectedLost), endText(1.0 - q0)},
    };
}

void AddFixedAndLost(Drawing& drawing, const TheoryFigures& figures, const std::string& separator,
                     const TextMeasure& measure) {
    drawing.emplace_back(LineText("Demes fixed for A and lost by generation " + IntToText(Generation(figures)) +
                                      ", of " + IntToText(figures.Parameters.DemeCount) + " demes",
                                  kMargin, kTableTop, Face::Window, measure));
    int top = kTableTop + kTableRow;
    for (const auto& row : FixedAndLostRows(figures, separator)) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (!row[c].empty()) drawing.emplace_back(LineText(row[c], kTableColumns[c], top, Face::Window, measure));
        }
        top += kTableRow;
    }
}

}  // namespace

Drawing TheoryDrawing(const TheoryFigures& figures, const std::string& separator, const TextMeasure& measure) {
    Drawing drawing;
    drawing.emplace_back(FillRect{Box{0, 0, kTheoryPictureWidth, kTheoryPictureHeight}, kPictureBackground});
    AddCurves(drawing, figures, separator, measure);
    AddClasses(drawing, figures, separator, measure);
    AddFixedAndLost(drawing, figures, separator, measure);
    AddParagraph(drawing, TheoryExplanation(figures),
                 Box{kMargin, kExplanationTop, kTheoryPictureWidth - 2 * kMargin,
                     kTheoryPictureHeight - kMargin - kExplanationTop},
                 Face::Window, measure);
    return drawing;
}

std::string TheoryExplanation(const TheoryFigures& figures) {
    if (figures.Comparison == TheoryComparison::Nothing) {
        const double q0 = figures.Parameters.InitialQ;
        const std::string start = q0 == 0.0 || q0 == 1.0
                                      ? "Every deme starts at Q = " + IntToText(static_cast<long long>(q0)) + ", "
                                      : "Initial Q lies outside 0 to 1, so every deme ends at once, ";
        return "No deme can drift. " + start +
               "and a deme without both alleles stays as it is: heterozygosity stays 0, and theory has no drift to "
               "predict. Start from an Initial Q between 0 and 1 to watch drift.";
    }
    const std::string copies = IntToText(Copies(figures));
    return "Thin lines are this run, thick lines what drift theory expects. Each generation drift is expected to take "
           "1/2N (here 1/" +
           copies +
           ") of the heterozygosity left within the demes, so heterozygosity falls toward 0 while Fst, the share of "
           "the variation that lies between demes, rises toward 1. In the end every deme is fixed for A or has lost "
           "it, and it ends fixed for A with probability q0, the Initial Q.";
}

std::string TheoryDescription(const TheoryFigures& figures, const std::string& separator) {
    const RunParameters& p = figures.Parameters;
    std::string text = "Compare with Theory: " + IntToText(p.DemeCount) + " demes of 2N = " +
                       IntToText(Copies(figures)) + " gene copies from Initial Q " +
                       RealToText(Widen(p.InitialQ), separator) + ", generation " + IntToText(Generation(figures)) +
                       " of " + IntToText(p.Generations) + ". ";
    const bool drifts = figures.Comparison != TheoryComparison::Nothing;
    if (!figures.Points.empty()) {
        const TheoryPoint& last = figures.Points.back();
        const auto pair = [&](const char* what, double run, double expected) {
            return std::string(what) + ": " + Amount(run, separator) + " in this run" +
                   (drifts ? ", " + Amount(expected, separator) + " expected" : std::string()) + ". ";
        };
        text += pair("Fst", last.Fst, last.ExpectedFst);
        text += pair("Mean heterozygosity", last.Heterozygosity, last.ExpectedHeterozygosity);
    }
    const bool chain = figures.Comparison == TheoryComparison::Chain;
    text += chain ? "Demes per class of Q, this run and expected by the exact chain: "
                  : "Demes per class of Q in this run: ";
    const std::vector<ChartPoint> classes = ClassPoints(figures.Classes.Count, separator);
    for (std::size_t j = 0; j < classes.size(); ++j) {
        text += (j > 0 ? "; " : "") + classes[j].Label + ": " + Amount(classes[j].Y, separator);
        if (chain) text += " and " + Amount(figures.ExpectedClasses[j], separator);
    }
    text += ". ";
    if (!chain) text += NoChainSentence(figures, separator) + " ";
    for (const auto& row : FixedAndLostRows(figures, separator)) {
        if (row[0].empty()) continue;
        text += row[0] + ": " + row[1] + " in this run";
        if (chain) text += ", " + row[2] + " expected by now";
        if (drifts) text += ", " + row[3] + " in the long run";
        text += ". ";
    }
    return text + TheoryExplanation(figures);
}

}  // namespace kirvo::drawing
