// The sums of a generation, SumQ and SumQ2, formed as the step forms them:
// one deme at a time, in deme order, each addition taken in extended
// precision and stored as a double,
//   SumQ  = double(extended(SumQ) + Q)
//   SumQ2 = double(extended(Q) * Q + SumQ2).
// A whole run of demes is added at once with plain double additions, one
// chain per sum, and every addition is then proven to round as the extended
// one followed by the store would; the rare one that cannot be proven so is
// done in extended precision and the chain goes on from its value. The
// results are the same bits as one deme at a time.
#pragma once

#include <cstddef>

namespace kirvo {

// Both sums at one point of a generation.
struct DemeSums {
    double SumQ = 0.0;   // sum of Q so far
    double SumQ2 = 0.0;  // sum of Q^2 so far

    bool operator==(const DemeSums&) const = default;
};

// The sums after adding one more deme at frequency q, straight in extended precision.
DemeSums AddDeme(DemeSums sums, double q);

// after[k] = the sums after adding q[0] .. q[k] to start, for k < count,
// bit for bit as count calls of AddDeme one after another.
void AddDemes(DemeSums start, const double* q, std::size_t count, DemeSums* after);

}  // namespace kirvo
