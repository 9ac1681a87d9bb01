#include "Simulation.h"


#include "BitCast.h"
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

// Whether a and b are the same double, bit for bit.
bool SameBits(double a, double b) { return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b); }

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
    Seed = FixedSeed ? *FixedSeed : RandomSource::ClockSeed();
    Random.Seed(Seed);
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
    const auto first = static_cast<std::size_t>(deme);
    const auto last = static_cast<std::size_t>(Parameters.DemeCount);
    for (std::size_t i = first; i <= last; ++i) {
        // A deme at an end draws no copies, and so reads no bit.
        drawn_[i] = State.Segregating[i] == 1 ? DemeDraw{ThresholdFor(State.Q[i]), copies, 0} : DemeDraw{};
        drawnQ_[i] = State.Q[i];
    }
    Random.CountDemes({drawn_.data() + first, last + 1 - first});
    WorkAhead(first);
}

void Simulation::WorkAhead(std::size_t first) {
    const std::uint32_t copies = 2u * Parameters.DemeSize;
    const auto last = static_cast<std::size_t>(Parameters.DemeCount);
    drawnFixation_ = State.FixationThreshold;
    drawnLoss_ = State.LossThreshold;
    // 2N >= 2 for a drawn deme: a deme size of 0 never gets past the reset.
    if (copies == tabledCopies_) {
        for (std::size_t i = first; i <= last; ++i) {
            addedQ_[i] = drawn_[i].Copies == 0 ? State.Q[i] : frequencies_[drawn_[i].Count];
        }
    } else {
        for (std::size_t i = first; i <= last; ++i) {
            addedQ_[i] = drawn_[i].Copies == 0 ? State.Q[i] : CountOverCopies(drawn_[i].Count, copies);
        }
    }
    // Selections rather than branches: near the ends a deme fixes or not at random.
    for (std::size_t i = first; i <= last; ++i) {
        const bool drawn = drawn_[i].Copies != 0;
        const bool fixed = drawn && addedQ_[i] >= drawnFixation_;
        const double q = fixed ? 1.0 : addedQ_[i];
        const bool lost = drawn && q <= drawnLoss_;
        addedQ_[i] = lost ? 0.0 : q;
        ends_[i] = static_cast<std::uint8_t>(int{fixed} + int{lost});
    }
    AddUpAhead(first, last);
}

void Simulation::AddUpAhead(std::size_t first, std::size_t last) {
    const DemeSums now{State.SumQ, State.SumQ2};
    AddDemes(now, addedQ_.data() + first, last + 1 - first, sumsAfter_.data() + first);
    sumsBefore_[first] = now;
    for (std::size_t i = first + 1; i <= last; ++i) sumsBefore_[i] = sumsAfter_[i - 1];
}

inline bool Simulation::ReadyAhead(std::size_t i, double q) const {
    return drawn_[i].Copies == 2u * Parameters.DemeSize && SameBits(q, drawnQ_[i]) &&
           SameBits(drawnFixation_, State.FixationThreshold) && SameBits(drawnLoss_, State.LossThreshold);
}

void Simulation::PrepareAhead(int deme, double q) {
    const auto i = static_cast<std::size_t>(deme);
    // Another Q with the same threshold draws the same copies.
    if (drawn_[i].Copies != 2u * Parameters.DemeSize || drawn_[i].Threshold != ThresholdFor(q)) {
        DrawAhead(deme);
    } else {
        WorkAhead(i);
    }
}

inline void Simulation::AddToSums(std::size_t deme, double q) {
    const DemeSums now{State.SumQ, State.SumQ2};
    const bool ahead = SameBits(q, addedQ_[deme]) && SameBits(now.SumQ, sumsBefore_[deme].SumQ) &&
                       SameBits(now.SumQ2, sumsBefore_[deme].SumQ2);
    if (!ahead) SumAhead(deme, q);
    State.SumQ = sumsAfter_[deme].SumQ;
    State.SumQ2 = sumsAfter_[deme].SumQ2;
}

void Simulation::SumAhead(std::size_t deme, double q) {
    addedQ_[deme] = q;
    // Later demes whose Q is known: those at an end keep theirs, and those
    // drawn ahead have theirs settled.
    std::size_t last = deme;
    while (last < Parameters.DemeCount && (State.Segregating[last + 1] == 0 || drawn_[last + 1].Copies != 0)) {
        ++last;
        if (State.Segregating[last] == 0) addedQ_[last] = State.Q[last];
    }
    AddUpAhead(deme, last);
}

void Simulation::GenerationStep(int deme) {
    const auto i = static_cast<std::size_t>(deme);
    double q = State.Q[i];
    if (State.Segregating[i] == 1) {
        // Drawn and settled ahead for this deme with this very Q, or drawn or settled now with the rest.
        if (!ReadyAhead(i, q)) PrepareAhead(deme, q);
        drawn_[i].Copies = 0;
        q = addedQ_[i];
        State.FixedDemes = static_cast<std::uint8_t>(State.FixedDemes + ends_[i]);
        State.Segregating[i] = ends_[i] == 0 ? 1 : 0;
        State.Q[i] = q;
    }
    AddToSums(i, q);
}

}  // namespace kirvo
