// The population summary of a generation: frequency classes, average Q, Fst.
#include "FloatingPoint.h"
#include "FrequencyClass.h"
#include "Simulation.h"

namespace kirvo {
namespace {

// The extended values nearest to 0.000001 and 0.999999 (each quotient is
// rounded once): Fst is computed only for averages between them.
constexpr Extended kLowestAverage = Extended(1) / Extended(1000000);
constexpr Extended kHighestAverage = Extended(999999) / Extended(1000000);

}  // namespace

void Simulation::CountClasses() {
    Classes.Count.fill(0.0);
    for (int i = 1; i <= Parameters.DemeCount; ++i) {
        const int j = FrequencyClassOf(State.Q[static_cast<std::size_t>(i)]);
        if (j >= 0) Classes.Count[static_cast<std::size_t>(j)] += 1.0;
    }
}

void Simulation::ComputeSummary() {
    const Extended n = Parameters.DemeCount;
    const double average = static_cast<double>(CheckedDivide(State.SumQ, n));
    const double variance = static_cast<double>(State.SumQ2 / n - Widen(average) * average);
    double fst = 0.0;
    if (kLowestAverage <= average && average <= kHighestAverage) {
        fst = static_cast<double>(Widen(variance) / ((1.0 - Widen(average)) * average));
    }
    Summary.AverageQ = average;
    Summary.Fst = fst;
}

}  // namespace kirvo
