// The CSV of a class experiment (kirvo --pool --csv, Copy CSV): a header,
// one row per run replayed, then one row per parameter set.
#pragma once

#include <string>

#include "ClassPool.h"

namespace kirvo {

// "link,runs,demes,size,initial_q,generations,seed,generation,fixed_demes,
// fixed_a,lost,average_q,fst,heterozygosity,class_0,…,class_10\n".
std::string PoolCsvHeader();

// The header, a row per run added (link: its line number, runs 1), then a row
// per group (link "pooled", runs the runs pooled, no seed, generation or Fst;
// classes and demes summed, average Q and heterozygosity the runs' means).
// Reals in shortest round-trip form with a point; the numbers, not the texts.
std::string PoolCsv(const ClassPool& pool);

}  // namespace kirvo
