#include "KirvoModule.h"

#include <emscripten/emscripten.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChartDrawing.h"
#include "ClassPool.h"
#include "ClassRunJson.h"
#include "DistributionChart.h"
#include "DrawingJson.h"
#include "FrequencyClass.h"
#include "WholeNumber.h"
#include "LinePixels.h"
#include "NumberTexts.h"
#include "PageExperiment.h"
#include "PlotFrameDrawing.h"
#include "PlotViews.h"
#include "PoolCsv.h"
#include "PoolDrawing.h"
#include "PoolReport.h"
#include "QrCodeDrawing.h"
#include "RandomSource.h"
#include "ReplicateDrawing.h"
#include "ReplicateResultJson.h"
#include "RunCommand.h"
#include "RunDescription.h"
#include "RunLink.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "SimulationError.h"
#include "TheoryDrawing.h"
#include "TheoryTrack.h"
#include "WindowLayouts.h"
#include "WidthTableMeasure.h"

namespace kirvo::wasm {
namespace {

// What the window shows of a run: its chart, its summary line and their
// descriptions, taken together when the run ends, is stopped or fails, so
// that they always belong to one run and one generation.
struct ShownResults {
    FrequencyClasses Classes;          // the chart's classes
    drawing::RunSummaryTexts Summary;  // the summary line's values as shown
    RunParameters Parameters;          // the parameters of the run shown
};

// The page's run: the plot pieces it has not read yet, the last generation's
// results and the results shown.
class PageRun : public PlotViews {
public:
    PageRun() : PlotViews(simulation_) {}

    Simulation& Model() { return simulation_; }
    ParameterTexts Texts;                 // the four boxes' texts
    std::vector<std::int32_t> Pieces;     // unread pieces, 5 numbers each
    FrequencyClasses Classes;             // the last generation's classes
    drawing::RunSummaryTexts Summary;     // the last summary computed, as the labels would show it
    ShownResults Shown;                   // what the window shows
    bool Begun = false;                   // whether a run began and has not ended, failed or stopped
    std::optional<TheoryTrack> Theory;    // the run begun last beside theory; none before the first

    // The run's results as they stand become the ones shown; the run is over.
    void Show() {
        Shown = {Classes, Summary, simulation_.Parameters};
        Begun = false;
    }

    void ShowClasses(const FrequencyClasses& classes) override { Classes = classes; }
    void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) override {
        Summary = drawing::SummaryTexts(generation, fixedDemes, summary, simulation_.DecimalSeparator);
        // The classes came just before the summary, as the track takes them.
        if (Theory) Theory->Record(simulation_.State, summary, Classes);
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

// The pixels kirvo_pixels returns, x and y of each.
std::vector<std::int32_t>& Pixels() {
    static std::vector<std::int32_t> pixels;
    return pixels;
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
        // The page's box shows a pasted text's control characters, which it would hide.
        ErrorMessage() = ShownMessage(EscapedControls(error.what()));
        return false;
    }
}

// The distribution chart's input for the last generation's classes, width ×
// height pixels on a panel of colour 0xRRGGBB, its axes scaled as given.
drawing::ChartInput ChartInputOf(int width, int height, int panel, drawing::AxisScaling left,
                                 drawing::AxisScaling bottom) {
    const drawing::Rgb colour{static_cast<std::uint8_t>(panel >> 16 & 0xFF), static_cast<std::uint8_t>(panel >> 8 & 0xFF),
                              static_cast<std::uint8_t>(panel & 0xFF)};
    drawing::NumberFormat format;
    format.Point = Run().Model().DecimalSeparator;
    format.Group = GroupSeparator();
    return drawing::DistributionChartInput(Run().Shown.Classes.Count, Run().Model().DecimalSeparator, width, height, left,
                                           bottom, colour, format);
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
        run.Theory.emplace(run.Model().Parameters);
        kirvo::wasm::LastBegun() = {texts, run.Model().Seed, run.Model().DecimalSeparator};
    });
}

EMSCRIPTEN_KEEPALIVE int kirvo_advance(int generations) {
    auto& run = Run();
    if (!run.Begun) return 1;
    bool over = false;
    if (!kirvo::wasm::Reported([&] { over = kirvo::RunGenerations(run.Model(), run, generations < 1 ? 1 : generations); })) {
        run.Show();
        return -1;
    }
    if (over) run.Show();
    return over ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void kirvo_stop() {
    if (Run().Begun) Run().Show();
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
    return j >= 0 && j < kirvo::kClassCount ? Run().Shown.Classes.Count[static_cast<std::size_t>(j)] : 0.0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_class_label(int j) {
    static std::string text;
    if (j < 0 || j >= kirvo::kClassCount) return "";
    return kirvo::wasm::Keep(text, kirvo::drawing::ClassPoints(Run().Shown.Classes.Count, Run().Model().DecimalSeparator)
                                       [static_cast<std::size_t>(j)].Label);
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_summary_text(int which) {
    static std::string text;
    const auto& values = Run().Shown.Summary.Values;
    if (which < 0 || which >= static_cast<int>(values.size())) return "";
    return kirvo::wasm::Keep(text, values[static_cast<std::size_t>(which)]);
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_plot_description() {
    static std::string text;
    const kirvo::wasm::ShownResults& shown = Run().Shown;
    if (shown.Summary.Values[0].empty()) return kirvo::wasm::Keep(text, kirvo::drawing::kNoRunDescription);
    return kirvo::wasm::Keep(text, kirvo::drawing::PlotDescription(shown.Parameters, shown.Summary,
                                                                   Run().Model().DecimalSeparator));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_chart_description() {
    static std::string text;
    const kirvo::wasm::ShownResults& shown = Run().Shown;
    if (shown.Summary.Values[0].empty()) return kirvo::wasm::Keep(text, kirvo::drawing::kNoBarsDescription);
    return kirvo::wasm::Keep(text, kirvo::drawing::ChartDescription(shown.Classes, Run().Model().DecimalSeparator));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_run_end_announcement(int stopped) {
    static std::string text;
    return kirvo::wasm::Keep(text, kirvo::drawing::RunEndAnnouncement(stopped != 0, Run().Shown.Summary));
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
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    const kirvo::drawing::ChartDrawing chart(
        kirvo::wasm::ChartInputOf(width, height, panel, {zoomed == 0, leftMin, leftMax}, {zoomed == 0, bottomMin, bottomMax}),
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
    return kirvo::wasm::Keep(text, std::string(address).append(kirvo::LinkFragment(run->Texts, run->Seed, run->DecimalSeparator)));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_run_command() {
    static std::string text;
    const auto& run = kirvo::wasm::LastBegun();
    if (!run) return kirvo::wasm::Keep(text, "");
    return kirvo::wasm::Keep(text, kirvo::RunCommand(run->Texts, run->Seed, run->DecimalSeparator));
}

}  // extern "C"

namespace kirvo::wasm {
namespace {

// What the last kirvo_read_link read.
LinkedRun& LinkRead() {
    static LinkedRun run;
    return run;
}

}  // namespace
}  // namespace kirvo::wasm

using kirvo::wasm::LinkRead;

extern "C" {

EMSCRIPTEN_KEEPALIVE int kirvo_read_link(const char* fragment) {
    kirvo::LinkedRun read;
    if (!kirvo::wasm::Reported([&] { read = kirvo::ReadLinkFragment(fragment, Run().Texts, Run().Model().DecimalSeparator); })) return -1;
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

// ---- The page's window: its layout, the plot's pixels, the error box ----

namespace kirvo::wasm {
namespace {

// The JSON name of a control kind.
const char* KindName(drawing::ControlKind kind) {
    switch (kind) {
        case drawing::ControlKind::Label: return "label";
        case drawing::ControlKind::Edit: return "edit";
        case drawing::ControlKind::Button: return "button";
        case drawing::ControlKind::Chart: return "chart";
        case drawing::ControlKind::Picture: return "picture";
        case drawing::ControlKind::Progress: return "progress";
        case drawing::ControlKind::Memo: return "memo";
        case drawing::ControlKind::Table: return "table";
    }
    return "";
}

// A window's layout as the JSON kirvo_window_layout describes.
std::string LayoutJson(const drawing::WindowLayout& window) {
    std::string json = "{\"caption\":" + JsonString(window.Caption) + ",\"left\":" + std::to_string(window.Left) +
                       ",\"top\":" + std::to_string(window.Top) + ",\"width\":" + std::to_string(window.Width) +
                       ",\"height\":" + std::to_string(window.Height) +
                       ",\"clientWidth\":" + std::to_string(window.ClientWidth) +
                       ",\"clientHeight\":" + std::to_string(window.ClientHeight);
    const drawing::Extent area = drawing::ClientArea(window.Width, window.Height);
    json += ",\"areaWidth\":" + std::to_string(area.Width) + ",\"areaHeight\":" + std::to_string(area.Height) +
            ",\"controls\":[";
    const char* comma = "";
    for (const drawing::ControlLayout& control : window.Controls) {
        json += comma;
        comma = ",";
        json += "{\"name\":" + JsonString(control.Name) + ",\"kind\":\"" + KindName(control.Kind) +
                "\",\"left\":" + std::to_string(control.Left) + ",\"top\":" + std::to_string(control.Top) +
                ",\"width\":" + std::to_string(control.Width) + ",\"height\":" + std::to_string(control.Height) +
                ",\"text\":" + JsonString(control.Text) + ",\"tabStop\":" + std::to_string(control.TabStop) + "}";
    }
    return json + "]}";
}

}  // namespace
}  // namespace kirvo::wasm

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kirvo_window_layout(int window) {
    static std::string text;
    if (window == 1) return kirvo::wasm::Keep(text, kirvo::wasm::LayoutJson(kirvo::drawing::MainWindowLayout()));
    if (window == 2) return kirvo::wasm::Keep(text, kirvo::wasm::LayoutJson(kirvo::drawing::HelpWindowLayout()));
    if (window == 3) return kirvo::wasm::Keep(text, kirvo::wasm::LayoutJson(kirvo::drawing::TheoryWindowLayout()));
    if (window == 4) return kirvo::wasm::Keep(text, kirvo::wasm::LayoutJson(kirvo::drawing::RepeatWindowLayout()));
    if (window == 5) return kirvo::wasm::Keep(text, kirvo::wasm::LayoutJson(kirvo::drawing::ClassWindowLayout()));
    if (window == 6) return kirvo::wasm::Keep(text, kirvo::wasm::LayoutJson(kirvo::drawing::CodeWindowLayout()));
    return "";
}

EMSCRIPTEN_KEEPALIVE int kirvo_pixel_count() {
    auto& pixels = kirvo::wasm::Pixels();
    pixels.clear();
    const auto& pieces = Run().Pieces;
    for (std::size_t i = 0; i + 5 <= pieces.size(); i += 5) {
        kirvo::drawing::ForEachLinePixel({pieces[i + 1], pieces[i + 2]}, {pieces[i + 3], pieces[i + 4]},
                                         [&](int x, int y) { pixels.insert(pixels.end(), {x, y}); });
    }
    return static_cast<int>(pixels.size() / 2);
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* kirvo_pixels() { return kirvo::wasm::Pixels().data(); }

// The window's program is Project2; the box is captioned with its name.
EMSCRIPTEN_KEEPALIVE const char* kirvo_error_caption() { return "Project2"; }

}  // extern "C"

// ---- The page's chart: zoom by dragging, kept between runs as the window keeps it ----

namespace kirvo::wasm {
namespace {

// The page chart's axes: automatic until a drag zooms them.
struct ChartZoom {
    drawing::AxisScaling Left;    // left (count) axis
    drawing::AxisScaling Bottom;  // bottom (class) axis
};

ChartZoom& Zoom() {
    static ChartZoom zoom;
    return zoom;
}

// The page's chart laid out with its zoom; measure outlives the result.
drawing::ChartDrawing PageChart(int width, int height, int panel, const drawing::WidthTableMeasure& measure) {
    return drawing::ChartDrawing(ChartInputOf(width, height, panel, Zoom().Left, Zoom().Bottom), measure);
}

}  // namespace
}  // namespace kirvo::wasm

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kirvo_page_chart(int width, int height, int scalable, int panel) {
    static std::string text;
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    return kirvo::wasm::Keep(text, kirvo::wasm::DrawingJson(
                                       kirvo::wasm::PageChart(width, height, panel, measure).Operations()));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_page_chart_area(int width, int height, int scalable, int panel) {
    static std::string text;
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    const kirvo::drawing::Box area = kirvo::wasm::PageChart(width, height, panel, measure).PlotArea();
    return kirvo::wasm::Keep(text, "[" + std::to_string(area.Left) + "," + std::to_string(area.Top) + "," +
                                       std::to_string(area.Width) + "," + std::to_string(area.Height) + "]");
}

EMSCRIPTEN_KEEPALIVE int kirvo_page_chart_drag(int width, int height, int scalable, int panel, int x0, int y0, int x1,
                                               int y1) {
    auto& zoom = kirvo::wasm::Zoom();
    if (std::abs(x1 - x0) <= kirvo::drawing::kZoomThreshold || std::abs(y1 - y0) <= kirvo::drawing::kZoomThreshold) {
        return 0;
    }
    if (x1 < x0 || y1 < y0) {
        const bool wasZoomed = !zoom.Left.Automatic;
        zoom = {};
        return wasZoomed ? 1 : 0;
    }
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    const kirvo::drawing::ChartDrawing layout = kirvo::wasm::PageChart(width, height, panel, measure);
    const kirvo::drawing::Box plot = layout.PlotArea();
    const int right = plot.Right() - 1;
    const int bottom = plot.Bottom() - 1;
    zoom.Bottom = {false, kirvo::drawing::ToValue(x0, layout.BottomRange(), plot.Left, right),
                   kirvo::drawing::ToValue(x1, layout.BottomRange(), plot.Left, right)};
    // Rows grow downward while values grow upward: the lower edge is the new minimum.
    zoom.Left = {false, kirvo::drawing::ToValue(y1, layout.LeftRange(), bottom, plot.Top),
                 kirvo::drawing::ToValue(y0, layout.LeftRange(), bottom, plot.Top)};
    return 1;
}

}  // extern "C"

// ---- Compare with Theory: the run begun last beside drift theory ----

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kirvo_theory_picture(int scalable) {
    static std::string text;
    auto& theory = Run().Theory;
    if (!theory) return kirvo::wasm::Keep(text, "");
    const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
    return kirvo::wasm::Keep(text, kirvo::wasm::DrawingJson(kirvo::drawing::TheoryDrawing(
                                       theory->Figures(), kirvo::wasm::LastBegun()->DecimalSeparator, measure)));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_theory_description() {
    static std::string text;
    auto& theory = Run().Theory;
    if (!theory) return kirvo::wasm::Keep(text, "");
    return kirvo::wasm::Keep(text, kirvo::drawing::TheoryDescription(theory->Figures(),
                                                                     kirvo::wasm::LastBegun()->DecimalSeparator));
}

}  // extern "C"

// ---- Repeat Run: a replicate experiment of the current texts ----

namespace kirvo::wasm {
namespace {

// The experiment begun last; none before the first.
std::optional<PageExperiment>& Experiment() {
    static std::optional<PageExperiment> experiment;
    return experiment;
}

// text, or "" before the first experiment.
const char* KeepForExperiment(std::string& slot, const auto& text) {
    return Keep(slot, Experiment() ? std::string(text()) : std::string());
}

}  // namespace
}  // namespace kirvo::wasm

using kirvo::wasm::Experiment;

extern "C" {

EMSCRIPTEN_KEEPALIVE int kirvo_replicates_begin(const char* count, const char* seed) {
    return kirvo::wasm::Reported([&] {
        // kirvo's own reading of --replicates, with its message for a count it refuses.
        const std::uint32_t replicates = kirvo::ReadCount("--replicates", count, kirvo::kMaxReplicates);
        const std::string seedText = seed;
        const std::uint64_t base = seedText.empty() ? kirvo::RandomSource::ClockSeed()
                                                    : kirvo::ReadSeed(seedText);
        // Texts that fail leave the last experiment as it was.
        kirvo::wasm::PageExperiment begun(Run().Texts, Run().Model().DecimalSeparator, base, replicates);
        Experiment().emplace(std::move(begun));
    });
}

EMSCRIPTEN_KEEPALIVE int kirvo_replicates_advance(int replicates) {
    if (!Experiment()) return 1;
    bool over = false;
    if (!kirvo::wasm::Reported([&] { over = Experiment()->Advance(replicates < 1 ? 1 : replicates); })) return -1;
    return over ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicate_run(int replicate) {
    static std::string text;
    std::string json;
    kirvo::wasm::Reported([&] {
        if (!Experiment()) throw kirvo::SimulationError("No experiment has begun");
        json = kirvo::wasm::ReplicateResultJson(Experiment()->Run(static_cast<std::uint32_t>(replicate < 0 ? 0 : replicate)));
    });
    return kirvo::wasm::Keep(text, json);
}

EMSCRIPTEN_KEEPALIVE int kirvo_replicate_add(const char* result) {
    const auto read = kirvo::wasm::ReadReplicateResultJson(result);
    return Experiment() && read && Experiment()->Add(*read) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kirvo_replicates_done() {
    return Experiment() ? static_cast<int>(Experiment()->Done()) : 0;
}

EMSCRIPTEN_KEEPALIVE int kirvo_replicates_count() {
    return Experiment() ? static_cast<int>(Experiment()->Count()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_seed() {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [] { return std::to_string(Experiment()->BaseSeed()); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_progress(double elapsedSeconds) {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [&] {
        return kirvo::drawing::ReplicateProgressText(Experiment()->Done(), Experiment()->Count(), elapsedSeconds);
    });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_picture(int scalable) {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [&] {
        const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
        return kirvo::wasm::DrawingJson(Experiment()->Picture(measure));
    });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_description() {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [] { return Experiment()->Description(); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_report() {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [] { return Experiment()->Report(); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_csv() {
    return Experiment() ? Experiment()->Csv().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_link(const char* address) {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [&] {
        const kirvo::wasm::PageExperiment& e = *Experiment();
        return std::string(address).append(kirvo::LinkFragment(e.Texts(), e.BaseSeed(), e.Separator(), e.Count()));
    });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_replicates_command() {
    static std::string text;
    return kirvo::wasm::KeepForExperiment(text, [] {
        const kirvo::wasm::PageExperiment& e = *Experiment();
        return kirvo::RunCommand(e.Texts(), e.BaseSeed(), e.Separator(), e.Count());
    });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_link_replicates() {
    static std::string text;
    const auto& replicates = LinkRead().Replicates;
    return kirvo::wasm::Keep(text, replicates ? std::to_string(*replicates) : "");
}

}  // extern "C"

// ---- Class Experiment: a class's run links replayed and pooled ----

namespace kirvo::wasm {
namespace {

// The pool read last; none before the first.
std::optional<ClassPool>& Pool() {
    static std::optional<ClassPool> pool;
    return pool;
}

// text, or "" before the first pool.
const char* KeepForPool(std::string& slot, const auto& text) {
    return Keep(slot, Pool() ? std::string(text()) : std::string());
}

// The pool with what the exact chain expects of each set, worked out at the
// first picture or report that shows it (it may take seconds: a helper that
// only replays runs never needs it, and the table comes without it).
ClassPool& ExpectedPool() {
    Pool()->ExpectTheory();
    return *Pool();
}

// The table of links as {"headings":[…],"rows":[[…],…]}.
std::string PoolTableJson(const ClassPool& pool) {
    const auto list = [](const std::vector<std::string>& cells) {
        std::string json = "[";
        for (std::size_t i = 0; i < cells.size(); ++i) json += (i > 0 ? "," : "") + JsonString(cells[i]);
        return json + "]";
    };
    std::string json = "{\"headings\":" + list(drawing::PoolTableHeadings()) + ",\"rows\":[";
    const char* comma = "";
    for (const std::vector<std::string>& row : drawing::PoolTableRows(pool)) {
        json += comma + list(row);
        comma = ",";
    }
    return json + "]}";
}

}  // namespace
}  // namespace kirvo::wasm

using kirvo::wasm::Pool;

extern "C" {

EMSCRIPTEN_KEEPALIVE int kirvo_pool_begin(const char* text) {
    Pool().emplace(text, Run().Model().DecimalSeparator);
    return static_cast<int>(Pool()->ReplayCount());
}

EMSCRIPTEN_KEEPALIVE int kirvo_pool_advance(int runs) {
    if (!Pool()) return 1;
    kirvo::ClassPool& pool = *Pool();
    const bool added = kirvo::wasm::Reported([&] {
        for (int i = 0; i < (runs < 1 ? 1 : runs) && pool.Done() < pool.ReplayCount(); ++i) {
            pool.Add(pool.RunOne(pool.Done() + 1));
        }
    });
    if (!added) return -1;
    return pool.Done() == pool.ReplayCount() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_run(int k) {
    static std::string text;
    std::string json;
    kirvo::wasm::Reported([&] {
        if (!Pool()) throw kirvo::SimulationError("No class experiment has begun");
        if (k < 1 || static_cast<std::uint32_t>(k) > Pool()->ReplayCount()) {
            throw kirvo::SimulationError("Run " + std::to_string(k) + " is not one of 1 to " +
                                         std::to_string(Pool()->ReplayCount()));
        }
        json = kirvo::wasm::ClassRunJson(Pool()->RunOne(static_cast<std::uint32_t>(k)));
    });
    return kirvo::wasm::Keep(text, json);
}

EMSCRIPTEN_KEEPALIVE int kirvo_pool_add(const char* result) {
    const auto read = kirvo::wasm::ReadClassRunJson(result);
    return Pool() && read && Pool()->Add(*read) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kirvo_pool_done() { return Pool() ? static_cast<int>(Pool()->Done()) : 0; }

EMSCRIPTEN_KEEPALIVE int kirvo_pool_count() { return Pool() ? static_cast<int>(Pool()->ReplayCount()) : 0; }

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_progress(double elapsedSeconds) {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [&] {
        return kirvo::drawing::PoolProgressText(Pool()->Done(), Pool()->ReplayCount(), elapsedSeconds);
    });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_table() {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [] { return kirvo::wasm::PoolTableJson(*Pool()); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_picture(int scalable, int running) {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [&] {
        const kirvo::drawing::WidthTableMeasure measure(kirvo::wasm::FaceOf(scalable));
        return kirvo::wasm::DrawingJson(kirvo::drawing::PoolDrawing(kirvo::wasm::ExpectedPool(), measure, running != 0));
    });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_description(int running) {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [&] { return kirvo::drawing::PoolDescription(kirvo::wasm::ExpectedPool(), running != 0); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_report() {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [] { return kirvo::drawing::PoolReportText(kirvo::wasm::ExpectedPool()); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_csv() {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [] { return kirvo::PoolCsv(*Pool()); });
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_pool_notes() {
    static std::string text;
    return kirvo::wasm::KeepForPool(text, [] { return kirvo::drawing::PoolLineNotes(*Pool()); });
}

}  // extern "C"

// ---- Show Code for These Settings: a QR code of the setup link ----

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kirvo_setup_link(const char* address) {
    static std::string text;
    return kirvo::wasm::Keep(text, std::string(address).append(
                                       kirvo::SetupFragment(Run().Texts, Run().Model().DecimalSeparator)));
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_qr_picture(const char* modules, int size, int side) {
    static std::string text;
    std::string json;
    kirvo::wasm::Reported([&] {
        const std::string given = modules;
        std::vector<std::uint8_t> dark(given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (given[i] != '0' && given[i] != '1') throw std::invalid_argument("A module is neither '0' nor '1'");
            dark[i] = given[i] == '1' ? 1 : 0;
        }
        json = kirvo::wasm::DrawingJson(kirvo::drawing::QrCodeDrawing(dark, size, side));
    });
    return kirvo::wasm::Keep(text, json);
}

EMSCRIPTEN_KEEPALIVE const char* kirvo_code_note(const char* address) {
    static std::string text;
    const std::array<std::string, 2> lines = kirvo::drawing::CodeAddressNote(address, kirvo::drawing::CodeNoteFor::Page);
    return kirvo::wasm::Keep(text, "[" + kirvo::wasm::JsonString(lines[0]) + "," + kirvo::wasm::JsonString(lines[1]) + "]");
}

}  // extern "C"
