// The main window's picture of a run, for kirvo --image.
#pragma once

#include <cstdint>
#include <string>

#include "AbsorptionHistogram.h"
#include "ClassPool.h"
#include "KirvoOptions.h"
#include "ReplicateTally.h"
#include "Records.h"

namespace kirvo::cli {

// part Theory: the "Compare with Theory" window's picture of that run.
// Runs texts with seed through the real main window (offscreen, on a screen
// scaled by scale, 1..kMaxImageScale) and writes part of its picture to
// path: ".png" the pixels, ".svg" or ".pdf" the same figure in vectors.
// Throws SimulationError with the message to show: the run's error, an
// unknown file kind, a file that cannot be written, or, in a build without
// the windows, that figures need them.
void WriteRunFigure(const ParameterTexts& texts, std::uint64_t seed, const std::string& path, std::uint32_t scale,
                    FigurePart part);

// The "Repeat Run" window's picture of an experiment of `requested`
// replicates whose results tally and histogram hold, written to path as
// WriteRunFigure writes (kirvo --replicates R --image F --image-part
// replicates); the same errors.
void WriteReplicateFigure(const ReplicateTally& tally, AbsorptionHistogram& histogram, std::uint32_t requested,
                          const std::string& path, std::uint32_t scale);

// The "Class Experiment" window's picture of the runs pool holds, written to
// path as WriteRunFigure writes (kirvo --pool FILE --image F); the same errors.
void WritePoolFigure(const ClassPool& pool, const std::string& path, std::uint32_t scale);

}  // namespace kirvo::cli
