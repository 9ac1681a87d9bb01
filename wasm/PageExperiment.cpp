/*
 * Folds replicate results, in order, into a tally, a histogram and CSV text that grow in step.
 * Results come from runs made here by Advance or from outside through Add, and both ways pass the
 * same check in Add. The totals therefore hold replicates 1 to done_ without a gap or a repeat,
 * and the picture, description and report are drawn from them.
 */
#include "PageExperiment.h"

#include "ReplicateCsv.h"
#include "ReplicateDrawing.h"
#include "ReplicateReport.h"
#include "SimulationError.h"

namespace kirvo::wasm {

PageExperiment::PageExperiment(const ParameterTexts& texts, const std::string& separator, std::uint64_t baseSeed,
                               std::uint32_t count)
    : texts_(texts),
      separator_(separator),
      // The page's workers share the replicates out among themselves: one thread each.
      experiment_(texts, separator, baseSeed, count, 1),
      tally_(experiment_.CheckedParameters()),
      histogram_(experiment_.CheckedParameters()),
      csv_(ReplicateCsvHeader()) {}

bool PageExperiment::Advance(int replicates) {
    // Add moves done_ on, so done_ + 1 names the next replicate each time round. With 3 of 5 done,
    // a call for 10 runs 4 and 5 and stops.
    for (int i = 0; i < replicates && done_ < Count(); ++i) Add(experiment_.RunOne(done_ + 1));
    return done_ == Count();
}

ReplicateResult PageExperiment::Run(std::uint32_t replicate) const {
    if (replicate < 1 || replicate > Count()) {
        throw SimulationError("Replicate " + std::to_string(replicate) + " is not one of 1 to " +
                              std::to_string(Count()));
    }
    return experiment_.RunOne(replicate);
}

bool PageExperiment::Add(const ReplicateResult& result) {
    // A result of another experiment (another base seed) is not this one's next.
    if (result.Replicate != done_ + 1 || done_ == Count() ||
        result.Seed != ReplicateExperiment::SeedOf(BaseSeed(), result.Replicate)) {
        // Refused before any total is touched, so a result that came too early can be offered
        // again in its turn.
        return false;
    }
    tally_.Add(result);
    histogram_.Add(result);
    csv_ += ReplicateCsvLine(result);
    ++done_;
    return true;
}

drawing::Drawing PageExperiment::Picture(const drawing::TextMeasure& measure) {
    return drawing::ReplicateDrawing(tally_, histogram_, Count(), measure);
}

std::string PageExperiment::Description() { return drawing::ReplicateDescription(tally_, histogram_, Count()); }

std::string PageExperiment::Report() const { return drawing::ReplicateReportText(tally_); }

}  // namespace kirvo::wasm
