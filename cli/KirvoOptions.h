// The command line of kirvo, the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Records.h"
#include "SamplingKernel.h"
#include "UsageError.h"
#include "WholeNumber.h"

namespace kirvo::cli {

// The part of the main window a figure shows.
enum class FigurePart {
    Window,  // the whole client area
    Plot,    // the plot box alone
    Chart,   // the chart alone
    Theory,      // the "Compare with Theory" picture of the run
    Replicates,  // the "Repeat Run" picture of the experiment (with --replicates)
};

struct KirvoOptions {
    ParameterTexts Texts;                            // the four parameter texts, as typed in the boxes
    std::optional<std::uint64_t> Seed;               // fixed seed; none: from the clock
    std::uint32_t Every = 1;                         // print every Every-th generation (and the last), >= 1
    std::optional<SamplingKernel> Kernel;            // vector code for the draws; none: the fastest
    bool DemesQ = false;                             // add every deme's Q to each printed line
    bool Csv = false;                                // CSV with shortest round-trip reals
    bool CsvComments = false;                        // a first "# seed: N" comment line
    bool Theory = false;                             // add the expected values of drift theory
    std::optional<std::uint32_t> Replicates;         // run this many independent runs, 1..1000000
    std::optional<std::string> Pool;                 // replay and pool the run links of this file ("-": stdin)
    std::uint32_t Threads = 0;                       // threads for the replicates, 1..kMaxThreads; 0: every core
    std::optional<std::string> Image;                // write the main window's picture to this file
    std::uint32_t ImageScale = 1;                    // a PNG's pixels per window pixel, 1..kMaxImageScale
    FigurePart ImagePart = FigurePart::Window;       // what the figure shows
    bool Lines = true;                               // print the run's lines (off for --image alone)
    bool DryRun = false;                             // convert and check the texts only
    bool Help = false;                               // print the usage and stop
    bool Version = false;                            // print the version and stop
};

// A command line that cannot be understood; the text says why.
using kirvo::UsageError;

// The texts the boxes hold when the program starts; Initial Q written with
// the user's decimal separator, as the box shows it.
ParameterTexts DefaultTexts(const std::string& decimalSeparator);

// Parses the arguments after the program name; throws UsageError.
KirvoOptions ParseOptions(const std::vector<std::string>& arguments, const std::string& decimalSeparator = ".");

// Largest --image-scale: four times 96 dpi is as sharp as any projector needs.
inline constexpr std::uint32_t kMaxImageScale = 4;

// The usage text printed by --help.
std::string UsageText();

}  // namespace kirvo::cli
