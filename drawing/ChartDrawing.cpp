#include "ChartDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "ColourContrast.h"

namespace kirvo::drawing {
namespace {

constexpr Rgb kBevelLight{255, 255, 255};   // top and left bevel edge
constexpr Rgb kBevelShadow{128, 128, 128};  // bottom and right bevel edge
constexpr Rgb kGridColour{128, 128, 128};   // dotted grid lines
constexpr Rgb kMarkFill{255, 255, 225};     // background of a value mark
constexpr Rgb kSheetColour{255, 255, 255};  // under the texts when the panel is too dark for them

constexpr double kMarginXShare = 0.03;  // panel margin left and right, share of the width
constexpr double kMarginYShare = 0.04;  // panel margin top and bottom, share of the height
constexpr int kTickLength = 4;          // labelled tick, pixels outside the plot
constexpr int kMinorTickLength = 2;     // minor tick, pixels outside the plot
constexpr int kGap = 2;                 // space between neighbouring chart parts, pixels
constexpr int kLeftLabelGap = 4;        // least free space between left labels, pixels
constexpr int kBottomLabelGap = 4;      // least free space between bottom labels, pixels
constexpr int kMinorTicksPerStep = 4;   // intervals per labelled step: three minor ticks

// The box from column left to right and row top to bottom, both included.
Box Spanning(int left, int top, int right, int bottom) { return Box{left, top, right - left + 1, bottom - top + 1}; }

// The bounding box of a and b; a box of no width and no height adds nothing
// (one of no width alone still adds its rows and its column's left edge).
Box United(const Box& a, const Box& b) {
    if (a.Width == 0 && a.Height == 0) return b;
    if (b.Width == 0 && b.Height == 0) return a;
    return Spanning(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right(), b.Right()) - 1,
                    std::max(a.Bottom(), b.Bottom()) - 1);
}

// The pixels a and b share; empty when none.
Box Intersected(const Box& a, const Box& b) {
    const int left = std::max(a.Left, b.Left);
    const int top = std::max(a.Top, b.Top);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (a.Empty() || b.Empty() || left >= right || top >= bottom) return Box{};
    return Box{left, top, right - left, bottom - top};
}

// box grown by d pixels on every side.
Box Grown(const Box& box, int d) { return Box{box.Left - d, box.Top - d, box.Width + 2 * d, box.Height + 2 * d}; }

// A fill of box in colour, unless box is empty.
void AddFill(Drawing& drawing, const Box& box, Rgb colour) {
    if (!box.Empty()) drawing.emplace_back(std::in_place_type<FillRect>, FillRect{box, colour});
}

// The range an axis is drawn with, automatic being its automatic range.
AxisRange ShownRange(const AxisScaling& scaling, AxisRange automatic) {
    return scaling.Automatic ? automatic : WidenedRange(AxisRange{scaling.Minimum, scaling.Maximum});
}

}  // namespace

ChartDrawing::ChartDrawing(ChartInput input, const TextMeasure& measure) : input_(std::move(input)), measure_(measure) {
    left_ = ShownRange(input_.Left, AutomaticLeftRange());
    bottom_ = ShownRange(input_.Bottom, AutomaticBottomRange());
    Layout();
}

AxisRange ChartDrawing::AutomaticLeftRange() const {
    // Bars grow from 0, so 0 always lies on the scale.
    AxisRange range{0.0, 0.0};
    for (const ChartPoint& point : input_.Points) {
        if (std::isfinite(point.Y)) {
            range.Minimum = std::min(range.Minimum, point.Y);
            range.Maximum = std::max(range.Maximum, point.Y);
        }
    }
    return WidenedRange(range);
}

AxisRange ChartDrawing::AutomaticBottomRange() const {
    const double spacing = PointSpacing();
    // Half a point's room beyond the first and last x holds the outer bars whole.
    const double room = input_.Look.SideMargins ? spacing : spacing / 2.0;
    const std::vector<ChartPoint>& points = input_.Points;
    if (points.empty()) return AxisRange{-room, room};
    AxisRange range{points[0].X, points[0].X};
    for (const ChartPoint& point : points) {
        range.Minimum = std::min(range.Minimum, point.X);
        range.Maximum = std::max(range.Maximum, point.X);
    }
    return WidenedRange(AxisRange{range.Minimum - room, range.Maximum + room});
}

double ChartDrawing::PointSpacing() const {
    if (input_.Points.size() < 2) return 1.0;
    const double spacing = std::abs(input_.Points[1].X - input_.Points[0].X);
    return std::isfinite(spacing) && spacing > 0.0 ? spacing : 1.0;
}

bool ChartDrawing::AllValuesWhole() const {
    return std::all_of(input_.Points.begin(), input_.Points.end(),
                       [](const ChartPoint& p) { return !std::isfinite(p.Y) || p.Y == std::floor(p.Y); });
}

void ChartDrawing::Layout() {
    const ChartLook& look = input_.Look;
    lineHeight_ = measure_.LineHeight(Face::Chart);
    marginX_ = static_cast<int>(std::lround(input_.Width * kMarginXShare));
    marginY_ = static_cast<int>(std::lround(input_.Height * kMarginYShare));
    // Half a line above the top row keeps the top left label clear of the title.
    const int top = marginY_ + static_cast<int>(look.Title.size()) * lineHeight_ + kGap + lineHeight_ / 2;
    const int titleHeight = look.Bottom.Caption.empty() ? 0 : lineHeight_ + kGap;
    const int bottom = input_.Height - 1 - marginY_ - titleHeight - lineHeight_ - kGap - kTickLength;
    const double span = left_.Maximum - left_.Minimum;
    // Counts of demes are whole: their axis counts 1, 2, 5, 10 ... unless a
    // zoom has narrowed it below one.
    const bool wholeSteps = AllValuesWhole() && span >= 1.0;
    leftStep_ = LabelStep(span, bottom - top, lineHeight_ + kLeftLabelGap, wholeSteps);
    const int titleWidth = look.Left.Caption.empty() ? 0 : lineHeight_ + kGap;
    const int left = marginX_ + titleWidth + LeftLabelWidth() + kGap + kTickLength;
    const int right = input_.Width - 1 - marginX_;
    plot_ = Spanning(left, top, std::max(left, right), std::max(top, bottom));
}

int ChartDrawing::LeftLabelWidth() const {
    int widest = 0;
    for (const double value : TickValues(left_, leftStep_)) {
        widest = std::max(widest, measure_.Advance(Face::Chart, FormatAxisValue(value, input_.Format)));
    }
    return widest;
}

int ChartDrawing::RowOf(double v) const { return PixelOf(ToPixel(v, left_, PlotBottom(), plot_.Top)); }

bool ChartDrawing::PointColumn(std::size_t i, int& column) const {
    const double x = input_.Points[i].X;
    const double at = ToPixel(x, bottom_, plot_.Left, PlotRight());
    if (!std::isfinite(x) || !(at >= plot_.Left && at <= PlotRight())) return false;
    column = PixelOf(at);
    return true;
}

std::string ChartDrawing::BottomLabel(std::size_t i) const {
    const ChartPoint& point = input_.Points[i];
    return point.Label.empty() ? FormatAxisValue(point.X, input_.Format) : point.Label;
}

Text ChartDrawing::CentredText(std::string words, Box box, Rgb ink) const {
    return Text{std::move(words), box, Align::Centre, Face::Chart, ink, std::nullopt, false, false};
}

std::vector<Text> ChartDrawing::Texts() const {
    std::vector<Text> texts;
    AddTitleTexts(texts);
    AddLeftLabelTexts(texts);
    AddBottomLabelTexts(texts);
    AddAxisTitleTexts(texts);
    return texts;
}

void ChartDrawing::AddTitleTexts(std::vector<Text>& texts) const {
    const std::vector<std::string>& title = input_.Look.Title;
    for (std::size_t line = 0; line < title.size(); ++line) {
        const int width = measure_.Advance(Face::Chart, title[line]);
        const int top = marginY_ + static_cast<int>(line) * lineHeight_;
        texts.push_back(CentredText(title[line], Box{(input_.Width - width) / 2, top, width, lineHeight_}, kChartTitleColour));
    }
}

void ChartDrawing::AddLeftLabelTexts(std::vector<Text>& texts) const {
    const int labelRight = plot_.Left - kTickLength - kGap;
    for (const double value : TickValues(left_, leftStep_)) {
        std::string words = FormatAxisValue(value, input_.Format);
        const int width = measure_.Advance(Face::Chart, words);
        const Box box{labelRight - width, RowOf(value) - lineHeight_ / 2, width, lineHeight_};
        texts.push_back(CentredText(std::move(words), box, kChartTextColour));
    }
}

void ChartDrawing::AddBottomLabelTexts(std::vector<Text>& texts) const {
    const int labelTop = PlotBottom() + 1 + kTickLength + kGap;
    std::vector<AxisLabel> labels;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < input_.Points.size(); ++i) {
        int column = 0;
        if (!PointColumn(i, column)) continue;
        words.push_back(BottomLabel(i));
        const int width = measure_.Advance(Face::Chart, words.back());
        labels.push_back({static_cast<int>(i), column - width / 2, width});
    }
    for (const int k : ShownLabels(labels, static_cast<int>(input_.Points.size()) - 1, kBottomLabelGap)) {
        const AxisLabel& label = labels[static_cast<std::size_t>(k)];
        texts.push_back(CentredText(words[static_cast<std::size_t>(k)], Box{label.Left, labelTop, label.Width, lineHeight_},
                                    kChartTextColour));
    }
}

void ChartDrawing::AddAxisTitleTexts(std::vector<Text>& texts) const {
    const ChartLook& look = input_.Look;
    if (!look.Bottom.Caption.empty()) {
        const int width = measure_.Advance(Face::Chart, look.Bottom.Caption);
        const int top = PlotBottom() + 1 + kTickLength + kGap + lineHeight_ + kGap;
        texts.push_back(CentredText(look.Bottom.Caption, Box{plot_.Left + (plot_.Width - width) / 2, top, width, lineHeight_},
                                    kChartTextColour));
    }
    if (!look.Left.Caption.empty()) {
        const int height = measure_.Advance(Face::Chart, look.Left.Caption);
        const int top = plot_.Top + (plot_.Height - height) / 2;
        Text title = CentredText(look.Left.Caption, Box{marginX_, top, lineHeight_, height}, kChartTextColour);
        title.Upward = true;
        texts.push_back(std::move(title));
    }
}

bool ChartDrawing::NeedsSheet() const {
    return ContrastRatio(input_.Panel, kChartTitleColour) < kLeastTextContrast ||
           ContrastRatio(input_.Panel, kChartTextColour) < kLeastTextContrast;
}

Box ChartDrawing::SheetBox(const std::vector<Text>& texts) const {
    // The plot with its ticks and every text, with a little room around.
    Box sheet{plot_.Left - kTickLength, plot_.Top, plot_.Width + kTickLength, plot_.Height + kTickLength};
    for (const Text& text : texts) sheet = United(sheet, text.Area);
    return Intersected(Grown(sheet, 2 * kGap), Box{1, 1, input_.Width - 2, input_.Height - 2});
}

Drawing ChartDrawing::Operations() const {
    const std::vector<Text> texts = Texts();
    Drawing drawing;
    AddPanel(drawing);
    if (NeedsSheet()) AddFill(drawing, SheetBox(texts), kSheetColour);
    if (input_.Look.BackWallSolid) AddFill(drawing, plot_, input_.Look.BackWall);
    AddBars(drawing);
    AddMarks(drawing);
    drawing.emplace_back(std::in_place_type<FrameRect>, FrameRect{plot_, std::nullopt, kChartTextColour});
    AddLeftAxis(drawing);
    AddBottomAxis(drawing);
    drawing.insert(drawing.end(), texts.begin(), texts.end());
    return drawing;
}

void ChartDrawing::AddPanel(Drawing& drawing) const {
    const int width = input_.Width;
    const int height = input_.Height;
    AddFill(drawing, Box{0, 0, width, height}, input_.Panel);
    AddFill(drawing, Box{0, 0, width, 1}, kBevelLight);
    AddFill(drawing, Box{0, 0, 1, height}, kBevelLight);
    AddFill(drawing, Box{0, height - 1, width, 1}, kBevelShadow);
    AddFill(drawing, Box{width - 1, 0, 1, height}, kBevelShadow);
}

void ChartDrawing::AddBars(Drawing& drawing) const {
    // Bars are clipped to the plotting area (a zoom may cut them).
    drawing.emplace_back(std::in_place_type<Clip>, Clip{plot_});
    for (std::size_t i = 0; i < input_.Points.size(); ++i) {
        const Box bar = BarBox(i);
        if (bar.Empty()) continue;
        AddFill(drawing, bar, input_.Points[i].Colour);
        if (input_.Look.BarPen) {
            drawing.emplace_back(std::in_place_type<FrameRect>, FrameRect{bar, std::nullopt, kChartTextColour});
        }
    }
    drawing.emplace_back(std::in_place_type<Clip>, Clip{std::nullopt});
}

Box ChartDrawing::BarBox(std::size_t i) const {
    const double x = input_.Points[i].X;
    const double y = input_.Points[i].Y;
    // A bar of height 0 is no bar: nothing of it is drawn even when 0 lies
    // inside a zoomed plot.
    if (!std::isfinite(x) || !std::isfinite(y) || y == 0.0) return Box{};
    const double half = PointSpacing() * std::clamp(input_.Look.BarWidthPercent, 1, 100) / 200.0;
    const int left = PixelOf(ToPixel(x - half, bottom_, plot_.Left, PlotRight()));
    const int right = PixelOf(ToPixel(x + half, bottom_, plot_.Left, PlotRight()));
    const int top = RowOf(y);
    const int base = RowOf(0.0);
    // Neighbouring bars share the rounded edge pixel: each one ends just before it.
    return Box{left, std::min(top, base), std::max(1, right - left), std::abs(base - top) + 1};
}

void ChartDrawing::AddMarks(Drawing& drawing) const {
    if (!input_.Look.Marks) return;
    for (const ChartPoint& point : input_.Points) {
        if (!std::isfinite(point.X) || !std::isfinite(point.Y)) continue;
        const int centre = PixelOf(ToPixel(point.X, bottom_, plot_.Left, PlotRight()));
        const int top = RowOf(point.Y);
        const int arrowTop = top - std::max(0, input_.Look.ArrowLength);
        AddFill(drawing, Box{centre, arrowTop, 1, top - arrowTop}, kChartTextColour);
        std::string words = FormatAxisValue(point.Y, input_.Format);
        const int boxWidth = measure_.Advance(Face::Chart, words) + 2 * kGap;
        const Box box{centre - boxWidth / 2, arrowTop - lineHeight_, boxWidth, lineHeight_};
        drawing.emplace_back(std::in_place_type<FrameRect>, FrameRect{box, kMarkFill, kChartTextColour});
        Text mark = CentredText(std::move(words), box, kChartTextColour);
        mark.Clipped = true;
        drawing.emplace_back(std::in_place_type<Text>, std::move(mark));
    }
}

void ChartDrawing::AddLeftAxis(Drawing& drawing) const {
    for (const double value : TickValues(left_, leftStep_)) {
        const int row = RowOf(value);
        AddFill(drawing, Box{plot_.Left - kTickLength, row, kTickLength, 1}, kChartTextColour);
        if (input_.Look.Left.Grid && row > plot_.Top && row < PlotBottom()) {
            drawing.emplace_back(std::in_place_type<Line>,
                                 Line{{plot_.Left + 1, row}, {PlotRight() - 1, row}, kGridColour, 1, LineStyle::Dotted});
        }
    }
    if (input_.Look.Left.MinorTicks) AddLeftMinorTicks(drawing);
}

void ChartDrawing::AddLeftMinorTicks(Drawing& drawing) const {
    const double minorStep = leftStep_ / kMinorTicksPerStep;
    // Minor ticks also fill the part-steps below the first and above the last
    // labelled tick; every fourth position is a labelled tick and is skipped.
    for (const double value : TickValues(left_, minorStep)) {
        const double steps = value / leftStep_;
        if (std::abs(steps - std::round(steps)) < 1e-6) continue;
        AddFill(drawing, Box{plot_.Left - kMinorTickLength, RowOf(value), kMinorTickLength, 1}, kChartTextColour);
    }
}

void ChartDrawing::AddBottomAxis(Drawing& drawing) const {
    for (std::size_t i = 0; i < input_.Points.size(); ++i) {
        int column = 0;
        if (!PointColumn(i, column)) continue;
        AddFill(drawing, Box{column, PlotBottom() + 1, 1, kTickLength}, kChartTextColour);
        if (input_.Look.Bottom.Grid && column > plot_.Left && column < PlotRight()) {
            drawing.emplace_back(std::in_place_type<Line>,
                                 Line{{column, plot_.Top + 1}, {column, PlotBottom() - 1}, kGridColour, 1, LineStyle::Dotted});
        }
    }
    if (input_.Look.Bottom.MinorTicks) AddBottomMinorTicks(drawing);
}

void ChartDrawing::AddBottomMinorTicks(Drawing& drawing) const {
    const std::vector<ChartPoint>& points = input_.Points;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double from = points[i].X;
        const double to = points[i + 1].X;
        for (int k = 1; k < kMinorTicksPerStep; ++k) {
            const double at = ToPixel(from + (to - from) * k / kMinorTicksPerStep, bottom_, plot_.Left, PlotRight());
            if (!std::isfinite(at) || at < plot_.Left || at > PlotRight()) continue;
            AddFill(drawing, Box{PixelOf(at), PlotBottom() + 1, 1, kMinorTickLength}, kChartTextColour);
        }
    }
}

}  // namespace kirvo::drawing
