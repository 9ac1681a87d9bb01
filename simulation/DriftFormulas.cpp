#include "DriftFormulas.h"

#include <algorithm>
#include <cmath>

namespace kirvo {
namespace {

double Clamped(double p) { return std::clamp(p, 0.0, 1.0); }

// (1 - 1/2N)^t, the share of heterozygosity drift leaves after t generations.
double Remaining(int copies, int generation) {
    return std::pow(1.0 - 1.0 / copies, static_cast<double>(generation));
}

}  // namespace

double ExpectedHeterozygosity(double p, int copies, int generation) {
    const double q = Clamped(p);
    return 2.0 * q * (1.0 - q) * Remaining(copies, generation);
}

double ExpectedFst(int copies, int generation) { return 1.0 - Remaining(copies, generation); }

double MeanFixationTime(int demeSize, double p) {
    return -4.0 * demeSize * (1.0 - p) * std::log1p(-p) / p;
}

double MeanLossTime(int demeSize, double p) { return -4.0 * demeSize * p * std::log(p) / (1.0 - p); }

}  // namespace kirvo
