#include "FrequencyClass.h"

#include <cmath>

#include "Extended.h"
#include "Records.h"

namespace kirvo {

int FrequencyClassOf(double q) {
    // Exact in extended: a double times 10 needs at most 56 bits.
    const Extended t = 10.0L * Widen(q);
    // The one integer j with j - 1 < t <= j.
    const Extended j = std::ceil(t);
    if (!(j >= 0.0L && j < static_cast<Extended>(kClassCount))) return -1;
    return static_cast<int>(j);
}

}  // namespace kirvo
