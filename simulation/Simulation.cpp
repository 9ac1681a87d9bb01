#include "Simulation.h"

#include "FloatingPoint.h"
#include "NumberTexts.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

// The integer text of a box, checked against its range; the message quotes
// the text as typed ("$FFFFFFFF", not "-1"). Zero passes: it fails later at
// the step that divides by it.
std::int32_t InRange(const std::string& text, std::int32_t top, const char* box) {
    const std::int32_t value = TextToInt(text);
    if (value < 0 || value > top) {
        throw SimulationError(std::string(box) + " must be from 1 to " + std::to_string(top) + "; '" + text +
                              "' is out of range");
    }
    return value;
}

}  // namespace

void Simulation::ReadRunParameters(const ParameterTexts& texts) {
    Parameters.DemeCount =
        static_cast<std::uint8_t>(InRange(texts.DemeCount, kMaxDemes, "No of Demes"));
    Parameters.DemeSize = static_cast<std::uint16_t>(InRange(texts.DemeSize, 16383, "Deme size"));
    Parameters.InitialQ = CheckedStore(TextToReal(texts.InitialQ, DecimalSeparator));
    Parameters.Generations =
        static_cast<std::int16_t>(InRange(texts.Generations, 32767, "Generation"));
}

void Simulation::ResetPopulation() {
    Random.Seed(FixedSeed ? *FixedSeed : RandomSource::ClockSeed());
    State.FixedDemes = 0;
    const bool atEnd = Parameters.InitialQ == 0.0 || Parameters.InitialQ == 1.0;
    for (int i = 1; i <= Parameters.DemeCount; ++i) {
        State.Q[static_cast<std::size_t>(i)] = Parameters.InitialQ;
        State.Segregating[static_cast<std::size_t>(i)] = atEnd ? 0 : 1;
    }
    const std::int32_t fourN = 4 * std::int32_t{Parameters.DemeSize};
    const Extended x = CheckedDivide(1.0L, static_cast<Extended>(fourN));
    State.FixationThreshold = static_cast<double>(1.0L - x);
    State.LossThreshold = static_cast<double>(x);
}

void Simulation::ResetSums() {
    State.SumQ = 0.0;
    State.SumQ2 = 0.0;
}

void Simulation::GenerationStep(int deme) {
    const auto i = static_cast<std::size_t>(deme);
    double q = State.Q[i];
    if (State.Segregating[i] == 1) {
        const std::uint32_t copies = 2u * Parameters.DemeSize;
        const std::uint32_t count = Random.CountBelow(q, copies);
        // 2N >= 2 here: a deme size of 0 never gets past the reset.
        q = static_cast<double>(static_cast<Extended>(count) / static_cast<Extended>(copies));
        if (q >= State.FixationThreshold) {
            q = 1.0;
            ++State.FixedDemes;
            State.Segregating[i] = 0;
        }
        if (q <= State.LossThreshold) {
            q = 0.0;
            ++State.FixedDemes;
            State.Segregating[i] = 0;
        }
        State.Q[i] = q;
    }
    State.SumQ = static_cast<double>(Widen(State.SumQ) + q);
    State.SumQ2 = static_cast<double>(Widen(q) * q + State.SumQ2);
}

}  // namespace kirvo
