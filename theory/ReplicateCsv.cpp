/*
 * Writes a replicate's result as one CSV line, its eight fields in the header's order.
 */
#include "ReplicateCsv.h"

#include "ShortestReal.h"

namespace kirvo {

std::string ReplicateCsvHeader() { return "replicate,seed,generation,fixed_demes,fixed_a,lost,average_q,fst\n"; }

std::string ReplicateCsvLine(const ReplicateResult& r) {
    // Each number becomes a string first, since number + ',' would add the character's code.
    return std::to_string(r.Replicate) + ',' + std::to_string(r.Seed) + ',' + std::to_string(r.Generation) + ',' +
           std::to_string(r.FixedDemes) + ',' + std::to_string(r.FixedA) + ',' + std::to_string(r.Lost) + ',' +
           ShortestReal(r.AverageQ) + ',' + ShortestReal(r.Fst) + '\n';
}

}  // namespace kirvo
