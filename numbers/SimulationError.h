// The one kind of error the program raises: a message shown as it stands
// (the error box adds its full stop).
#pragma once

#include <stdexcept>
#include <string>

namespace kirvo {

// An error that ends the current command; what() is the exact message text.
class SimulationError : public std::runtime_error {
public:
    explicit SimulationError(const std::string& message) : std::runtime_error(message) {}
};

// The message as the error box shows it: "." is appended when the last
// character's code is higher than that of "." (letters, digits, ...).
std::string WithFullStop(const std::string& message);

// The message with its full stop as every error box shows it (UTF-8): one
// longer than 600 characters keeps its first 250 and its last 250 around
// " … ", so that a long quoted text does not push the reason out of sight.
// Characters are counted as code points and never split.
std::string ShownMessage(const std::string& message);

// text as a terminal or a file may show it: control characters written out
// (\0 \a \b \t \n \v \f \r \e, others as \x01 .. \x1f and \x7f, C1 controls as
// \u0080 .. \u009f) and bytes that are not UTF-8 as \xNN, so that a pasted
// text cannot retitle or clear a terminal; printable text, right-to-left
// marks included, as typed.
std::string EscapedControls(const std::string& text);

}  // namespace kirvo
