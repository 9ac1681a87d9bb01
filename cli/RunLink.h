// A run written into the fragment of a link to the page, and read back: the
// four texts exactly as typed and the seed, under kirvo's option names:
// "#demes=10&size=20&initial-q=0.5&generations=100&seed=123".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Records.h"

namespace kirvo::cli {

// What a link's fragment gives.
struct LinkedRun {
    ParameterTexts Texts;               // the four texts, as typed in the boxes
    std::optional<std::uint64_t> Seed;  // the run's seed; none: the boxes wait for Run
};

// The fragment, "#" first, of the run of texts and seed: every byte of a
// text but A-Z a-z 0-9 - . _ ~ written as %XX (UTF-8 bytes, capital hex).
std::string LinkFragment(const ParameterTexts& texts, std::uint64_t seed);

// The texts and seed a fragment (with or without its "#") gives, decoded as
// a browser decodes a query (%XX escapes, "+" a space, a broken escape kept as
// it is). A key other than the five is ignored, a missing text keeps the one
// of boxes, a repeated key takes its last value. Throws UsageError with
// kirvo's message for a seed --seed would refuse.
LinkedRun ReadLinkFragment(const std::string& fragment, const ParameterTexts& boxes);

}  // namespace kirvo::cli
