#include "RunDescription.h"

#include "Extended.h"
#include "NumberTexts.h"

namespace kirvo {
namespace {

// The summary line's captions, in the order of RunSummaryTexts::Values.
constexpr std::array<const char*, 4> kSummaryCaptions = {"Generation", "Fix Demes", "Average Q", "Fst"};

}  // namespace

RunSummaryTexts SummaryTexts(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary,
                             const std::string& separator) {
    return {{IntToText(generation), IntToText(fixedDemes), RealToText(Widen(summary.AverageQ), separator),
             RealToText(Widen(summary.Fst), separator)}};
}

std::string ClassLabel(int j, const std::string& separator) {
    return RealToText(Extended(j) / Extended(10), separator);
}

std::string PlotDescription(const RunParameters& run, const RunSummaryTexts& summary, const std::string& separator) {
    std::string text = "Q of " + IntToText(run.DemeCount) + " demes of size " + IntToText(run.DemeSize) +
                       " from Initial Q " + RealToText(Widen(run.InitialQ), separator) + " over " +
                       IntToText(run.Generations) + " generations. Result Summary: ";
    for (std::size_t i = 0; i < kSummaryCaptions.size(); ++i) {
        text += std::string(i > 0 ? ", " : "") + kSummaryCaptions[i] + " " + summary.Values[i];
    }
    return text + ".";
}

std::string ChartDescription(const FrequencyClasses& classes, const std::string& separator) {
    std::string text = "No. of demes in each class of Q: ";
    for (int j = 0; j < kClassCount; ++j) {
        text += (j > 0 ? "; " : "") + ClassLabel(j, separator) + ": " +
                RealToText(Widen(classes.Count[static_cast<std::size_t>(j)]), separator);
    }
    return text + ".";
}

}  // namespace kirvo
