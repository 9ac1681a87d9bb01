// A text that asks for something the program cannot do, as a command line
// option or a link's value; the text says why, in kirvo's words.
#pragma once

#include <stdexcept>

namespace kirvo {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kirvo
