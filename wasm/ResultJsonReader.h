// Reads back the fixed shape in which the module writes a result for the
// page's workers ({"key":value,…}, keys in the writer's order): any
// difference from that shape leaves the reader failed, so a text that is not
// such a result is refused whole.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace kirvo::wasm {

class ResultJsonReader {
public:
    explicit ResultJsonReader(std::string_view text) : text_(text) {}

    bool Failed() const { return failed_; }
    // Whether every character was read.
    bool AtEnd() const { return !failed_ && at_ == text_.size(); }

    // Expects literal next.
    void Expect(std::string_view literal);

    // ,"key": (no comma before the first key) then a whole number of lowest..highest, quoted or not.
    template <typename Whole>
    Whole WholeOf(std::string_view key, bool quoted, std::uint64_t lowest = 0,
                  std::uint64_t highest = std::numeric_limits<Whole>::max()) {
        Key(key);
        if (quoted) Expect("\"");
        std::uint64_t value = 0;
        ReadDigits(value);
        if (quoted) Expect("\"");
        if (value < lowest || value > highest) failed_ = true;
        return failed_ ? Whole{} : static_cast<Whole>(value);
    }

    // ,"key": then a real as ShortestReal writes it.
    double RealOf(std::string_view key);

    // ,"key":[…] of at most N whole numbers, each at most Whole's largest,
    // into at; the number read.
    template <typename Whole, std::size_t N>
    std::size_t ListOf(std::string_view key, std::array<Whole, N>& at) {
        Key(key);
        Expect("[");
        std::size_t count = 0;
        while (!failed_ && at_ < text_.size() && text_[at_] != ']') {
            if (count > 0) Expect(",");
            std::uint64_t value = 0;
            ReadDigits(value);
            if (count >= N || value > static_cast<std::uint64_t>(std::numeric_limits<Whole>::max())) failed_ = true;
            if (failed_) break;
            at[count++] = static_cast<Whole>(value);
        }
        Expect("]");
        return count;
    }

private:
    void Key(std::string_view key);
    void ReadDigits(std::uint64_t& value);

    std::string_view text_;
    std::size_t at_ = 0;   // the next character to read
    bool failed_ = false;  // whether the text left the shape
};

}  // namespace kirvo::wasm
