// The replicate CSV: one line per replicate under its header, small counts
// written as numbers (not as the characters of their bytes), the seed in all
// its 64 bits, reals in their shortest round-trip form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ReplicateCsv.h"

namespace kirvo {
namespace {

struct CsvCase {
    ReplicateResult Result;
    std::string Line;
};

ReplicateResult Result(std::uint32_t replicate, std::uint64_t seed, std::int16_t generation, std::uint8_t fixedA,
                       std::uint8_t lost, double averageQ, double fst) {
    ReplicateResult r;
    r.Replicate = replicate;
    r.Seed = seed;
    r.Generation = generation;
    r.FixedA = fixedA;
    r.Lost = lost;
    r.FixedDemes = static_cast<std::uint8_t>(fixedA + lost);
    r.AverageQ = averageQ;
    r.Fst = fst;
    return r;
}

class ReplicateCsvLines : public testing::TestWithParam<CsvCase> {};

TEST_P(ReplicateCsvLines, HoldTheResultsFieldsInTheHeadersOrder) {
    EXPECT_EQ(ReplicateCsvLine(GetParam().Result), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReplicateCsvLines,
    testing::Values(CsvCase{Result(1, 13757245211066428519u, 67, 6, 4, 0.6, 1.0),
                            "1,13757245211066428519,67,10,6,4,0.6,1\n"},
                    // 65 and 35: bytes that are letters or signs as characters.
                    CsvCase{Result(1000000, 18446744073709551615u, 32767, 65, 35, 0.65, 0.0),
                            "1000000,18446744073709551615,32767,100,65,35,0.65,0\n"},
                    CsvCase{Result(3, 0, 1, 0, 0, 1.0 / 3.0, 0.1 + 0.2),
                            "3,0,1,0,0,0,0.3333333333333333,0.30000000000000004\n"}));

TEST(ReplicateCsvTest, TheHeaderNamesEveryFieldOfALine) {
    const std::string header = ReplicateCsvHeader();
    EXPECT_EQ(header, "replicate,seed,generation,fixed_demes,fixed_a,lost,average_q,fst\n");
    const std::string line = ReplicateCsvLine(Result(2, 5, 9, 1, 2, 0.25, 0.5));
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(line.begin(), line.end(), ','));
}

}  // namespace
}  // namespace kirvo
