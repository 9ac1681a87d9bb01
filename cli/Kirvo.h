// kirvo: the simulation without windows, for batch work and for tests.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kirvo::cli {

// Runs kirvo with the arguments after the program name, writing to out and
// err; returns the exit status (0 done, 1 run error, 2 usage error).
// --pool - reads its links from in; the other form from std::cin.
int RunKirvo(const std::vector<std::string>& arguments, const std::string& decimalSeparator,
             std::ostream& out, std::ostream& err);
int RunKirvo(const std::vector<std::string>& arguments, const std::string& decimalSeparator, std::istream& in,
             std::ostream& out, std::ostream& err);

}  // namespace kirvo::cli
