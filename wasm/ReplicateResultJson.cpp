/*
 * Turns a replicate's result into one line of JSON and back. Writer and reader name the same keys
 * in the same order and no other order is accepted, so a new or moved field must be changed in
 * both. A failed read makes the later ones fail too, which lets the reader go through every field
 * and judge once at the end.
 */
#include "ReplicateResultJson.h"

#include "ResultJsonReader.h"
#include "ShortestReal.h"

namespace kirvo::wasm {
namespace {

// Unquoted, 9007199254740993 would become 9007199254740992 once parsed as a JavaScript number.
std::string Quoted(std::uint64_t value) { return "\"" + std::to_string(value) + "\""; }

// The first count generations of at as a JSON array.
std::string Generations(const std::array<std::int16_t, kMaxDemes>& at, std::uint8_t count) {
    std::string json = "[";
    // The size test keeps the loop inside the array should count exceed it; a count of 0 gives [].
    for (std::size_t i = 0; i < count && i < at.size(); ++i) {
        if (i > 0) json += ',';
        json += std::to_string(at[i]);
    }
    return json + "]";
}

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
    ResultJsonReader read(text);
    ReplicateResult r;
    read.Expect("{");
    r.Replicate = read.WholeOf<std::uint32_t>("replicate", false, 1);
    r.Seed = read.WholeOf<std::uint64_t>("seed", true);
    // The upper bound is int16_t's largest value, tested before narrowing: 40000 is refused
    // instead of turning negative.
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
    // ListOf fills the array from its front and returns how many numbers it read, for the
    // comparison below: a fixedA of 3 with the list [5,9] is refused.
    const std::size_t fixedAt = read.ListOf("fixedAt", r.FixedAt);
    const std::size_t lostAt = read.ListOf("lostAt", r.LostAt);
    read.Expect("}");
    // The lists hold exactly the demes the counts name.
    if (!read.AtEnd() || fixedAt != r.FixedA || lostAt != r.Lost) return std::nullopt;
    return r;
}

}  // namespace kirvo::wasm
