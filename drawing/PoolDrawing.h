// The "Class Experiment" window's picture, as drawing operations: for each
// parameter set side by side (at most kPoolPictureGroups; the rest are in the
// table and the CSV) the pooled histogram of every deme of every run, fixed
// for A and lost against q0 and 1 - q0, and the mean heterozygosity against
// theory. The desktop window, the page's panel and kirvo --pool --image draw it.
#pragma once

#include <cstdint>
#include <string>

#include "ClassPool.h"
#include "DrawOp.h"
#include "TextMeasure.h"

namespace kirvo::drawing {

// The picture's designed size, logical pixels.
inline constexpr int kPoolPictureWidth = 720;
inline constexpr int kPoolPictureHeight = 400;

// Parameter sets drawn side by side.
inline constexpr int kPoolPictureGroups = 3;

// The picture of the runs pool has added, kPoolPictureWidth x
// kPoolPictureHeight on white: a first line on where the replay stands
// (running: it goes on; with fewer than ReplayCount() added and not
// running it was stopped; before any link, what to do), then a panel per
// drawn set: its numbers, runs and demes, the histogram of its demes per
// class of Q as percentages of all its demes (one axis for every panel, up
// to the highest bar's next multiple of 10 %), fixed for A and lost with
// their 95 % intervals against q0 and 1 - q0, and the mean heterozygosity
// against theory. Numbers are written with pool.Separator().
Drawing PoolDrawing(const ClassPool& pool, const TextMeasure& measure, bool running = false);

// What the picture says, for a screen reader: the same sentences, and
// every class's percentage in place of the bars.
std::string PoolDescription(const ClassPool& pool, bool running = false);

// The progress line beside the bar: "12 of 30 runs replayed, about 4 s left"
// (as ReplicateProgressText words its time).
std::string PoolProgressText(std::uint32_t done, std::uint32_t count, double elapsedSeconds);

}  // namespace kirvo::drawing
