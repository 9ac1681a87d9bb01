/*
 * Turns a pool's added runs and its parameter sets into one CSV text. Each row is first gathered
 * as a list of strings and then joined by Line. Run rows and group rows fill the same columns in
 * the header's order, so a column added to one of the three must be added to the others at the
 * same place.
 */
#include "PoolCsv.h"

#include <vector>

#include "ShortestReal.h"

namespace kirvo {
namespace {

// The fields joined by commas, the line ended.
std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        // The address test keeps the comma after an empty first field, when line is still empty:
        // "" and "a" give ",a".
        if (!line.empty() || &field != &fields.front()) line.append(",");
        line.append(field);
    }
    return line.append("\n");
}

// The four numbers of a parameter set, then the counts of its classes.
void AddNumbers(std::vector<std::string>& fields, const RunParameters& p) {
    fields.insert(fields.end(), {std::to_string(p.DemeCount), std::to_string(p.DemeSize), ShortestReal(p.InitialQ),
                                 std::to_string(p.Generations)});
}

// A run's counts are bytes, a group's 64-bit sums; to_string promotes a byte to int, so 65 is
// written as 65, not as a letter.
template <typename Counts>
void AddClasses(std::vector<std::string>& fields, const Counts& counts) {
    for (const auto count : counts) fields.push_back(std::to_string(count));
}

std::string RunRow(const ClassLink& link, const ClassRun& run) {
    std::vector<std::string> fields{std::to_string(link.Line), "1"};
    AddNumbers(fields, link.Parameters);
    fields.insert(fields.end(), {std::to_string(link.Seed), std::to_string(run.Generation),
                                 std::to_string(run.FixedDemes), std::to_string(run.FixedA), std::to_string(run.Lost),
                                 ShortestReal(run.AverageQ), ShortestReal(run.Fst), ShortestReal(run.Heterozygosity)});
    AddClasses(fields, run.Classes);
    return Line(fields);
}

std::string GroupRow(const PoolGroup& group) {
    std::vector<std::string> fields{"pooled", std::to_string(group.Runs)};
    AddNumbers(fields, group.Parameters);
    // The empty strings hold the places of seed, generation and Fst, so the later columns stay
    // aligned with the run rows.
    fields.insert(fields.end(), {"", "", std::to_string(group.FixedDemes), std::to_string(group.FixedA),
                                 std::to_string(group.Lost), ShortestReal(group.MeanAverageQ()), "",
                                 ShortestReal(group.MeanHeterozygosity())});
    AddClasses(fields, group.Classes);
    return Line(fields);
}

}  // namespace

std::string PoolCsvHeader() {
    std::vector<std::string> fields{"link", "runs", "demes", "size", "initial_q", "generations", "seed",
                                    "generation", "fixed_demes", "fixed_a", "lost", "average_q", "fst",
                                    "heterozygosity"};
    for (int c = 0; c < kClassCount; ++c) fields.push_back("class_" + std::to_string(c));
    return Line(fields);
}

std::string PoolCsv(const ClassPool& pool) {
    std::string csv = PoolCsvHeader();
    // Replay numbers only the links that run, so ReplayLink is needed to find the text line.
    for (const ClassRun& run : pool.Runs()) csv += RunRow(pool.ReplayLink(run.Replay), run);
    for (const PoolGroup& group : pool.Groups()) {
        // A set with no run added yet gets no row.
        if (group.Runs > 0) csv += GroupRow(group);
    }
    return csv;
}

}  // namespace kirvo
