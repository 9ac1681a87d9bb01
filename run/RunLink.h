// A run written into the fragment of a link to the page, and read back: the
// four texts as typed and the seed, under kirvo's option names:
// "#demes=10&size=20&initial-q=0.5&generations=100&seed=123".
//
// A link replays the same run wherever it is opened: an Initial Q that is a
// decimal number is written with a point, whatever the decimal separator of
// the window that made the link, and read back with the separator of the
// window that opens it ("0,37" in a German window is "0.37" in the link and
// "0.37" in an English one). Every other text travels exactly as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Records.h"

namespace kirvo {

// What a link's fragment gives.
struct LinkedRun {
    ParameterTexts Texts;               // the four texts, as the reading window's boxes take them
    std::optional<std::uint64_t> Seed;  // the run's seed; none: the boxes wait for Run
    std::optional<std::uint32_t> Replicates;  // replicates=R: Repeat Run runs R replicates from Seed (the clock's without one)
    bool AllTexts = false;              // whether the fragment named all four texts
};

// The fragment, "#" first, of the run of texts and seed, typed in a window
// whose decimal separator is `separator`: every byte of a text but
// A-Z a-z 0-9 - . _ ~ written as %XX (UTF-8 bytes, capital hex).
// With replicates, "&replicates=R" follows the seed: the experiment of R
// replicates whose base seed is seed, as kirvo --replicates R --seed seed.
std::string LinkFragment(const ParameterTexts& texts, std::uint64_t seed, const std::string& separator,
                         std::optional<std::uint32_t> replicates = std::nullopt);

// The fragment of the setup of texts, without a seed: the page it opens
// waits for Run with the four texts in its boxes (a class's shared setup).
std::string SetupFragment(const ParameterTexts& texts, const std::string& separator);

// The texts and seed a fragment (with or without its "#") gives to a window
// whose decimal separator is `separator`. Decoded as a browser decodes a
// query: %XX escapes, "+" a space, a broken escape kept as it is, keys
// decoded as values are; bytes that are not UTF-8, and NUL, which no box can
// hold, become U+FFFD. A key other than the five is ignored, a missing text
// keeps the one of boxes, a repeated key (the seed too) takes its last value.
// Throws UsageError with kirvo's message for a seed --seed would refuse, or
// a replicates count --replicates would refuse.
LinkedRun ReadLinkFragment(const std::string& fragment, const ParameterTexts& boxes, const std::string& separator);

// text as a link carries it: a decimal number typed with `separator` (one
// that Initial Q's box reads, holding the separator) with a point in its
// place; any other text as it is.
std::string LinkDecimal(const std::string& text, const std::string& separator);

// A link's text for a window whose separator is `separator`: a decimal number
// written with a point, or with a comma as links once carried it, with
// `separator` in its place; any other text as it is.
std::string WindowDecimal(const std::string& text, const std::string& separator);

}  // namespace kirvo
