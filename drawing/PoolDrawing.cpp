#include "PoolDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DistributionChart.h"
#include "Extended.h"
#include "NumberTexts.h"
#include "PictureColours.h"
#include "PictureText.h"
#include "PlotAxes.h"
#include "ReplicateDrawing.h"

namespace kirvo::drawing {
namespace {

constexpr int kMargin = 8;           // free room along the picture's edges, pixels
constexpr int kTitleTop = 6;         // the picture's first line, its top row
constexpr int kSectionGap = 8;       // free rows between the picture's parts
constexpr int kPanelGap = 16;        // free columns between neighbouring panels
constexpr int kLabelRoom = 8;        // columns between a panel's edge and its plot, besides the widest value label
constexpr double kHalfClass = 0.05;  // a class's bar reaches this far either side of its Q
constexpr double kShareStep = 10.0;  // the share axis ends at a whole multiple of this, percent
constexpr int kMarkRows = 2;         // an expected share's mark, rows high
constexpr int kSwatch = 10;          // the legend's bar sample, pixels square
constexpr int kLegendGap = 6;        // between a legend sample and its words, and between entries

// Where the numbers' words break: never between a number and its "%", nor
// inside "q0 = 50 %" (these are no-break spaces).
const std::string kPercentSpace = "\u00A0%";

// The picture's numbers: the window's decimal separator, no grouping (a
// separator that is a comma would make a grouped 1,000 ambiguous).
NumberFormat FormatOf(const std::string& separator) { return NumberFormat{"", separator, "-"}; }

// "1 run", "n runs".
std::string Counted(std::uint64_t n, const char* one, const char* many) {
    return IntToText(static_cast<long long>(n)) + " " + (n == 1 ? one : many);
}

// The parameter sets drawn: the first kPoolPictureGroups.
std::size_t ShownGroups(const ClassPool& pool) {
    return std::min(pool.Groups().size(), static_cast<std::size_t>(kPoolPictureGroups));
}

// What the picture stands for as a whole: no runs, running, stopped or done.
std::string StateSentence(const ClassPool& pool, bool running) {
    const std::uint32_t count = pool.ReplayCount();
    if (pool.Links().empty()) return "Paste the class's run links and press Replay.";
    if (count == 0) return "No line is a run link: the table says why.";
    const std::string done = IntToText(pool.Done());
    const std::string runs = Counted(count, "run", "runs");
    if (running) return "Running: " + done + " of " + runs + " replayed so far.";
    if (pool.Done() == 0) return runs + " to replay: press Replay.";
    if (pool.Done() < count) return "Stopped after " + done + " of " + runs + ".";
    return runs + " replayed, pooled into " + Counted(pool.Groups().size(), "parameter set", "parameter sets") + ".";
}

// The line under the panels when some sets are left out; "" when all are drawn.
std::string LeftOutSentence(const ClassPool& pool) {
    const std::size_t left = pool.Groups().size() - ShownGroups(pool);
    if (left == 0) return "";
    return Counted(left, "more parameter set is", "more parameter sets are") +
           " not drawn: their runs are in the table, their pooled numbers in the CSV.";
}

// "10 demes of N = 20, q0 = 0.5, 100 generations", each "=" with its sides on one line.
std::string SetTitle(const RunParameters& p, const std::string& separator) {
    return Counted(p.DemeCount, "deme", "demes") + " of N\u00A0=\u00A0" + IntToText(p.DemeSize) +
           ", q0\u00A0=\u00A0" + RealToText(Widen(p.InitialQ), separator) + ", " +
           Counted(static_cast<std::uint64_t>(p.Generations), "generation", "generations");
}

// A share of 0..1 as a percentage with at most one decimal, without its sign.
std::string PercentNumber(double share, const std::string& separator) {
    return FormatAxisValue(std::round(share * 1000.0) / 10.0, FormatOf(separator));
}

// The same with its sign, never apart from it: "41.3 %".
std::string Percent(double share, const std::string& separator) {
    return PercentNumber(share, separator) + kPercentSpace;
}

// What drift theory expects of a share, with its name: q0 (1 - q0) for a q0
// within 0..1; outside, the first generation fixes or loses every deme.
std::string TheoryText(const char* name, double share, double q0, const std::string& separator) {
    if (q0 >= 0.0 && q0 <= 1.0) return std::string(name) + "\u00A0=\u00A0" + Percent(share, separator);
    return "expected " + Percent(std::clamp(share, 0.0, 1.0), separator);
}

// "Fixed for A: 41.3 % (33.1 to 50 %), expected 44.8 %, q0 = 50 %": the
// share with its 95 % interval, the exact chain's probability by the
// generation limit where it is known (chain < 0: not), and theory's.
std::string ShareLine(const char* what, const Estimate& e, double chain, const std::string& theory,
                      const std::string& separator) {
    std::string line = std::string(what) + ": ";
    line += e.Count == 0 ? std::string("no run yet")
                         : Percent(e.Value, separator) + " (" + PercentNumber(e.Low, separator) + " to " +
                               Percent(e.High, separator) + ")";
    if (chain >= 0.0) line += ", expected " + Percent(chain, separator);
    return line + ", " + theory;
}

// "Heterozygosity: 0.123, theory 0.121": the runs' mean at their end, and
// drift theory's at the generation limit.
std::string HeterozygosityLine(const PoolGroup& g, const std::string& separator) {
    const NumberFormat format = FormatOf(separator);
    const std::string value = g.Runs == 0 ? std::string("no run yet") : FormatAxisValue(g.MeanHeterozygosity(), format);
    return "Heterozygosity: " + value + ", theory " + FormatAxisValue(g.ExpectedHeterozygosity(), format);
}

// A panel's sentences, in order: above the histogram the set's numbers and
// its runs; under it fixed for A, lost and the heterozygosity.
constexpr std::size_t kAboveBlocks = 2;
constexpr std::size_t kBlocks = 5;
using PanelWords = std::array<std::string, kBlocks>;

PanelWords WordsOf(const PoolGroup& g, const std::string& separator) {
    const double q0 = g.Parameters.InitialQ;
    const double chainFixed = g.Expected ? g.Expected->FixedA : -1.0;
    const double chainLost = g.Expected ? g.Expected->Lost : -1.0;
    return {SetTitle(g.Parameters, separator),
            Counted(g.Runs, "run", "runs") + ", " + Counted(g.Demes(), "deme", "demes"),
            ShareLine("Fixed for A", g.FixedForA(), chainFixed, TheoryText("q0", q0, q0, separator), separator),
            ShareLine("Lost", g.LostShare(), chainLost, TheoryText("1\u00A0-\u00A0q0", 1.0 - q0, q0, separator), separator),
            HeterozygosityLine(g, separator)};
}

// The share of a group's demes in class j, 0..1; 0 without demes.
double ClassShare(const PoolGroup& g, std::size_t j) {
    const std::uint64_t demes = g.Demes();
    return demes == 0 ? 0.0 : static_cast<double>(g.Classes[j]) / static_cast<double>(demes);
}

// The share axis's top, percent: the highest bar or expected share of any
// drawn panel, up to a whole step, so that equal heights mean equal shares
// in every panel.
double ShareAxisTop(const ClassPool& pool) {
    double highest = 0.0;
    for (std::size_t i = 0; i < ShownGroups(pool); ++i) {
        const PoolGroup& g = pool.Groups()[i];
        for (std::size_t j = 0; j < kClassCount; ++j) {
            highest = std::max({highest, ClassShare(g, j), g.Expected ? g.Expected->Classes[j] : 0.0});
        }
    }
    return std::clamp(std::ceil(highest * 100.0 / kShareStep) * kShareStep, kShareStep, 100.0);
}

// The histogram's titles: over its share axis, and under its Q axis.
constexpr const char* kShareTitle = "Demes per class of Q, % of all";
constexpr const char* kQCaption = "Q at the end of the runs";

// Every panel's sentences wrapped into width, in WordsOf's order.
using PanelLines = std::array<std::vector<std::string>, kBlocks>;

std::vector<PanelLines> WrappedPanels(const ClassPool& pool, int width, const TextMeasure& measure) {
    std::vector<PanelLines> panels;
    for (std::size_t i = 0; i < ShownGroups(pool); ++i) {
        const PanelWords words = WordsOf(pool.Groups()[i], pool.Separator());
        PanelLines& lines = panels.emplace_back();
        for (std::size_t b = 0; b < kBlocks; ++b) lines[b] = WrappedLines(words[b], width, Face::Window, measure);
    }
    return panels;
}

// Where the panels' parts stand: the same rows in every panel.
struct PanelLayout {
    int Width = 0;                        // a panel's columns
    std::array<int, kBlocks> Rows{};      // lines given to each sentence: the most any panel needs
    std::vector<std::string> ShareTitle;  // kShareTitle's lines in the chart face
    int PlotTop = 0;                      // the plotting areas' first row
    int PlotHeight = 0;                   // their rows, frame included
    int LabelWidth = 0;                   // columns of the widest share label
    double ShareTop = kShareStep;         // the share axis's top, percent
};

// The panels' layout between rows top and bottom, each `width` wide: the
// plots take the rows their texts leave.
PanelLayout LayoutOf(const ClassPool& pool, const std::vector<PanelLines>& panels, int width, int top, int bottom,
                     const TextMeasure& measure) {
    PanelLayout layout;
    layout.Width = width;
    for (const PanelLines& panel : panels) {
        for (std::size_t b = 0; b < kBlocks; ++b) {
            layout.Rows[b] = std::max(layout.Rows[b], static_cast<int>(panel[b].size()));
        }
    }
    layout.ShareTitle = WrappedLines(kShareTitle, width, Face::Chart, measure);
    const int windowLine = measure.LineHeight(Face::Window);
    const int chartLine = measure.LineHeight(Face::Chart);
    // The top share label stands half a line above the plot, clear of the title.
    layout.PlotTop = top + (layout.Rows[0] + layout.Rows[1]) * windowLine + kSectionGap / 2 +
                     static_cast<int>(layout.ShareTitle.size()) * chartLine + chartLine / 2 + 2;
    int below = PlotAxes::RowsBelow(true, measure) + kSectionGap / 2;
    for (std::size_t b = kAboveBlocks; b < kBlocks; ++b) below += layout.Rows[b] * windowLine;
    layout.PlotHeight = bottom - layout.PlotTop - below;
    layout.ShareTop = ShareAxisTop(pool);
    // The share labels are whole percentages up to the top, none wider than the top's.
    layout.LabelWidth = measure.Advance(Face::Chart, FormatAxisValue(layout.ShareTop, FormatOf(pool.Separator())));
    return layout;
}

// Whether a drawn set has the chain's expectation.
bool AnyExpected(const ClassPool& pool) {
    for (std::size_t i = 0; i < ShownGroups(pool); ++i) {
        if (pool.Groups()[i].Expected) return true;
    }
    return false;
}

constexpr const char* kRunsName = "these runs";
constexpr const char* kChainName = "expected by the exact chain at the generation limit";

// The legend at the right end of the first line: a bar sample and a mark sample.
void AddLegend(Drawing& drawing, const TextMeasure& measure) {
    const int lineHeight = measure.LineHeight(Face::Window);
    int left = kPoolPictureWidth - kMargin - 2 * kSwatch - 4 * kLegendGap - measure.Advance(Face::Window, kRunsName) -
               measure.Advance(Face::Window, kChainName);
    drawing.emplace_back(FillRect{Box{left, kTitleTop + (lineHeight - kSwatch) / 2, kSwatch, kSwatch}, kObservedClassColour});
    left += kSwatch + kLegendGap;
    drawing.emplace_back(LineText(kRunsName, left, kTitleTop, Face::Window, measure));
    left += measure.Advance(Face::Window, kRunsName) + 2 * kLegendGap;
    const Box mark{left, kTitleTop + lineHeight / 2 - kMarkRows / 2, kSwatch, kMarkRows};
    drawing.emplace_back(FillRect{mark, kExpectedMarkColour});
    drawing.emplace_back(LineText(kChainName, left + kSwatch + kLegendGap, kTitleTop, Face::Window, measure));
}

// Writes lines from (left, top) down; returns the row under the block of `rows` lines.
int AddLines(Drawing& drawing, const std::vector<std::string>& lines, int left, int top, int rows, Face face,
             const TextMeasure& measure) {
    const int lineHeight = measure.LineHeight(face);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        drawing.emplace_back(LineText(lines[k], left, top + static_cast<int>(k) * lineHeight, face, measure));
    }
    return top + rows * lineHeight;
}

// The chain's share of each class as a mark across the class's bar, its
// lower row at the share's.
void AddExpectedMarks(Drawing& drawing, const std::array<double, kClassCount>& expected, const PlotAxes& axes) {
    for (std::size_t j = 0; j < kClassCount; ++j) {
        const double q = static_cast<double>(j) / 10.0;
        const int left = axes.Column(q - kHalfClass) + 1;
        const int right = axes.Column(q + kHalfClass);
        const int row = axes.Row(expected[j] * 100.0);
        // A share under half a row would only thicken the frame.
        if (row >= axes.Row(0.0)) continue;
        const Box mark{left, row + 1 - kMarkRows, std::max(1, right - left), kMarkRows};
        drawing.emplace_back(FillRect{mark, kExpectedMarkColour});
    }
}

// One group's histogram in area: a bar per class at its share of the demes.
void AddHistogram(Drawing& drawing, const PoolGroup& g, const Box& area, double top, const std::string& separator,
                  const TextMeasure& measure) {
    const PlotAxes axes(area, {-kHalfClass, 1.0 + kHalfClass}, {0.0, top}, false, true, FormatOf(separator), measure);
    axes.Draw(drawing, kQCaption);
    drawing.emplace_back(Clip{area});
    const int base = axes.Row(0.0);
    for (std::size_t j = 0; j < kClassCount; ++j) {
        if (g.Classes[j] == 0) continue;
        const double q = static_cast<double>(j) / 10.0;
        // A column of white between neighbours keeps the bars apart.
        const int left = axes.Column(q - kHalfClass) + 1;
        const int right = axes.Column(q + kHalfClass);
        const int barTop = std::min(axes.Row(ClassShare(g, j) * 100.0), base - 1);
        const Box bar{left, barTop, std::max(1, right - left), base - barTop};
        drawing.emplace_back(FillRect{bar, kObservedClassColour});
    }
    if (g.Expected) AddExpectedMarks(drawing, g.Expected->Classes, axes);
    drawing.emplace_back(Clip{});
}

// One set's panel with its left edge at column left, its first line at row top.
void AddPanel(Drawing& drawing, const PoolGroup& g, const PanelLines& lines, const PanelLayout& layout, int left,
              int top, const std::string& separator, const TextMeasure& measure) {
    int row = top;
    for (std::size_t b = 0; b < kAboveBlocks; ++b) {
        row = AddLines(drawing, lines[b], left, row, layout.Rows[b], Face::Window, measure);
    }
    AddLines(drawing, layout.ShareTitle, left, row + kSectionGap / 2, 0, Face::Chart, measure);
    const int plotLeft = left + layout.LabelWidth + kLabelRoom;
    const Box area{plotLeft, layout.PlotTop, left + layout.Width - plotLeft, layout.PlotHeight};
    AddHistogram(drawing, g, area, layout.ShareTop, separator, measure);
    row = area.Bottom() + PlotAxes::RowsBelow(true, measure) + kSectionGap / 2;
    for (std::size_t b = kAboveBlocks; b < kBlocks; ++b) {
        row = AddLines(drawing, lines[b], left, row, layout.Rows[b], Face::Window, measure);
    }
}

// The panels side by side from row top down to row bottom.
void AddPanels(Drawing& drawing, const ClassPool& pool, int top, int bottom, const TextMeasure& measure) {
    const int shown = static_cast<int>(ShownGroups(pool));
    const int width = (kPoolPictureWidth - 2 * kMargin - (shown - 1) * kPanelGap) / shown;
    const std::vector<PanelLines> panels = WrappedPanels(pool, width, measure);
    const PanelLayout layout = LayoutOf(pool, panels, width, top, bottom, measure);
    for (int i = 0; i < shown; ++i) {
        const auto at = static_cast<std::size_t>(i);
        AddPanel(drawing, pool.Groups()[at], panels[at], layout, kMargin + i * (width + kPanelGap), top,
                 pool.Separator(), measure);
    }
}

// s with every no-break space a space: a screen reader reads the same words.
std::string Spoken(const std::string& s) {
    const std::string noBreak = "\u00A0";
    std::string spoken;
    for (std::size_t at = 0; at < s.size();) {
        const bool space = s.compare(at, noBreak.size(), noBreak) == 0;
        spoken += space ? ' ' : s[at];
        at += space ? noBreak.size() : 1;
    }
    return spoken;
}

// The classes' shares in words, with the chain's where known: "0: 30 and 28.5; 0.1: 2.5 and 3.1; …".
std::string ClassesSentence(const PoolGroup& g, const std::string& separator) {
    std::string text = "Demes per class of Q at the end, % of all";
    text += g.Expected ? ", and " + std::string(kChainName) + ": " : std::string(": ");
    const std::vector<ChartPoint> points = ClassPoints({}, separator);
    for (std::size_t j = 0; j < points.size(); ++j) {
        text += (j > 0 ? "; " : "") + points[j].Label + ": " + PercentNumber(ClassShare(g, j), separator);
        if (g.Expected) text += " and " + PercentNumber(g.Expected->Classes[j], separator);
    }
    return text + ".";
}

}  // namespace

Drawing PoolDrawing(const ClassPool& pool, const TextMeasure& measure, bool running) {
    Drawing drawing;
    drawing.emplace_back(FillRect{Box{0, 0, kPoolPictureWidth, kPoolPictureHeight}, kPictureBackground});
    drawing.emplace_back(LineText(StateSentence(pool, running), kMargin, kTitleTop, Face::Window, measure));
    if (pool.ReplayCount() == 0 || pool.Groups().empty()) return drawing;
    const int lineHeight = measure.LineHeight(Face::Window);
    int bottom = kPoolPictureHeight - kMargin;
    const std::string leftOut = LeftOutSentence(pool);
    if (!leftOut.empty()) {
        bottom -= lineHeight;
        drawing.emplace_back(LineText(leftOut, kMargin, bottom, Face::Window, measure));
        bottom -= kSectionGap;
    }
    if (AnyExpected(pool)) AddLegend(drawing, measure);
    AddPanels(drawing, pool, kTitleTop + lineHeight + kSectionGap, bottom, measure);
    return drawing;
}

std::string PoolDescription(const ClassPool& pool, bool running) {
    std::string text = "Class Experiment: " + StateSentence(pool, running);
    if (pool.ReplayCount() == 0) return text;
    for (std::size_t i = 0; i < ShownGroups(pool); ++i) {
        const PoolGroup& g = pool.Groups()[i];
        const PanelWords words = WordsOf(g, pool.Separator());
        text.append(" Parameter set ").append(IntToText(static_cast<long long>(i + 1))).append(": ");
        text.append(words[0]).append(": ").append(words[1]).append(". ").append(ClassesSentence(g, pool.Separator()));
        for (std::size_t b = kAboveBlocks; b < kBlocks; ++b) text.append(" ").append(words[b]).append(".");
    }
    const std::string leftOut = LeftOutSentence(pool);
    return Spoken(leftOut.empty() ? text : text + " " + leftOut);
}

std::string PoolProgressText(std::uint32_t done, std::uint32_t count, double elapsedSeconds) {
    return IntToText(done) + " of " + Counted(count, "run", "runs") + " replayed" + TimeLeftText(done, count, elapsedSeconds);
}

}  // namespace kirvo::drawing
