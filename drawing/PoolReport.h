// A class experiment in words: the table of links the window shows, the
// report kirvo --pool prints, and the lines it writes about bad links.
#pragma once

#include <string>
#include <vector>

#include "ClassPool.h"

namespace kirvo::drawing {

// The table's column headings: "Line", "No of Demes", "Deme size",
// "Initial Q", "Generation", "Seed", "Gen", "Fix Demes", "Average Q", "Fst".
const std::vector<std::string>& PoolTableHeadings();

// One row per link line, in text order, each as many cells as headings: the
// line number, the four texts as the boxes take them, the seed, then the
// run's summary as the main window's summary line writes it (separator:
// the pool's, the window's decimal separator); a run not yet replayed has
// those four empty. A duplicate's seed cell says "the same run as line N"
// and a bad line's holds its error, its texts empty; the cells after them
// are empty, so a table may let those words run over them.
std::vector<std::vector<std::string>> PoolTableRows(const ClassPool& pool);

// kirvo --pool's report: the runs replayed and the lines of each kind, then
// per parameter set its numbers, runs and demes, the shares fixed for A and
// lost with their 95 % intervals against q0 and 1 - q0 (inside or OUTSIDE),
// the mean heterozygosity against theory, and the pooled classes; then what
// those words mean. Reals with a point, as kirvo writes them.
std::string PoolReportText(const ClassPool& pool);

// "line 3: not a run link\n" for each bad line, and "line 7: the same run as
// line 2, counted once\n" for each duplicate, in text order.
std::string PoolLineNotes(const ClassPool& pool);

}  // namespace kirvo::drawing
