#include "FrequencyClass.h"

#include "Extended.h"
#include "Records.h"

namespace kirvo {

int FrequencyClassOf(double q) {
    // Exact in extended: a double times 10 needs at most 56 bits.
    const Extended t = 10.0 * Widen(q);
    if (!(t > Extended(-1) && t <= Extended(kClassCount - 1))) return -1;
    // t rounded to double lies within one unit of its last place, so its whole
    // part is the class or one below it; the exact comparison settles which.
    int j = static_cast<int>(static_cast<double>(t));
    if (t > Extended(j)) ++j;
    return j;
}

}  // namespace kirvo
