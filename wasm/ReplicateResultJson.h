// One replicate's result as JSON, the form in which the page's workers hand
// results to the one that adds them: every field, so that the tally and the
// histogram add exactly what a replicate run in the adding module would.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ReplicateExperiment.h"

namespace kirvo::wasm {

// {"replicate":…,"seed":"…","generation":…,"fixedDemes":…,"fixedA":…,"lost":…,
// "averageQ":…,"fst":…,"fixationSum":"…","fixationSum2":"…","lossSum":"…",
// "lossSum2":"…","fixedAt":[…],"lostAt":[…]}: 64-bit numbers as decimal
// strings (a JavaScript number holds 53 bits), reals in their shortest
// round-trip form, fixedAt and lostAt the first FixedA and Lost entries.
std::string ReplicateResultJson(const ReplicateResult& result);

// The result that text (as ReplicateResultJson writes it, keys in its order)
// stands for; none for any other text or a value out of its field's range.
std::optional<ReplicateResult> ReadReplicateResultJson(std::string_view text);

}  // namespace kirvo::wasm
