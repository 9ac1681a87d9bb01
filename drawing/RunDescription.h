// What a run shows in words: the summary line's values and the descriptions
// given to assistive technology after a run. One definition for the desktop
// window and the page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Records.h"

namespace kirvo::drawing {

// The descriptions before the first run.
inline constexpr const char* kNoRunDescription = "No run yet.";
inline constexpr const char* kNoBarsDescription = "No bars yet.";

// The summary line's four values as the labels show them: generation, fixed
// demes, average Q, Fst.
struct RunSummaryTexts {
    std::array<std::string, 4> Values;  // "" before the first generation
};

// The summary line's values in the number texts, with `separator`.
RunSummaryTexts SummaryTexts(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary,
                             const std::string& separator);

// The plot's description: "Q of 10 demes of size 20 from Initial Q 0.5 over
// 100 generations. Result Summary: Generation 100, Fix Demes 7, Average Q
// 0.6, Fst 0.55." — the run's parameters, then the summary line with the
// main window's captions.
std::string PlotDescription(const RunParameters& run, const RunSummaryTexts& summary, const std::string& separator);

// The summary line in words with the main window's captions: "Generation
// 100, Fix Demes 7, Average Q 0.6, Fst 0.55".
std::string SummarySentence(const RunSummaryTexts& summary);

// What a screen reader is told once when a run ends: "Run over. Generation
// 100, Fix Demes 7, Average Q 0.6, Fst 0.55." or, stopped by the user,
// "Run stopped. Generation 37, …".
std::string RunEndAnnouncement(bool stopped, const RunSummaryTexts& summary);

// The chart's description, each class with its bar's label: "No. of demes in
// each class of Q: 0: 3; 0.1: 0; …; 1: 4."
std::string ChartDescription(const FrequencyClasses& classes, const std::string& separator);

}  // namespace kirvo::drawing
