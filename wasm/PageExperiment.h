// The page's replicate experiment: the replicates of one set of texts run
// here or in other workers' modules, added in replicate order to the tally,
// the histogram and the CSV that kirvo --replicates prints.
#pragma once

#include <cstdint>
#include <string>

#include "AbsorptionHistogram.h"
#include "DrawOp.h"
#include "ReplicateExperiment.h"
#include "ReplicateTally.h"
#include "TextMeasure.h"

namespace kirvo::wasm {

class PageExperiment {
public:
    // count replicates (1..1000000) of texts, Initial Q read with separator,
    // from baseSeed; throws the run's error for texts that would fail.
    PageExperiment(const ParameterTexts& texts, const std::string& separator, std::uint64_t baseSeed,
                   std::uint32_t count);

    // Runs and adds up to replicates (>= 1) more in order; true once all are
    // done. The first error passes out, the replicates added before it stay.
    bool Advance(int replicates);

    // Runs replicate (1..Count()) adding nothing; throws SimulationError for
    // another number and the run's error.
    ReplicateResult Run(std::uint32_t replicate) const;

    // Adds result when it is the next replicate (Done() + 1) of this
    // experiment (its seed SeedOf(BaseSeed(), replicate)); false else.
    bool Add(const ReplicateResult& result);

    std::uint32_t Done() const { return done_; }            // replicates added, 0..Count()
    std::uint32_t Count() const { return experiment_.Count(); }  // replicates asked for
    std::uint64_t BaseSeed() const { return experiment_.BaseSeed(); }
    const ParameterTexts& Texts() const { return texts_; }    // the four texts as typed
    const std::string& Separator() const { return separator_; }  // Initial Q's decimal separator

    // The picture, its description, kirvo's summary text and its CSV (header
    // first) of the replicates added.
    drawing::Drawing Picture(const drawing::TextMeasure& measure);
    std::string Description();
    std::string Report() const;
    const std::string& Csv() const { return csv_; }

private:
    ParameterTexts texts_;
    std::string separator_;
    ReplicateExperiment experiment_;
    ReplicateTally tally_;
    AbsorptionHistogram histogram_;
    std::uint32_t done_ = 0;  // replicates added
    std::string csv_;         // header and one line per replicate added
};

}  // namespace kirvo::wasm
