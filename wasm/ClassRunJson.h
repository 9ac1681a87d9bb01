// One replayed run of a class experiment as JSON, the form in which the
// page's workers hand runs to the one that adds them: every field the pool
// adds, so that it adds exactly what a run replayed in the adding module would.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ClassPool.h"

namespace kirvo::wasm {

// {"replay":…,"generation":…,"fixedDemes":…,"fixedA":…,"lost":…,"averageQ":…,
// "fst":…,"heterozygosity":…,"classes":[11 counts]}: reals in their shortest
// round-trip form.
std::string ClassRunJson(const ClassRun& run);

// The run that text (as ClassRunJson writes it, keys in its order) stands
// for; none for any other text or a value out of its field's range.
std::optional<ClassRun> ReadClassRunJson(std::string_view text);

}  // namespace kirvo::wasm
