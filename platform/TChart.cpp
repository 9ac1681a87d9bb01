#include "TChart.h"

#include "Contrast.h"
#include "TApplication.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kirvo::platform {

namespace {

const QColor kBevelLight{255, 255, 255};    // top and left bevel edge
const QColor kBevelShadow{128, 128, 128};   // bottom and right bevel edge
const QColor kTitleColour{0, 0, 255};       // chart title
const QColor kTextColour{0, 0, 0};          // axis labels, axis titles, frame, ticks
const QColor kGridColour{128, 128, 128};    // dotted grid lines
const QColor kMarkFill{255, 255, 225};      // background of a value mark
const QColor kSheetColour{255, 255, 255};   // under the texts when the panel is too dark for them

constexpr double kMarginXShare = 0.03;   // panel margin left and right, share of the width
constexpr double kMarginYShare = 0.04;   // panel margin top and bottom, share of the height
constexpr int kFontPixels = 11;          // 8 points at 96 pixels per inch
constexpr int kTickLength = 4;           // labelled tick, pixels outside the plot
constexpr int kMinorTickLength = 2;      // minor tick, pixels outside the plot
constexpr int kGap = 2;                  // space between neighbouring chart parts, pixels
constexpr int kLeftLabelGap = 4;         // least free space between left labels, pixels
constexpr int kBottomLabelGap = 4;       // least free space between bottom labels, pixels
constexpr int kMinorTicksPerStep = 4;    // intervals per labelled step: three minor ticks
constexpr int kZoomThreshold = 16;       // a drag must exceed this both ways, pixels

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent), Bars(this) {
    setFocusPolicy(Qt::NoFocus);
}

TBarSeries& TChart::Series() {
    return Bars;
}

const TBarSeries& TChart::Series() const {
    return Bars;
}

QColor TChart::BackColor() const {
    return BackWall.Color;
}

void TChart::SetBackColor(const QColor& colour) {
    BackWall.Color = colour;
    BackWall.Brush.Style = bsSolid;
    update();
}

QRect TChart::PlotArea() const {
    return ComputeLayout().Plot;
}

bool TChart::IsZoomed() const {
    return Zoomed;
}

TChart::TRange TChart::LeftAxisRange() const {
    return ShownRange(LeftAxis, AutomaticLeftRange());
}

TChart::TRange TChart::BottomAxisRange() const {
    return ShownRange(BottomAxis, AutomaticBottomRange());
}

QFont TChart::ChartFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    // Set, not inherited: the window's bitmap font is unantialiased, and
    // Arial's stand-in drawn that way with its advances hinted to whole
    // pixels loses its spacing ("Dem e"). Hinting only vertically keeps the
    // designed advances at every device-pixel ratio.
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

TChart::TLayout TChart::ComputeLayout() const {
    const QFontMetrics metrics(ChartFont());
    TLayout layout{};
    layout.LineHeight = metrics.height();
    layout.MarginX = static_cast<int>(std::lround(width() * kMarginXShare));
    layout.MarginY = static_cast<int>(std::lround(height() * kMarginYShare));
    layout.Left = LeftAxisRange();
    layout.Bottom = BottomAxisRange();
    const int top = PlotTopRow(layout.LineHeight, layout.MarginY);
    const int bottom = PlotBottomRow(layout.LineHeight, layout.MarginY);
    const double span = layout.Left.Maximum - layout.Left.Minimum;
    // Counts of demes are whole: their axis counts 1, 2, 5, 10 ... unless a
    // zoom has narrowed it below one.
    layout.WholeSteps = AllValuesWhole() && span >= 1.0;
    layout.LeftStep = LabelStep(span, bottom - top, layout.LineHeight + kLeftLabelGap, layout.WholeSteps);
    const int titleWidth = LeftAxis.Title.Caption.isEmpty() ? 0 : layout.LineHeight + kGap;
    const int left = layout.MarginX + titleWidth + LeftLabelWidth(layout.Left, layout.LeftStep)
                     + kGap + kTickLength;
    const int right = width() - 1 - layout.MarginX;
    layout.Plot = QRect(QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom)));
    return layout;
}

int TChart::PlotTopRow(int lineHeight, int marginY) const {
    const auto titleLines = static_cast<int>(Title.Text.size());
    // Half a line above the top row keeps the top left label clear of the title.
    return marginY + titleLines * lineHeight + kGap + lineHeight / 2;
}

int TChart::PlotBottomRow(int lineHeight, int marginY) const {
    const int titleHeight = BottomAxis.Title.Caption.isEmpty() ? 0 : lineHeight + kGap;
    return height() - 1 - marginY - titleHeight - lineHeight - kGap - kTickLength;
}

int TChart::LeftLabelWidth(TRange range, double step) const {
    const QFontMetrics metrics(ChartFont());
    int widest = 0;
    for (const double value : TickValues(range, step)) {
        widest = std::max(widest, metrics.horizontalAdvance(FormatAxisValue(value, locale())));
    }
    return widest;
}

TChart::TRange TChart::AutomaticLeftRange() const {
    // Bars grow from 0, so 0 always lies on the scale.
    TRange range{0.0, 0.0};
    for (int i = 0; i < Bars.Count(); ++i) {
        const double y = Bars.YValue(i);
        if (std::isfinite(y)) {
            range.Minimum = std::min(range.Minimum, y);
            range.Maximum = std::max(range.Maximum, y);
        }
    }
    return WidenedRange(range);
}

bool TChart::AllValuesWhole() const {
    for (int i = 0; i < Bars.Count(); ++i) {
        const double y = Bars.YValue(i);
        if (std::isfinite(y) && y != std::floor(y)) {
            return false;
        }
    }
    return true;
}

TChart::TRange TChart::AutomaticBottomRange() const {
    const double spacing = PointSpacing();
    // Half a point's room beyond the first and last x holds the outer bars whole.
    const double room = Bars.SideMargins ? spacing : spacing / 2.0;
    if (Bars.Count() == 0) {
        return TRange{-room, room};
    }
    TRange range{Bars.XValue(0), Bars.XValue(0)};
    for (int i = 1; i < Bars.Count(); ++i) {
        range.Minimum = std::min(range.Minimum, Bars.XValue(i));
        range.Maximum = std::max(range.Maximum, Bars.XValue(i));
    }
    return WidenedRange(TRange{range.Minimum - room, range.Maximum + room});
}

double TChart::PointSpacing() const {
    if (Bars.Count() < 2) {
        return 1.0;
    }
    const double spacing = std::abs(Bars.XValue(1) - Bars.XValue(0));
    return std::isfinite(spacing) && spacing > 0.0 ? spacing : 1.0;
}

TChart::TRange TChart::ShownRange(const TAxis& axis, TRange automatic) {
    return axis.Automatic ? automatic : WidenedRange(TRange{axis.Minimum, axis.Maximum});
}

std::vector<TChart::TTextCell> TChart::Texts() const {
    return TextCells(ComputeLayout());
}

bool TChart::TextsNeedSheet() const {
    const QColor panel = TApplication::ButtonFaceColor();
    return ContrastRatio(panel, kTitleColour) < kLeastTextContrast
           || ContrastRatio(panel, kTextColour) < kLeastTextContrast;
}

std::vector<TChart::TTextCell> TChart::TextCells(const TLayout& layout) const {
    std::vector<TTextCell> cells;
    AddTitleCells(cells, layout);
    AddLeftLabelCells(cells, layout);
    AddBottomLabelCells(cells, layout);
    AddAxisTitleCells(cells, layout);
    return cells;
}

void TChart::AddTitleCells(std::vector<TTextCell>& cells, const TLayout& layout) const {
    const QFontMetrics metrics(ChartFont());
    for (qsizetype line = 0; line < Title.Text.size(); ++line) {
        const QString& text = Title.Text[line];
        const int textWidth = metrics.horizontalAdvance(text);
        const int top = layout.MarginY + static_cast<int>(line) * layout.LineHeight;
        cells.push_back({text, kTitleColour, QRect((width() - textWidth) / 2, top, textWidth, layout.LineHeight)});
    }
}

void TChart::AddLeftLabelCells(std::vector<TTextCell>& cells, const TLayout& layout) const {
    const QFontMetrics metrics(ChartFont());
    const QRect& plot = layout.Plot;
    const int labelRight = plot.left() - kTickLength - kGap;
    for (const double value : TickValues(layout.Left, layout.LeftStep)) {
        const int row = PixelOf(ToPixel(value, layout.Left, plot.bottom(), plot.top()));
        const QString text = FormatAxisValue(value, locale());
        const int textWidth = metrics.horizontalAdvance(text);
        cells.push_back({text, kTextColour,
                         QRect(labelRight - textWidth, row - layout.LineHeight / 2, textWidth, layout.LineHeight)});
    }
}

void TChart::AddBottomLabelCells(std::vector<TTextCell>& cells, const TLayout& layout) const {
    const QFontMetrics metrics(ChartFont());
    const int labelTop = layout.Plot.bottom() + 1 + kTickLength + kGap;
    std::vector<AxisLabel> labels;
    std::vector<QString> texts;
    for (int i = 0; i < Bars.Count(); ++i) {
        int column = 0;
        if (!PointColumn(i, layout, column)) {
            continue;
        }
        const QString text = BottomLabel(i);
        const int textWidth = metrics.horizontalAdvance(text);
        labels.push_back({i, column - textWidth / 2, textWidth});
        texts.push_back(text);
    }
    for (const int k : ShownLabels(labels, Bars.Count() - 1, kBottomLabelGap)) {
        const AxisLabel& label = labels[static_cast<std::size_t>(k)];
        cells.push_back({texts[static_cast<std::size_t>(k)], kTextColour,
                         QRect(label.Left, labelTop, label.Width, layout.LineHeight)});
    }
}

void TChart::AddAxisTitleCells(std::vector<TTextCell>& cells, const TLayout& layout) const {
    const QFontMetrics metrics(ChartFont());
    const QRect& plot = layout.Plot;
    if (!BottomAxis.Title.Caption.isEmpty()) {
        const QString& text = BottomAxis.Title.Caption;
        const int textWidth = metrics.horizontalAdvance(text);
        const int top = plot.bottom() + 1 + kTickLength + kGap + layout.LineHeight + kGap;
        cells.push_back({text, kTextColour,
                         QRect(plot.left() + (plot.width() - textWidth) / 2, top, textWidth, layout.LineHeight)});
    }
    if (!LeftAxis.Title.Caption.isEmpty()) {
        const QString& text = LeftAxis.Title.Caption;
        const int textHeight = metrics.horizontalAdvance(text);
        const int top = plot.top() + (plot.height() - textHeight) / 2;
        cells.push_back({text, kTextColour, QRect(layout.MarginX, top, layout.LineHeight, textHeight), true});
    }
}

bool TChart::PointColumn(int i, const TLayout& layout, int& column) const {
    const QRect& plot = layout.Plot;
    const double x = Bars.XValue(i);
    const double at = ToPixel(x, layout.Bottom, plot.left(), plot.right());
    if (!std::isfinite(x) || !(at >= plot.left() && at <= plot.right())) {
        return false;
    }
    column = PixelOf(at);
    return true;
}

QRect TChart::SheetRect(const TLayout& layout, const std::vector<TTextCell>& cells) const {
    // The plot with its ticks and every text, with a little room around.
    QRect sheet = layout.Plot.adjusted(-kTickLength, 0, 0, kTickLength);
    for (const TTextCell& cell : cells) {
        sheet |= cell.Cell;
    }
    return sheet.adjusted(-2 * kGap, -2 * kGap, 2 * kGap, 2 * kGap) & rect().adjusted(1, 1, -1, -1);
}

void TChart::FrameRect(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void TChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(ChartFont());
    const TLayout layout = ComputeLayout();
    const std::vector<TTextCell> cells = TextCells(layout);
    PaintPanel(painter);
    if (TextsNeedSheet()) {
        painter.fillRect(SheetRect(layout, cells), kSheetColour);
    }
    PaintBackWall(painter, layout);
    PaintBars(painter, layout);
    PaintMarks(painter, layout);
    FrameRect(painter, layout.Plot, kTextColour);
    PaintLeftAxis(painter, layout);
    PaintBottomAxis(painter, layout);
    PaintTexts(painter, cells);
    PaintDragRectangle(painter);
}

void TChart::PaintPanel(QPainter& painter) const {
    painter.fillRect(rect(), TApplication::ButtonFaceColor());
    painter.fillRect(QRect(0, 0, width(), 1), kBevelLight);
    painter.fillRect(QRect(0, 0, 1, height()), kBevelLight);
    painter.fillRect(QRect(0, height() - 1, width(), 1), kBevelShadow);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), kBevelShadow);
}

void TChart::PaintTexts(QPainter& painter, const std::vector<TTextCell>& cells) {
    for (const TTextCell& cell : cells) {
        painter.setPen(cell.Colour);
        if (!cell.Upward) {
            painter.drawText(cell.Cell, Qt::AlignCenter | Qt::TextDontClip, cell.Text);
            continue;
        }
        // Turned a quarter anticlockwise about the cell's bottom-left corner,
        // the text reads upward and fills the cell.
        painter.save();
        painter.translate(cell.Cell.left(), cell.Cell.top() + cell.Cell.height());
        painter.rotate(-90.0);
        painter.drawText(QRect(0, 0, cell.Cell.height(), cell.Cell.width()), Qt::AlignCenter | Qt::TextDontClip,
                         cell.Text);
        painter.restore();
    }
}

void TChart::PaintBackWall(QPainter& painter, const TLayout& layout) const {
    if (BackWall.Brush.Style == bsSolid) {
        painter.fillRect(layout.Plot, BackWall.Color);
    }
}

void TChart::PaintBars(QPainter& painter, const TLayout& layout) const {
    painter.save();
    painter.setClipRect(layout.Plot);
    for (int i = 0; i < Bars.Count(); ++i) {
        const QRect bar = BarRect(i, layout);
        if (bar.isEmpty()) {
            continue;
        }
        painter.fillRect(bar, Bars.Colour(i));
        if (Bars.BarPen.Visible) {
            FrameRect(painter, bar, kTextColour);
        }
    }
    painter.restore();
}

QRect TChart::BarRect(int i, const TLayout& layout) const {
    const double x = Bars.XValue(i);
    const double y = Bars.YValue(i);
    // A bar of height 0 is no bar: nothing of it is drawn even when 0 lies
    // inside a zoomed plot.
    if (!std::isfinite(x) || !std::isfinite(y) || y == 0.0) {
        return QRect();
    }
    const double half = PointSpacing() * std::clamp(Bars.BarWidthPercent, 1, 100) / 200.0;
    const QRect& plot = layout.Plot;
    const int left = PixelOf(ToPixel(x - half, layout.Bottom, plot.left(), plot.right()));
    const int right = PixelOf(ToPixel(x + half, layout.Bottom, plot.left(), plot.right()));
    const int top = PixelOf(ToPixel(y, layout.Left, plot.bottom(), plot.top()));
    const int base = PixelOf(ToPixel(0.0, layout.Left, plot.bottom(), plot.top()));
    // Neighbouring bars share the rounded edge pixel: each one ends just before it.
    const int columns = std::max(1, right - left);
    return QRect(left, std::min(top, base), columns, std::abs(base - top) + 1);
}

void TChart::PaintMarks(QPainter& painter, const TLayout& layout) const {
    if (!Bars.Marks.Visible) {
        return;
    }
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect& plot = layout.Plot;
    for (int i = 0; i < Bars.Count(); ++i) {
        const double x = Bars.XValue(i);
        const double y = Bars.YValue(i);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            continue;
        }
        const int centre = PixelOf(ToPixel(x, layout.Bottom, plot.left(), plot.right()));
        const int top = PixelOf(ToPixel(y, layout.Left, plot.bottom(), plot.top()));
        const int arrowTop = top - std::max(0, Bars.Marks.ArrowLength);
        painter.fillRect(QRect(centre, arrowTop, 1, top - arrowTop), kTextColour);
        const QString text = FormatAxisValue(y, locale());
        const int boxWidth = metrics.horizontalAdvance(text) + 2 * kGap;
        const QRect box(centre - boxWidth / 2, arrowTop - layout.LineHeight, boxWidth,
                        layout.LineHeight);
        painter.fillRect(box, kMarkFill);
        FrameRect(painter, box, kTextColour);
        painter.setPen(kTextColour);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void TChart::PaintLeftAxis(QPainter& painter, const TLayout& layout) const {
    const QRect& plot = layout.Plot;
    for (const double value : TickValues(layout.Left, layout.LeftStep)) {
        const int row = PixelOf(ToPixel(value, layout.Left, plot.bottom(), plot.top()));
        painter.fillRect(QRect(plot.left() - kTickLength, row, kTickLength, 1), kTextColour);
        if (LeftAxis.Grid.Visible && row > plot.top() && row < plot.bottom()) {
            painter.setPen(QPen(kGridColour, 1, Qt::DotLine));
            painter.drawLine(plot.left() + 1, row, plot.right() - 1, row);
        }
    }
    if (LeftAxis.MinorTicks.Visible) {
        PaintLeftMinorTicks(painter, layout);
    }
}

void TChart::PaintLeftMinorTicks(QPainter& painter, const TLayout& layout) const {
    const QRect& plot = layout.Plot;
    const double minorStep = layout.LeftStep / kMinorTicksPerStep;
    // Minor ticks also fill the part-steps below the first and above the last
    // labelled tick; every fourth position is a labelled tick and is skipped.
    for (const double value : TickValues(layout.Left, minorStep)) {
        const double steps = value / layout.LeftStep;
        if (std::abs(steps - std::round(steps)) < 1e-6) {
            continue;
        }
        const int row = PixelOf(ToPixel(value, layout.Left, plot.bottom(), plot.top()));
        painter.fillRect(QRect(plot.left() - kMinorTickLength, row, kMinorTickLength, 1),
                         kTextColour);
    }
}

void TChart::PaintBottomAxis(QPainter& painter, const TLayout& layout) const {
    const QRect& plot = layout.Plot;
    for (int i = 0; i < Bars.Count(); ++i) {
        int column = 0;
        if (!PointColumn(i, layout, column)) {
            continue;
        }
        painter.fillRect(QRect(column, plot.bottom() + 1, 1, kTickLength), kTextColour);
        if (BottomAxis.Grid.Visible && column > plot.left() && column < plot.right()) {
            painter.setPen(QPen(kGridColour, 1, Qt::DotLine));
            painter.drawLine(column, plot.top() + 1, column, plot.bottom() - 1);
        }
    }
    if (BottomAxis.MinorTicks.Visible) {
        PaintBottomMinorTicks(painter, layout);
    }
}

void TChart::PaintBottomMinorTicks(QPainter& painter, const TLayout& layout) const {
    const QRect& plot = layout.Plot;
    for (int i = 0; i + 1 < Bars.Count(); ++i) {
        const double from = Bars.XValue(i);
        const double to = Bars.XValue(i + 1);
        for (int k = 1; k < kMinorTicksPerStep; ++k) {
            const double x = from + (to - from) * k / kMinorTicksPerStep;
            const double at = ToPixel(x, layout.Bottom, plot.left(), plot.right());
            if (!std::isfinite(at) || at < plot.left() || at > plot.right()) {
                continue;
            }
            painter.fillRect(QRect(PixelOf(at), plot.bottom() + 1, 1, kMinorTickLength),
                             kTextColour);
        }
    }
}

QString TChart::BottomLabel(int i) const {
    const QString label = Bars.Label(i);
    return label.isEmpty() ? FormatAxisValue(Bars.XValue(i), locale()) : label;
}

void TChart::PaintDragRectangle(QPainter& painter) const {
    if (!Dragging) {
        return;
    }
    painter.setPen(QPen(kTextColour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(DragFrom, DragTo).normalized());
}

void TChart::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && AllowZoom && PlotArea().contains(at)) {
        Dragging = true;
        DragFrom = at;
        DragTo = at;
        update();
    }
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    if (Dragging) {
        DragTo = event->position().toPoint();
        update();
    }
    event->accept();
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    if (Dragging && event->button() == Qt::LeftButton) {
        Dragging = false;
        DragTo = event->position().toPoint();
        FinishDrag(DragFrom, DragTo);
        update();
    }
    event->accept();
}

void TChart::FinishDrag(QPoint from, QPoint to) {
    const QPoint moved = to - from;
    if (std::abs(moved.x()) <= kZoomThreshold || std::abs(moved.y()) <= kZoomThreshold) {
        return;
    }
    if (moved.x() > 0 && moved.y() > 0) {
        ZoomTo(from, to);
    } else {
        Unzoom();
    }
}

void TChart::ZoomTo(QPoint from, QPoint to) {
    const TLayout layout = ComputeLayout();
    const QRect& plot = layout.Plot;
    if (!Zoomed) {
        SavedLeft = SaveScaling(LeftAxis);
        SavedBottom = SaveScaling(BottomAxis);
    }
    BottomAxis.Automatic = false;
    BottomAxis.Minimum = ToValue(from.x(), layout.Bottom, plot.left(), plot.right());
    BottomAxis.Maximum = ToValue(to.x(), layout.Bottom, plot.left(), plot.right());
    // Screen rows grow downward while values grow upward: the lower edge of
    // the rectangle is the new minimum.
    LeftAxis.Automatic = false;
    LeftAxis.Minimum = ToValue(to.y(), layout.Left, plot.bottom(), plot.top());
    LeftAxis.Maximum = ToValue(from.y(), layout.Left, plot.bottom(), plot.top());
    Zoomed = true;
}

void TChart::Unzoom() {
    if (!Zoomed) {
        return;
    }
    RestoreScaling(LeftAxis, SavedLeft);
    RestoreScaling(BottomAxis, SavedBottom);
    Zoomed = false;
}

TChart::TScaling TChart::SaveScaling(const TAxis& axis) {
    return TScaling{axis.Automatic, axis.Minimum, axis.Maximum};
}

void TChart::RestoreScaling(TAxis& axis, const TScaling& scaling) {
    axis.Automatic = scaling.Automatic;
    axis.Minimum = scaling.Minimum;
    axis.Maximum = scaling.Maximum;
}

}  // namespace kirvo::platform
