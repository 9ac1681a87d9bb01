// The "Repeat Run" window's picture, as drawing operations: the summary of
// the experiment (kirvo --replicates's, the same numbers and verdicts) and
// the histogram of the generations in which demes were fixed for A and
// lost, with the exact chain's expected counts over the bars. The desktop
// window, the page's panel and kirvo --image-part replicates draw it.
#pragma once

#include <cstdint>
#include <string>

#include "AbsorptionHistogram.h"
#include "DrawOp.h"
#include "ReplicateTally.h"
#include "TextMeasure.h"

namespace kirvo::drawing {

// The picture's designed size, logical pixels.
inline constexpr int kReplicatePictureWidth = 640;
inline constexpr int kReplicatePictureHeight = 520;

// The picture of an experiment of `requested` replicates of which the
// tally and the histogram hold the ones done, kReplicatePictureWidth x
// kReplicatePictureHeight on white. With fewer done the picture says the
// experiment is running (running) or was stopped.
Drawing ReplicateDrawing(const ReplicateTally& tally, AbsorptionHistogram& histogram, std::uint32_t requested,
                         const TextMeasure& measure, bool running = false);

// What the picture says, for a screen reader.
std::string ReplicateDescription(const ReplicateTally& tally, AbsorptionHistogram& histogram,
                                 std::uint32_t requested, bool running = false);

// The progress line beside the bar: "37 of 100 replicates, about 12 s
// left" (no time left before the first is done or after the last; minutes
// past 90 s).
std::string ReplicateProgressText(std::uint32_t done, std::uint32_t requested, double elapsedSeconds);

// ", about 12 s left" after done of count pieces took elapsedSeconds, at
// their pace (minutes past 90 s); "" before the first or after the last.
std::string TimeLeftText(std::uint32_t done, std::uint32_t count, double elapsedSeconds);

}  // namespace kirvo::drawing
