// Output that could not be written: a closed pipe, a full disk.
#pragma once

#include <stdexcept>

namespace kirvo::cli {

// Thrown by the first write that fails; ends the command with status 1.
class OutputError : public std::runtime_error {
public:
    OutputError() : std::runtime_error("kirvo: cannot write the output") {}
};

}  // namespace kirvo::cli
