/*
 * Walks a text once from left to right with one position and one failure flag. Nothing clears the
 * flag, and after it is set neither literals nor digits move the position. Callers can therefore
 * chain reads and ask only at the end.
 */
#include "ResultJsonReader.h"

#include <cstdlib>
#include <string>

namespace kirvo::wasm {

void ResultJsonReader::Expect(std::string_view literal) {
    if (failed_ || text_.substr(at_, literal.size()) != literal) {
        failed_ = true;
        return;
    }
    at_ += literal.size();
}

double ResultJsonReader::RealOf(std::string_view key) {
    Key(key);
    const std::size_t end = text_.find_first_of(",}", at_);
    if (failed_ || end == std::string_view::npos || end == at_) {
        failed_ = true;
        return 0.0;
    }
    // strtod reads the shortest round-trip form back to the same double.
    const std::string real(text_.substr(at_, end - at_));
    char* stop = nullptr;
    const double value = std::strtod(real.c_str(), &stop);
    // For 1.5x strtod stops at the x, short of the end, and the read fails.
    if (stop != real.c_str() + real.size()) failed_ = true;
    at_ = end;
    return value;
}

void ResultJsonReader::Key(std::string_view key) {
    // Position 1 is just past the opening brace, where the first key stands.
    if (at_ > 1) Expect(",");
    Expect("\"");
    Expect(key);
    Expect("\":");
}

void ResultJsonReader::ReadDigits(std::uint64_t& value) {
    if (failed_) return;
    const char* first = text_.data() + at_;
    const char* last = text_.data() + text_.size();
    // For an unsigned value from_chars takes no minus sign, and a number above 2^64 - 1 is an
    // error, not a wrapped value.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first) {
        failed_ = true;
        return;
    }
    at_ += static_cast<std::size_t>(end - first);
}

}  // namespace kirvo::wasm
