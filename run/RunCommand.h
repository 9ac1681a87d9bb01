// A run written as the kirvo command that makes it again:
// "kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 123".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Records.h"

namespace kirvo {

// The command for the run of texts and seed, each text one word of a POSIX
// shell. separator: the decimal separator the texts were read with. kirvo
// reads Initial Q with its own locale's separator, so the window's separator
// is written as "." and a command whose Initial Q holds a point or a comma
// runs kirvo under LC_ALL=C: the same run (or the same error) in every locale.
// With replicates, " --replicates R" ends it: the experiment whose base seed is seed.
std::string RunCommand(const ParameterTexts& texts, std::uint64_t seed, const std::string& separator,
                       std::optional<std::uint32_t> replicates = std::nullopt);

// text as one word of a POSIX shell: as it is when it holds only letters,
// digits and _ - . , : / + @ % =, else in single quotes ("'" as '\'').
std::string ShellWord(const std::string& text);

}  // namespace kirvo
