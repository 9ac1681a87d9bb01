/*
 * Puts a run's figures into sentences for assistive technology. SummaryTexts turns the raw values
 * into four strings, and SummarySentence joins them with captions read from the main window's
 * layout. The plot description and the end-of-run announcement both embed that sentence, so a
 * change to its wording reaches both. The chart description is built separately, from the class
 * counts.
 */
#include "RunDescription.h"

#include "DistributionChart.h"
#include "Extended.h"
#include "NumberTexts.h"
#include "WindowLayouts.h"

namespace kirvo::drawing {
namespace {

// The caption of a main-window label.
std::string Caption(std::string_view label) { return std::string(FindControl(MainWindowLayout(), label).Text); }

}  // namespace

RunSummaryTexts SummaryTexts(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary,
                             const std::string& separator) {
    // SummarySentence pairs these with Label11 to Label14 by index, so swapping two here would put
    // a value under the wrong caption.
    return {{IntToText(generation), IntToText(fixedDemes), RealToText(Widen(summary.AverageQ), separator),
             RealToText(Widen(summary.Fst), separator)}};
}

std::string PlotDescription(const RunParameters& run, const RunSummaryTexts& summary, const std::string& separator) {
    std::string text = "Q of " + IntToText(run.DemeCount) + " demes of size " + IntToText(run.DemeSize) +
                       " from Initial Q " + RealToText(Widen(run.InitialQ), separator) + " over " +
                       IntToText(run.Generations) + " generations. " + Caption("Label10") + ": ";
    // The summary sentence comes without a full stop; its callers add it.
    return text + SummarySentence(summary) + ".";
}

std::string SummarySentence(const RunSummaryTexts& summary) {
    // The summary line's captions stand left of their values, Label11..Label14.
    constexpr std::array<std::string_view, 4> kCaptions = {"Label11", "Label12", "Label13", "Label14"};
    std::string text;
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        text += (i > 0 ? ", " : "") + Caption(kCaptions[i]) + " " + summary.Values[i];
    }
    return text;
}

std::string RunEndAnnouncement(bool stopped, const RunSummaryTexts& summary) {
    return (stopped ? "Run stopped. " : "Run over. ") + SummarySentence(summary) + ".";
}

std::string ChartDescription(const FrequencyClasses& classes, const std::string& separator) {
    std::string text = "No. of demes in each class of Q: ";
    const std::vector<ChartPoint> points = ClassPoints(classes.Count, separator);
    for (std::size_t j = 0; j < points.size(); ++j) {
        // The semicolon keeps classes apart where the decimal separator is a comma, as in "0,1: 0;
        // 0,2: 3".
        text += (j > 0 ? "; " : "") + points[j].Label + ": " + RealToText(Widen(points[j].Y), separator);
    }
    return text + ".";
}

}  // namespace kirvo::drawing
