/*
 * Turns a replayed run into one JSON object and back. The reader takes the keys in the very order
 * the writer puts them, so a field added, dropped or moved in one function must change in the
 * other too.
 */
#include "ClassRunJson.h"

#include "ResultJsonReader.h"
#include "ShortestReal.h"

namespace kirvo::wasm {

std::string ClassRunJson(const ClassRun& run) {
    std::string classes = "[";
    for (std::size_t j = 0; j < run.Classes.size(); ++j) {
        if (j > 0) classes += ',';
        classes += std::to_string(run.Classes[j]);
    }
    return "{\"replay\":" + std::to_string(run.Replay) + ",\"generation\":" + std::to_string(run.Generation) +
           ",\"fixedDemes\":" + std::to_string(run.FixedDemes) + ",\"fixedA\":" + std::to_string(run.FixedA) +
           ",\"lost\":" + std::to_string(run.Lost) + ",\"averageQ\":" + ShortestReal(run.AverageQ) +
           ",\"fst\":" + ShortestReal(run.Fst) + ",\"heterozygosity\":" + ShortestReal(run.Heterozygosity) +
           ",\"classes\":" + classes + "]}";
}

std::optional<ClassRun> ReadClassRunJson(std::string_view text) {
    ResultJsonReader read(text);
    ClassRun run;
    read.Expect("{");
    // No read is checked on its own; the run is filled in as the text is consumed, and the test at
    // the end decides whether it is handed out or dropped.
    run.Replay = read.WholeOf<std::uint32_t>("replay", false, 1);
    run.Generation = read.WholeOf<std::int16_t>("generation", false, 0);
    // The deme counts are held to 0..kMaxDemes, a tighter bound than the field's type alone would
    // set.
    run.FixedDemes = read.WholeOf<std::uint8_t>("fixedDemes", false, 0, kMaxDemes);
    run.FixedA = read.WholeOf<std::uint8_t>("fixedA", false, 0, kMaxDemes);
    run.Lost = read.WholeOf<std::uint8_t>("lost", false, 0, kMaxDemes);
    run.AverageQ = read.RealOf("averageQ");
    run.Fst = read.RealOf("fst");
    run.Heterozygosity = read.RealOf("heterozygosity");
    const std::size_t classes = read.ListOf("classes", run.Classes);
    read.Expect("}");
    // Every class is counted, none more.
    if (!read.AtEnd() || classes != run.Classes.size()) return std::nullopt;
    return run;
}

}  // namespace kirvo::wasm
