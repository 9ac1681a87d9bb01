// kirvo_extended_differential: the long differential run of SoftExtended
// against the x87 hardware. Prints, per operation, the operand sets checked,
// the mismatches (bits or flags) with the first few spelled out, and the time.
// Usage: kirvo_extended_differential [operand sets per operation, default
// 20000000] [seed, default 1]. Exit status 1 when anything differed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExtendedDifferential.h"

int main(int argc, char** argv) {
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::uint64_t mismatches = 0;
    std::printf("%-18s %14s %11s %9s\n", "operation", "operand sets", "mismatches", "seconds");
    for (kirvo::DifferentialOp op : kirvo::ExtendedDifferential::AllOperations()) {
        // Digits go through big integers and printf: a tenth of the operands.
        const std::uint64_t n = op == kirvo::DifferentialOp::Decimal ? count / 10 : count;
        kirvo::ExtendedDifferential differential(seed * 1000 + static_cast<std::uint64_t>(op));
        const auto start = std::chrono::steady_clock::now();
        const kirvo::DifferentialResult result = differential.Run(op, n);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%-18s %14llu %11llu %9.1f\n", result.Operation.c_str(),
                    static_cast<unsigned long long>(result.Operands),
                    static_cast<unsigned long long>(result.Mismatches), elapsed.count());
        for (const std::string& example : result.Examples) std::printf("    %s\n", example.c_str());
        std::fflush(stdout);
        mismatches += result.Mismatches;
    }
    return mismatches == 0 ? 0 : 1;
}
