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

// A new Q: count / copies in extended precision, rounded to double; copies >= 1.
double CountOverCopies(std::uint32_t count, std::uint32_t copies) {
    return static_cast<double>(static_cast<Extended>(count) / static_cast<Extended>(copies));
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
    drawn_.fill({});
    State.FixedDemes = 0;
    const bool atEnd = Parameters.InitialQ == 0.0 || Parameters.InitialQ == 1.0;
    for (int i = 1; i <= Parameters.DemeCount; ++i) {
        State.Q[static_cast<std::size_t>(i)] = Parameters.InitialQ;
        State.Segregating[static_cast<std::size_t>(i)] = atEnd ? 0 : 1;
    }
    const std::uint32_t copies = 2u * Parameters.DemeSize;
    tabledCopies_ = 0;
    if (copies >= 2 && copies <= kTabledCopies) {
        for (std::uint32_t count = 0; count <= copies; ++count) frequencies_[count] = CountOverCopies(count, copies);
        tabledCopies_ = copies;
    }
    const std::int32_t fourN = 4 * std::int32_t{Parameters.DemeSize};
    const Extended x = CheckedDivide(1.0, static_cast<Extended>(fourN));
    State.FixationThreshold = static_cast<double>(1.0 - x);
    State.LossThreshold = static_cast<double>(x);
}

void Simulation::ResetSums() {
    State.SumQ = 0.0;
    State.SumQ2 = 0.0;
}

void Simulation::DrawAhead(int deme) {
    const std::uint32_t copies = 2u * Parameters.DemeSize;
    for (int d = deme; d <= Parameters.DemeCount; ++d) {
        const auto i = static_cast<std::size_t>(d);
        // A deme at an end draws no copies, and so reads no bit.
        drawn_[i] = State.Segregating[i] == 1 ? DemeDraw{ThresholdFor(State.Q[i]), copies, 0} : DemeDraw{};
    }
    const auto first = static_cast<std::size_t>(deme);
    Random.CountDemes({drawn_.data() + first, static_cast<std::size_t>(Parameters.DemeCount) + 1 - first});
}

void Simulation::GenerationStep(int deme) {
    const auto i = static_cast<std::size_t>(deme);
    double q = State.Q[i];
    if (State.Segregating[i] == 1) {
        const std::uint32_t copies = 2u * Parameters.DemeSize;
        // Drawn ahead for this deme with this very Q, or drawn now with the rest.
        if (drawn_[i].Copies != copies || drawn_[i].Threshold != ThresholdFor(q)) DrawAhead(deme);
        const std::uint32_t count = drawn_[i].Count;
        drawn_[i].Copies = 0;
        // 2N >= 2 here: a deme size of 0 never gets past the reset.
        q = copies == tabledCopies_ ? frequencies_[count] : CountOverCopies(count, copies);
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
