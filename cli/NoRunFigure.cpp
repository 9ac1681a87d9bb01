// kirvo built without the windows: no figures.
#include "RunFigure.h"

#include "SimulationError.h"

namespace kirvo::cli {

void WriteRunFigure(const ParameterTexts&, std::uint64_t, const std::string&, std::uint32_t, FigurePart) {
    throw SimulationError("kirvo: figures need the windows build (this kirvo was built without Qt)");
}

}  // namespace kirvo::cli
