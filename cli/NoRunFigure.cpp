// kirvo built without the windows: no figures.
#include "RunFigure.h"

#include "SimulationError.h"

namespace kirvo::cli {
namespace {

// Holds the one message that all three writers below share.
[[noreturn]] void NoFigures() {
    throw SimulationError("kirvo: figures need the windows build (this kirvo was built without Qt)");
}

}  // namespace

// The parameters stay unnamed because none is read; their types must match RunFigure.h, or callers
// would not link.
void WriteRunFigure(const ParameterTexts&, std::uint64_t, const std::string&, std::uint32_t, FigurePart) {
    NoFigures();
}

void WriteReplicateFigure(const ReplicateTally&, AbsorptionHistogram&, std::uint32_t, const std::string&,
                          std::uint32_t) {
    NoFigures();
}

void WritePoolFigure(const ClassPool&, const std::string&, std::uint32_t) { NoFigures(); }

}  // namespace kirvo::cli
