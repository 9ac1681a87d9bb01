#include "KirvoModule.h"

#include <emscripten/emscripten.h>

#include <array>
#include <charconv>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ChartDrawing.h"
#include "DistributionChart.h"
#include "DrawingJson.h"
#include "FrequencyClass.h"
#include "NumberTexts.h"
#include "PlotFrameDrawing.h"
#include "PlotViews.h"
#include "RandomSource.h"
#include "RunCommand.h"
#include "RunDescription.h"
#include "RunLink.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "SimulationError.h"
#include "WidthTableMeasure.h"

namespace kirvo::wasm {
namespace {

// The page's run: the plot pieces it has not read yet, and the texts of the
// chart and summary after the last generation.
class PageRun : public PlotViews {
public:
    PageRun() : PlotViews(simulation_) {}

    Simulation& Model() { return simulation_; }
    ParameterTexts Texts;                 // the four boxes' texts
    std::vector<std::int32_t> Pieces;     // unread pieces, 5 numbers each
    FrequencyClasses Classes;             // the last generation's classes
    drawing::RunSummaryTexts Summary;              // the summary line's values as shown
    RunParameters Shown;                  // the parameters of the run the summary belongs to
    bool Begun = false;                   // whether a run began and has not failed

    void ShowClasses(const FrequencyClasses& classes) override { Classes = classes; }
    void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) override {
        Summary = drawing::SummaryTexts(generation, fixedDemes, summary, simulation_.DecimalSeparator);
        Shown = simulation_.Parameters;
    }

protected:
    void DrawPiece(int deme, const PlotSegment& piece) override {
        Pieces.insert(Pieces.end(), {deme, piece.X0, piece.Y0, piece.X1, piece.Y1});
    }

private:
    Simulation simulation_;
};

PageRun& Run() {
    static PageRun run;
    return run;
}

std::string& ErrorMessage() {
    static std::string message;
    return message;
}

// The run begun last as it began, for its link and command; none before one.
struct BegunRun {
    ParameterTexts Texts;          // the four texts as typed
    std::uint64_t Seed = 0;        // the seed its draws came from
    std::string DecimalSeparator;  // the separator Initial Q was read with
};
std::optional<BegunRun>& LastBegun() {
    static std::optional<BegunRun> run;
    return run;
}

std::string& GroupSeparator() {
    static std::string separator = ",";
    return separator;
}

// The window face the texts are measured in: the bitmap face at device-pixel
// ratio 1, the scalable one elsewhere.
drawing::WindowFace FaceOf(int scalable) {
    return scalable != 0 ? drawing::WindowFace::Scalable : drawing::WindowFace::Bitmap;
}

// Keeps a returned text alive until the same function is called again.
const char* Keep(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

// The seed text as a number; throws the message kirvo gives for a bad one.
std::uint64_t ParseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw SimulationError("'" + text + "' is not a valid seed");
    }
    return seed;
}

// Runs `step`, turning an error into the error box's message; false then.
template <typename Step>
bool Reported(Step step) {
    ErrorMessage().clear();
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        ErrorMessage() = WithFullStop(error.what());
        return false;
    }
}

}  // namespace
}  // namespace kirvo::wasm

using kirvo::wasm::Run;

extern "C" {

EMSCRIPTEN_KEEPALIVE void kirvo_set_text(int box, const char* text) {
    std::string* boxes[] = {&Run().Texts.DemeCount, &Run().Texts.DemeSize, &Run().Texts.InitialQ,
                            &Run().Texts.Generations};
    if (box >= 1 && box <= 4) *boxes[box - 1] = text;
}

EMSCRIPTEN_KEEPALIVE void kirvo_set_separator(const char* separator) {
    Run().Model().DecimalSeparator = *separator != '\0' ? separator : ".";
}

EMSCRIPTEN_KEEPALIVE int kirvo_begin(const char* seed) {
    auto& run = Run();
    return kirvo::wasm::Reported([&] {
        const std::string text = seed;
        run.Model().FixedSeed = text.empty() ? kirvo::RandomSource::ClockSeed() : kirvo::wasm::ParseSeed(text);
        // A run that fails before its first generation leaves the last results as they were.
        kirvo::ParameterTexts texts = run.Texts;
        run.Begun = false;
        kirvo::BeginRun(run.Model(), texts, run);
        run.Pieces.clear();
        run.Begun = true;
        kirvo::wasm::LastBegun() = {texts, run.Model().Seed, run.Model().DecimalSeparator};
    });
}

EMSCRIPTEN_KEEPALIVE int kirvo_advance(int generations) {
    auto& run = Run();
    if (!run.Begun) return 1;
    bool over = false;
    if (!kirvo::wasm::Reported([&] { over = kirvo::RunGenerations(run.Model(), run, generations < 1 ? 1 : generations); })) {
        run.Begun = false;
        return -1;
    }
    if (over) run.Begun = false;
    return over ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_seed() {
    static std::string text;
    const auto& seed = Run().Model().FixedSeed;
    return kirvo::wasm::Keep(text, seed ? std::to_string(*seed) : "");
}

EMSCRIPTEN_KEEPALIVE int kirvo_piece_count() { return static_cast<int>(Run().Pieces.size() / 5); }

EMSCRIPTEN_KEEPALIVE const std::int32_t* kirvo_pieces() { return Run().Pieces.data(); }

EMSCRIPTEN_KEEPALIVE void kirvo_take_pieces() { Run().Pieces.clear(); }

EMSCRIPTEN_KEEPALIVE double kirvo_class_count(int j) {
    return j >= 0 && j < kirvo::kClassCount ? Run().Classes.Count[static_cast<std::size_t>(j)] : 0.0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_class_label(int j) {
    static std::string text;
    if (j < 0 || j >= kirvo::kClassCount) return "";
    return kirvo::wasm::Keep(text, kirvo::drawing::ClassPoints(Run().Classes.Count, Run().Model().DecimalSeparator)
                                       [static_cast<std::size_t>(j)].Label);
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_summary_text(int which) {
    static std::string text;
    const auto& values = Run().Summary.Values;
    if (which < 0 || which >= static_cast<int>(values.size())) return "";
    return kirvo::wasm::Keep(text, values[static_cast<std::size_t>(which)]);
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_plot_description() {
    static std::string text;
    auto& run = Run();
    if (run.Summary.Values[0].empty()) return kirvo::wasm::Keep(text, kirvo::drawing::kNoRunDescription);
    return kirvo::wasm::Keep(text, kirvo::drawing::PlotDescription(run.Shown, run.Summary,
                                                          run.Model().DecimalSeparator));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_chart_description() {
    static std::string text;
    auto& run = Run();
    if (run.Summary.Values[0].empty()) return kirvo::wasm::Keep(text, kirvo::drawing::kNoBarsDescription);
    return kirvo::wasm::Keep(text, kirvo::drawing::ChartDescription(run.Classes, run.Model().DecimalSeparator));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_plot_frame(int scalable) {
    static std::string text;
    const kirvo::Simulation& model = Run().Model();
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    const std::string one = kirvo::RealToText(kirvo::Widen(1.0), model.DecimalSeparator);
    const std::string half = kirvo::RealToText(kirvo::Widen(0.5), model.DecimalSeparator);
    return kirvo::wasm::Keep(text, kirvo::wasm::DrawingJson(kirvo::drawing::PlotFrameDrawing(
                                       model.Parameters.Generations, one, half, measure)));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_chart(int width, int height, int scalable, int panel, int zoomed, double leftMin,
                                             double leftMax, double bottomMin, double bottomMax) {
    static std::string text;
    auto& run = Run();
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    const kirvo::drawing::Rgb colour{static_cast<std::uint8_t>(panel >> 16 & 0xFF),
                                     static_cast<std::uint8_t>(panel >> 8 & 0xFF), static_cast<std::uint8_t>(panel & 0xFF)};
    kirvo::drawing::NumberFormat format;
    format.Point = run.Model().DecimalSeparator;
    format.Group = kirvo::wasm::GroupSeparator();
    const kirvo::drawing::ChartDrawing chart(
        kirvo::drawing::DistributionChartInput(run.Classes.Count, run.Model().DecimalSeparator, width, height,
                                               {zoomed == 0, leftMin, leftMax}, {zoomed == 0, bottomMin, bottomMax},
                                               colour, format),
        measure);
    return kirvo::wasm::Keep(text, kirvo::wasm::DrawingJson(chart.Operations()));
}

EMSCRIPTEN_KEEPALIVE void kirvo_set_group_separator(const char* separator) {
    kirvo::wasm::GroupSeparator() = separator;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_error_message() { return kirvo::wasm::ErrorMessage().c_str(); }

// Runs made again elsewhere: the link and the command of the run begun last,
// and a link's fragment read back.

EMSCRIPTEN_KEEPALIVE const char* kirvo_run_link(const char* address) {
    static std::string text;
    const auto& run = kirvo::wasm::LastBegun();
    if (!run) return kirvo::wasm::Keep(text, "");
    return kirvo::wasm::Keep(text, std::string(address).append(kirvo::cli::LinkFragment(run->Texts, run->Seed)));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_run_command() {
    static std::string text;
    const auto& run = kirvo::wasm::LastBegun();
    if (!run) return kirvo::wasm::Keep(text, "");
    return kirvo::wasm::Keep(text, kirvo::cli::RunCommand(run->Texts, run->Seed, run->DecimalSeparator));
}

}  // extern "C"

namespace kirvo::wasm {
namespace {

// What the last kirvo_read_link read.
cli::LinkedRun& LinkRead() {
    static cli::LinkedRun run;
    return run;
}

}  // namespace
}  // namespace kirvo::wasm

using kirvo::wasm::LinkRead;

extern "C" {

EMSCRIPTEN_KEEPALIVE int kirvo_read_link(const char* fragment) {
    kirvo::cli::LinkedRun read;
    if (!kirvo::wasm::Reported([&] { read = kirvo::cli::ReadLinkFragment(fragment, Run().Texts); })) return -1;
    LinkRead() = read;
    return read.Seed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_link_text(int box) {
    const auto& texts = LinkRead().Texts;
    const std::string* boxes[] = {&texts.DemeCount, &texts.DemeSize, &texts.InitialQ, &texts.Generations};
    return box >= 1 && box <= 4 ? boxes[box - 1]->c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_link_seed() {
    static std::string text;
    const auto& seed = LinkRead().Seed;
    return kirvo::wasm::Keep(text, seed ? std::to_string(*seed) : "");
}

}  // extern "C"
