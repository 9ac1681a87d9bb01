// SoftExtended against the x87 hardware, a few seconds' worth per run of the
// suite: every operation over seeded random and edge operands must agree bit
// for bit, flags included. kirvo_extended_differential runs the long version.
#include <gtest/gtest.h>

#include "ExtendedDifferential.h"

namespace kirvo {
namespace {

class AgainstTheHardware : public testing::TestWithParam<DifferentialOp> {};

TEST_P(AgainstTheHardware, AgreesBitForBit) {
    // Digits go through big integers and printf: fewer of them fit the time.
    const std::uint64_t count = GetParam() == DifferentialOp::Decimal ? 20000 : 300000;
    ExtendedDifferential differential(20261215 + static_cast<std::uint64_t>(GetParam()));
    const DifferentialResult result = differential.Run(GetParam(), count);
    EXPECT_EQ(result.Mismatches, 0u) << result.Operation;
    for (const std::string& example : result.Examples) ADD_FAILURE() << example;
}

INSTANTIATE_TEST_SUITE_P(Operations, AgainstTheHardware, testing::ValuesIn(ExtendedDifferential::AllOperations()),
                         [](const testing::TestParamInfo<DifferentialOp>& param) {
                             std::string name = ExtendedDifferential::Name(param.param);
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

}  // namespace
}  // namespace kirvo
