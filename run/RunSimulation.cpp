#include "RunSimulation.h"

#include "PlotState.h"

namespace kirvo {
namespace {

void RunGeneration(Simulation& sim, RunViews& views) {
    ++sim.State.Generation;
    views.AdvancePlotX();
    sim.ResetSums();
    for (int deme = 1; deme <= sim.Parameters.DemeCount; ++deme) {
        sim.GenerationStep(deme);
        views.DrawSegment(deme);
    }
    sim.CountClasses();
    views.ShowClasses(sim.Classes);
    sim.ComputeSummary();
    views.ShowSummary(sim.State.Generation, sim.State.FixedDemes, sim.Summary);
}

// Whether the run ends after the generation just run.
bool RunIsOver(const Simulation& sim) {
    return sim.State.Generation == sim.Parameters.Generations || sim.State.FixedDemes == sim.Parameters.DemeCount;
}

}  // namespace

void RunSimulation(Simulation& sim, const ParameterTexts& texts, RunViews& views) {
    BeginRun(sim, texts, views);
    // The tests follow the generation's work, so at least one generation runs.
    for (;;) {
        RunGeneration(sim, views);
        if (RunIsOver(sim)) break;
    }
}

void BeginRun(Simulation& sim, const ParameterTexts& texts, RunViews& views) {
    sim.State.Generation = 0;
    sim.ReadRunParameters(texts);
    sim.ResetPopulation();
    views.BeginPlot();
}

bool RunGenerations(Simulation& sim, RunViews& views, int count) {
    for (int i = 0; i < count; ++i) {
        RunGeneration(sim, views);
        if (RunIsOver(sim)) return true;
    }
    return false;
}

void CheckRunParameters(Simulation& sim, const ParameterTexts& texts) {
    sim.State.Generation = 0;
    sim.ReadRunParameters(texts);
    sim.ResetPopulation();
    PlotState plot;
    plot.Begin(sim.Parameters, sim.State);
    // The first generation's summary, without its steps: it fails for no demes.
    sim.ResetSums();
    sim.CountClasses();
    sim.ComputeSummary();
}

}  // namespace kirvo
