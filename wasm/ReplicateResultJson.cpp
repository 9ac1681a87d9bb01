#include "ReplicateResultJson.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "ShortestReal.h"

namespace kirvo::wasm {
namespace {

std::string Quoted(std::uint64_t value) { return "\"" + std::to_string(value) + "\""; }

// The first count generations of at as a JSON array.
std::string Generations(const std::array<std::int16_t, kMaxDemes>& at, std::uint8_t count) {
    std::string json = "[";
    for (std::size_t i = 0; i < count && i < at.size(); ++i) {
        if (i > 0) json += ',';
        json += std::to_string(at[i]);
    }
    return json + "]";
}

// Reads the fixed shape ReplicateResultJson writes, key after key; any
// difference leaves it failed.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Failed() const { return failed_; }
    // Whether every character was read.
    bool AtEnd() const { return !failed_ && at_ == text_.size(); }

    // Expects literal next.
    void Expect(std::string_view literal) {
        if (failed_ || text_.substr(at_, literal.size()) != literal) {
            failed_ = true;
            return;
        }
        at_ += literal.size();
    }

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
    double RealOf(std::string_view key) {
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
        if (stop != real.c_str() + real.size()) failed_ = true;
        at_ = end;
        return value;
    }

    // ,"key":[…] of at most count generations into at; the number read.
    std::uint8_t GenerationsOf(std::string_view key, std::array<std::int16_t, kMaxDemes>& at) {
        Key(key);
        Expect("[");
        std::size_t count = 0;
        while (!failed_ && at_ < text_.size() && text_[at_] != ']') {
            if (count > 0) Expect(",");
            std::uint64_t value = 0;
            ReadDigits(value);
            if (count >= at.size() || value > static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max())) {
                failed_ = true;
            }
            if (failed_) break;
            at[count++] = static_cast<std::int16_t>(value);
        }
        Expect("]");
        return static_cast<std::uint8_t>(count);
    }

private:
    void Key(std::string_view key) {
        if (at_ > 1) Expect(",");
        Expect("\"");
        Expect(key);
        Expect("\":");
    }

    void ReadDigits(std::uint64_t& value) {
        if (failed_) return;
        const char* first = text_.data() + at_;
        const char* last = text_.data() + text_.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end == first) {
            failed_ = true;
            return;
        }
        at_ += static_cast<std::size_t>(end - first);
    }

    std::string_view text_;
    std::size_t at_ = 0;   // the next character to read
    bool failed_ = false;  // whether the text left the shape
};

}  // namespace

std::string ReplicateResultJson(const ReplicateResult& r) {
    return "{\"replicate\":" + std::to_string(r.Replicate) + ",\"seed\":" + Quoted(r.Seed) +
           ",\"generation\":" + std::to_string(r.Generation) + ",\"fixedDemes\":" + std::to_string(r.FixedDemes) +
           ",\"fixedA\":" + std::to_string(r.FixedA) + ",\"lost\":" + std::to_string(r.Lost) +
           ",\"averageQ\":" + ShortestReal(r.AverageQ) + ",\"fst\":" + ShortestReal(r.Fst) +
           ",\"fixationSum\":" + Quoted(r.FixationSum) + ",\"fixationSum2\":" + Quoted(r.FixationSum2) +
           ",\"lossSum\":" + Quoted(r.LossSum) + ",\"lossSum2\":" + Quoted(r.LossSum2) +
           ",\"fixedAt\":" + Generations(r.FixedAt, r.FixedA) + ",\"lostAt\":" + Generations(r.LostAt, r.Lost) + "}";
}

std::optional<ReplicateResult> ReadReplicateResultJson(std::string_view text) {
    Reader read(text);
    ReplicateResult r;
    read.Expect("{");
    r.Replicate = read.WholeOf<std::uint32_t>("replicate", false, 1);
    r.Seed = read.WholeOf<std::uint64_t>("seed", true);
    r.Generation = read.WholeOf<std::int16_t>("generation", false, 0);
    r.FixedDemes = read.WholeOf<std::uint8_t>("fixedDemes", false, 0, kMaxDemes);
    r.FixedA = read.WholeOf<std::uint8_t>("fixedA", false, 0, kMaxDemes);
    r.Lost = read.WholeOf<std::uint8_t>("lost", false, 0, kMaxDemes);
    r.AverageQ = read.RealOf("averageQ");
    r.Fst = read.RealOf("fst");
    r.FixationSum = read.WholeOf<std::uint64_t>("fixationSum", true);
    r.FixationSum2 = read.WholeOf<std::uint64_t>("fixationSum2", true);
    r.LossSum = read.WholeOf<std::uint64_t>("lossSum", true);
    r.LossSum2 = read.WholeOf<std::uint64_t>("lossSum2", true);
    const std::uint8_t fixedAt = read.GenerationsOf("fixedAt", r.FixedAt);
    const std::uint8_t lostAt = read.GenerationsOf("lostAt", r.LostAt);
    read.Expect("}");
    // The lists hold exactly the demes the counts name.
    if (!read.AtEnd() || fixedAt != r.FixedA || lostAt != r.Lost) return std::nullopt;
    return r;
}

}  // namespace kirvo::wasm
