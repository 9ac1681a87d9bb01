#include "ReplicateDrawing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "NumberTexts.h"
#include "PictureColours.h"
#include "PictureText.h"
#include "PlotAxes.h"
#include "ReplicateReport.h"

namespace kirvo::drawing {
namespace {

constexpr int kMargin = 8;  // free room along the picture's edges, pixels
constexpr int kTitleTop = 6;

// The summary: the report's labels in one column, its values in the next.
constexpr std::size_t kReportLabelColumn = 25;  // where the report's values start: its labels padded to 24, a space
constexpr int kValueLeft = 160;                 // the values' column, pixels
constexpr int kSectionGap = 8;                  // free rows between the picture's parts

// The two histograms, fixation above loss, sharing the rows left under the summary.
constexpr int kMaxHistogramHeight = 130;  // a plotting area's rows at most, frame included
constexpr int kPanelGap = 6;              // rows between the first panel's labels and the second's title
constexpr int kAxisLabelRoom = 10;        // columns between the picture's edge and the widest count label
constexpr int kSwatch = 10;               // a legend's bar sample, pixels square
constexpr int kLegendSample = 24;         // a legend's line sample, pixels long
constexpr int kExpectedPen = 2;           // the expected counts' line, pixels
constexpr int kLegendGap = 6;             // between a legend sample and its words, and between entries

// The report's signs: it writes with a decimal point, and so does the picture.
const NumberFormat kFormat{"", ".", "-"};

// One line of the report's summary: its label ("" under the line above) and value.
struct ReportRow {
    std::string Label;
    std::string Value;
};

// The report's text from its end of leading spaces and its label padding.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The summary lines of ReplicateReportText, split into label and value: the
// first line at its first ": ", the others at the padded label column; the
// lines that explain the words follow them and are left out.
std::vector<ReportRow> ReportRows(const std::string& report) {
    std::vector<ReportRow> rows;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        start = end + 1;
        if (rows.empty()) {
            const std::size_t colon = line.find(": ");
            rows.push_back({line.substr(0, colon + 1), line.substr(colon + 2)});
            continue;
        }
        const std::string label = Trimmed(line.substr(0, std::min(line.size(), kReportLabelColumn)));
        const bool labelled = !label.empty() && label.back() == ':';
        const bool padded = line.size() > kReportLabelColumn && line[kReportLabelColumn - 1] == ' ';
        if (!padded || (!label.empty() && !labelled)) break;
        rows.push_back({label, Trimmed(line.substr(kReportLabelColumn))});
    }
    return rows;
}

// "1 replicate", "n replicates".
std::string Replicates(std::uint64_t n) {
    return IntToText(static_cast<long long>(n)) + (n == 1 ? " replicate" : " replicates");
}

std::string TitleOf(const ReplicateTally& tally, const AbsorptionHistogram& histogram, std::uint32_t requested) {
    const RunParameters& p = histogram.Parameters();
    return "Repeat Run: " + IntToText(static_cast<long long>(tally.Replicates())) + " of " + Replicates(requested) +
           ", " + IntToText(p.DemeCount) + (p.DemeCount == 1 ? " deme" : " demes") + " of 2N = " +
           IntToText(2 * p.DemeSize) + ", up to " + IntToText(p.Generations) + " generations";
}

// Why the chain's expected counts are missing; "" where they are known.
std::string NoChainSentence(const AbsorptionHistogram& histogram) {
    if (histogram.HasExpected()) return "";
    const RunParameters& p = histogram.Parameters();
    const int copies = 2 * p.DemeSize;
    if (p.InitialQ == 0.0 || p.InitialQ == 1.0) {
        return "No deme can drift: every deme starts at Q = " + IntToText(static_cast<long long>(p.InitialQ)) +
               " and stays there.";
    }
    if (p.InitialQ > 1.0) {
        return "No deme can drift: Initial Q lies above 1, so the first generation fixes every deme for A.";
    }
    if (!(p.InitialQ > 0.0)) {
        return "No deme can drift: Initial Q lies below 0, so the first generation loses A in every deme.";
    }
    if (copies > WrightFisherChain::kMaxCopies) {
        return "The exact chain is computed for 2N up to " + IntToText(WrightFisherChain::kMaxCopies) +
               "; these runs have 2N = " + IntToText(copies) + ".";
    }
    return "The exact chain's expected counts are not computed for 2N = " + IntToText(copies) + " over " +
           IntToText(p.Generations) + " generations: they would take too long.";
}

// Where an experiment of fewer replicates than requested stands: still
// running, or stopped.
std::string StateSentence(const ReplicateTally& tally, std::uint32_t requested, bool running) {
    const std::string done = IntToText(static_cast<long long>(tally.Replicates()));
    if (running) return "Running: " + done + " of " + Replicates(requested) + " so far.";
    return "Stopped after " + done + " of " + Replicates(requested) + ".";
}

// The summary as a table, or a sentence before the first replicate; returns the row under it.
int AddSummary(Drawing& drawing, const ReplicateTally& tally, std::uint32_t requested, bool running, int top,
               const TextMeasure& measure) {
    const int lineHeight = measure.LineHeight(Face::Window);
    if (tally.Replicates() == 0) {
        drawing.emplace_back(LineText("No replicate done yet.", kMargin, top, Face::Window, measure));
        return top + lineHeight;
    }
    if (tally.Replicates() < requested) {
        drawing.emplace_back(LineText(StateSentence(tally, requested, running), kMargin, top, Face::Window, measure));
        top += lineHeight;
    }
    for (const ReportRow& row : ReportRows(ReplicateReportText(tally))) {
        if (!row.Label.empty()) drawing.emplace_back(LineText(row.Label, kMargin, top, Face::Window, measure));
        drawing.emplace_back(LineText(row.Value, kValueLeft, top, Face::Window, measure));
        top += lineHeight;
    }
    drawing.emplace_back(LineText(
        "95% CI: the interval that holds the true value with 95% confidence; inside or OUTSIDE: whether the "
        "value lies in it",
        kMargin, top, Face::Window, measure));
    return top + lineHeight;
}

// What the generation axis shows: the bins' width, and where the last bin
// holds later generations too.
std::string AxisCaption(const AbsorptionHistogram& histogram) {
    std::string caption = "Generation, in bins of " + IntToText(histogram.BinWidth());
    if (!histogram.LastBinOpen()) return caption;
    return caption + "; the last bin also holds the later ones, up to " + IntToText(histogram.Parameters().Generations);
}

// One of the two histograms: its counts, their expectation and its look.
struct Panel {
    const char* Title;
    const std::vector<std::uint64_t>& Counts;
    const std::vector<double>& Expected;  // empty without the chain
    Rgb Colour;
};

// The legend right of a panel's title: a bar sample, and a line sample where the chain is known.
void AddPanelLegend(Drawing& drawing, const Panel& panel, int top, const TextMeasure& measure) {
    const int lineHeight = measure.LineHeight(Face::Window);
    const std::string experiment = "this experiment";
    const std::string chain = "expected by the exact chain";
    int left = kReplicatePictureWidth - kMargin - kSwatch - kLegendGap - measure.Advance(Face::Window, experiment);
    if (!panel.Expected.empty()) {
        left -= 2 * kLegendGap + kLegendSample + measure.Advance(Face::Window, chain);
    }
    drawing.emplace_back(FillRect{Box{left, top + (lineHeight - kSwatch) / 2, kSwatch, kSwatch}, panel.Colour});
    left += kSwatch + kLegendGap;
    drawing.emplace_back(LineText(experiment, left, top, Face::Window, measure));
    if (panel.Expected.empty()) return;
    left += measure.Advance(Face::Window, experiment) + 2 * kLegendGap;
    const int middle = top + lineHeight / 2;
    drawing.emplace_back(Polyline{{{left, middle}, {left + kLegendSample, middle}}, kExpectedMarkColour, kExpectedPen});
    drawing.emplace_back(LineText(chain, left + kLegendSample + kLegendGap, top, Face::Window, measure));
}

// The highest bar or expected count of either panel, at least 1.
double HighestCount(const AbsorptionHistogram& histogram, const std::vector<double>& fixed,
                    const std::vector<double>& lost) {
    double highest = 1.0;
    for (const auto* counts : {&histogram.FixedCounts(), &histogram.LostCounts()}) {
        for (std::uint64_t n : *counts) highest = std::max(highest, static_cast<double>(n));
    }
    for (const auto* expected : {&fixed, &lost}) {
        for (double n : *expected) highest = std::max(highest, n);
    }
    return highest;
}

// A panel under its title at top, its value axis 0..highest; returns the row under its labels.
int AddPanel(Drawing& drawing, const Panel& panel, const AbsorptionHistogram& histogram, double highest, int top,
             int height, bool caption, const TextMeasure& measure) {
    drawing.emplace_back(LineText(panel.Title, kMargin, top, Face::Window, measure));
    AddPanelLegend(drawing, panel, top, measure);
    top += measure.LineHeight(Face::Window) + kSectionGap;
    const int width = histogram.Bins() * histogram.BinWidth();
    const int labelWidth = measure.Advance(Face::Chart, FormatAxisValue(highest, kFormat));
    const int left = kMargin + labelWidth + kAxisLabelRoom;
    const Box area{left, top, kReplicatePictureWidth - kMargin - left, height};
    const PlotAxes axes(area, {0.0, static_cast<double>(width)}, {0.0, highest}, true, true, kFormat, measure);
    axes.Draw(drawing, caption ? AxisCaption(histogram) : std::string());
    drawing.emplace_back(Clip{area});
    const int base = axes.Row(0.0);
    for (std::size_t b = 0; b < panel.Counts.size(); ++b) {
        if (panel.Counts[b] == 0) continue;
        const double from = static_cast<double>(b) * histogram.BinWidth();
        const int barLeft = axes.Column(from) + 1;
        const int barRight = axes.Column(from + histogram.BinWidth());
        const int barTop = axes.Row(static_cast<double>(panel.Counts[b]));
        // A column of white between neighbours keeps the bars apart.
        const Box bar{barLeft, barTop, std::max(1, barRight - barLeft), base - barTop};
        drawing.emplace_back(FillRect{bar, panel.Colour});
    }
    if (!panel.Expected.empty()) {
        Polyline line{{}, kExpectedMarkColour, kExpectedPen};
        for (std::size_t b = 0; b < panel.Expected.size(); ++b) {
            const double middle = (static_cast<double>(b) + 0.5) * histogram.BinWidth();
            line.Points.push_back(Point{axes.Column(middle), axes.Row(panel.Expected[b])});
        }
        if (line.Points.size() == 1) line.Points.push_back(line.Points.front());
        drawing.emplace_back(std::move(line));
    }
    drawing.emplace_back(Clip{});
    return caption ? axes.CaptionBottom() : axes.LabelsBottom();
}

void AddHistograms(Drawing& drawing, AbsorptionHistogram& histogram, int top, const TextMeasure& measure) {
    const std::string note = NoChainSentence(histogram);
    if (!note.empty()) {
        const Box area{kMargin, top, kReplicatePictureWidth - 2 * kMargin, 2 * measure.LineHeight(Face::Window)};
        top = AddParagraph(drawing, note, area, Face::Window, measure) + kSectionGap;
    }
    const std::vector<double> fixed = histogram.ExpectedFixed();
    const std::vector<double> lost = histogram.ExpectedLost();
    const double highest = HighestCount(histogram, fixed, lost);
    // Each panel's title and labels, the gap between them and the caption
    // under the second; the plotting areas share the rest.
    const int title = measure.LineHeight(Face::Window) + kSectionGap;
    const int fixedRows =
        2 * title + PlotAxes::RowsBelow(false, measure) + kPanelGap + PlotAxes::RowsBelow(true, measure);
    const int height = std::min(kMaxHistogramHeight, (kReplicatePictureHeight - kMargin - top - fixedRows) / 2);
    top = AddPanel(drawing, {"Generation of fixation for A", histogram.FixedCounts(), fixed, kFstColour}, histogram,
                   highest, top, height, false, measure);
    AddPanel(drawing, {"Generation of loss", histogram.LostCounts(), lost, kHeterozygosityColour}, histogram, highest,
             top + kPanelGap, height, true, measure);
}

// The bin holding the most of counts, and its generations in words.
std::string BusiestBin(const std::vector<std::uint64_t>& counts, const std::vector<double>& expected,
                       const AbsorptionHistogram& histogram) {
    const auto most = std::max_element(counts.begin(), counts.end());
    if (most == counts.end() || *most == 0) return "none";
    const auto b = static_cast<int>(most - counts.begin());
    const int first = histogram.BinStart(b);
    std::string text = "most in generations " + IntToText(first) + " to " +
                       IntToText(first + histogram.BinWidth() - 1) + ", " + IntToText(static_cast<long long>(*most)) +
                       " demes";
    if (!expected.empty()) {
        text += " (" + FormatAxisValue(expected[static_cast<std::size_t>(b)], kFormat) + " expected)";
    }
    return text;
}

}  // namespace

Drawing ReplicateDrawing(const ReplicateTally& tally, AbsorptionHistogram& histogram, std::uint32_t requested,
                         const TextMeasure& measure, bool running) {
    Drawing drawing;
    drawing.emplace_back(FillRect{Box{0, 0, kReplicatePictureWidth, kReplicatePictureHeight}, kPictureBackground});
    drawing.emplace_back(LineText(TitleOf(tally, histogram, requested), kMargin, kTitleTop, Face::Window, measure));
    const int summaryTop = kTitleTop + measure.LineHeight(Face::Window) + kSectionGap / 2;
    const int top = AddSummary(drawing, tally, requested, running, summaryTop, measure);
    AddHistograms(drawing, histogram, top + kSectionGap, measure);
    return drawing;
}

std::string ReplicateDescription(const ReplicateTally& tally, AbsorptionHistogram& histogram,
                                 std::uint32_t requested, bool running) {
    std::string text = TitleOf(tally, histogram, requested) + ". ";
    if (tally.Replicates() == 0) return text + "No replicate done yet.";
    if (tally.Replicates() < requested) text += StateSentence(tally, requested, running) + " ";
    for (const ReportRow& row : ReportRows(ReplicateReportText(tally))) {
        text += (row.Label.empty() ? "" : row.Label + " ") + row.Value + ". ";
    }
    const std::string note = NoChainSentence(histogram);
    if (!note.empty()) text += note + " ";
    const std::vector<double> fixed = histogram.ExpectedFixed();
    const std::vector<double> lost = histogram.ExpectedLost();
    text += AxisCaption(histogram) + ". Generation of fixation for A: " +
            BusiestBin(histogram.FixedCounts(), fixed, histogram) + ". ";
    text += "Generation of loss: " + BusiestBin(histogram.LostCounts(), lost, histogram) + ".";
    return text;
}

std::string TimeLeftText(std::uint32_t done, std::uint32_t count, double elapsedSeconds) {
    if (done == 0 || done >= count) return "";
    // The pieces so far set the pace of the rest.
    const double left = elapsedSeconds / done * (count - done);
    constexpr double kSecondsShown = 90.0;  // longer waits are told in minutes
    if (left > kSecondsShown) return ", about " + IntToText(std::lround(left / 60.0)) + " min left";
    return ", about " + IntToText(std::max(1L, std::lround(left))) + " s left";
}

std::string ReplicateProgressText(std::uint32_t done, std::uint32_t requested, double elapsedSeconds) {
    return IntToText(done) + " of " + Replicates(requested) + TimeLeftText(done, requested, elapsedSeconds);
}

}  // namespace kirvo::drawing
