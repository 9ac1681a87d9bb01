// A view that records what the run asks of it, for checking the run's order.
#pragma once

#include <string>
#include <vector>

#include "PlotViews.h"
#include "Simulation.h"

namespace kirvo::testing_support {

class RecordingViews : public PlotViews {
public:
    explicit RecordingViews(const Simulation& simulation) : PlotViews(simulation), sim_(simulation) {}

    std::vector<std::string> Calls;          // one entry per call and drawing, in order
    std::vector<double> SumQAtSegment;       // SumQ as each DrawSegment saw it
    std::vector<PlotSegment> Pieces;         // every piece handed out for drawing
    std::vector<FrequencyClasses> Classes;   // every ShowClasses argument
    std::vector<PopulationSummary> Summaries;// every ShowSummary argument

    void BeginPlot() override {
        Calls.push_back("BeginPlot");
        PlotViews::BeginPlot();
    }
    void AdvancePlotX() override {
        Calls.push_back("AdvancePlotX " + std::to_string(sim_.State.Generation));
        PlotViews::AdvancePlotX();
    }
    void DrawSegment(int deme) override {
        Calls.push_back("DrawSegment " + std::to_string(deme));
        SumQAtSegment.push_back(sim_.State.SumQ);
        PlotViews::DrawSegment(deme);
    }
    void ShowClasses(const FrequencyClasses& classes) override {
        Calls.push_back("ShowClasses");
        Classes.push_back(classes);
    }
    void ShowSummary(std::int16_t generation, std::uint8_t fixed, const PopulationSummary& summary) override {
        Calls.push_back("ShowSummary " + std::to_string(generation) + " " + std::to_string(fixed));
        Summaries.push_back(summary);
    }

protected:
    void DrawFrame() override { Calls.push_back("FrameDrawn"); }
    void DrawPiece(int /*deme*/, const PlotSegment& piece) override { Pieces.push_back(piece); }

private:
    const Simulation& sim_;
};

}  // namespace kirvo::testing_support
