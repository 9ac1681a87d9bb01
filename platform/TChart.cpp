#include "TChart.h"

#include "PainterDrawing.h"
#include "TApplication.h"

#include <QFont>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace kirvo::platform {

namespace {

constexpr int kFontPixels = 11;     // 8 points at 96 pixels per inch

// The scaling of axis as the drawing takes it.
drawing::AxisScaling ScalingOf(const TChart::TAxis& axis) { return {axis.Automatic, axis.Minimum, axis.Maximum}; }

// The look of axis as the drawing takes it.
drawing::ChartAxisLook LookOf(const TChart::TAxis& axis) {
    return {axis.Grid.Visible, axis.MinorTicks.Visible, axis.Title.Caption.toStdString()};
}

// Takes a designed axis look into axis.
void UseAxisLook(TChart::TAxis& axis, const drawing::ChartAxisLook& look) {
    axis.Grid.Visible = look.Grid;
    axis.MinorTicks.Visible = look.MinorTicks;
    axis.Title.Caption = QString::fromStdString(look.Caption);
}

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent), measure_(ChartFont(), ChartFont()), Bars(this) {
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

void TChart::UseLook(const drawing::ChartLook& look) {
    Title.Text.clear();
    for (const std::string& line : look.Title) {
        Title.Text << QString::fromStdString(line);
    }
    UseAxisLook(LeftAxis, look.Left);
    UseAxisLook(BottomAxis, look.Bottom);
    BackWall.Brush.Style = look.BackWallSolid ? bsSolid : bsClear;
    BackWall.Color = QtColour(look.BackWall);
    Bars.Marks.Visible = look.Marks;
    Bars.Marks.ArrowLength = look.ArrowLength;
    Bars.BarPen.Visible = look.BarPen;
    Bars.BarWidthPercent = look.BarWidthPercent;
    Bars.SideMargins = look.SideMargins;
    update();
}

QRect TChart::PlotArea() const {
    return QtRect(Layout().PlotArea());
}

bool TChart::IsZoomed() const {
    return Zoomed;
}

TChart::TRange TChart::LeftAxisRange() const {
    return Layout().LeftRange();
}

TChart::TRange TChart::BottomAxisRange() const {
    return Layout().BottomRange();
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

drawing::ChartInput TChart::Input() const {
    drawing::ChartInput input;
    input.Width = width();
    input.Height = height();
    for (const QString& line : Title.Text) {
        input.Look.Title.push_back(line.toStdString());
    }
    input.Look.Left = LookOf(LeftAxis);
    input.Look.Bottom = LookOf(BottomAxis);
    input.Look.BackWallSolid = BackWall.Brush.Style == bsSolid;
    input.Look.BackWall = RgbOf(BackWall.Color);
    input.Look.Marks = Bars.Marks.Visible;
    input.Look.ArrowLength = Bars.Marks.ArrowLength;
    input.Look.BarPen = Bars.BarPen.Visible;
    input.Look.BarWidthPercent = Bars.BarWidthPercent;
    input.Look.SideMargins = Bars.SideMargins;
    for (int i = 0; i < Bars.Count(); ++i) {
        input.Points.push_back({Bars.XValue(i), Bars.YValue(i), Bars.Label(i).toStdString(), RgbOf(Bars.Colour(i))});
    }
    input.Left = ScalingOf(LeftAxis);
    input.Bottom = ScalingOf(BottomAxis);
    input.Panel = RgbOf(TApplication::ButtonFaceColor());
    input.Format = NumberFormatOf(locale());
    return input;
}

drawing::ChartDrawing TChart::Layout() const {
    return drawing::ChartDrawing(Input(), measure_);
}

std::vector<TChart::TTextCell> TChart::Texts() const {
    std::vector<TTextCell> cells;
    for (const drawing::Text& text : Layout().Texts()) {
        cells.push_back({QString::fromStdString(text.Words), QtColour(text.Ink), QtRect(text.Area), text.Upward});
    }
    return cells;
}

bool TChart::TextsNeedSheet() const {
    return Layout().NeedsSheet();
}

void TChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(ChartFont());
    PaintDrawing(painter, Layout().Operations(), measure_);
    PaintDragRectangle(painter);
}

void TChart::PaintDragRectangle(QPainter& painter) const {
    if (!Dragging) {
        return;
    }
    painter.setPen(QPen(QtColour(drawing::kChartTextColour), 1, Qt::DotLine));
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
    if (std::abs(moved.x()) <= drawing::kZoomThreshold || std::abs(moved.y()) <= drawing::kZoomThreshold) {
        return;
    }
    if (moved.x() > 0 && moved.y() > 0) {
        ZoomTo(from, to);
    } else {
        Unzoom();
    }
}

void TChart::ZoomTo(QPoint from, QPoint to) {
    const drawing::ChartDrawing layout = Layout();
    const QRect plot = QtRect(layout.PlotArea());
    if (!Zoomed) {
        SavedLeft = SaveScaling(LeftAxis);
        SavedBottom = SaveScaling(BottomAxis);
    }
    BottomAxis.Automatic = false;
    BottomAxis.Minimum = ToValue(from.x(), layout.BottomRange(), plot.left(), plot.right());
    BottomAxis.Maximum = ToValue(to.x(), layout.BottomRange(), plot.left(), plot.right());
    // Screen rows grow downward while values grow upward: the lower edge of
    // the rectangle is the new minimum.
    LeftAxis.Automatic = false;
    LeftAxis.Minimum = ToValue(to.y(), layout.LeftRange(), plot.bottom(), plot.top());
    LeftAxis.Maximum = ToValue(from.y(), layout.LeftRange(), plot.bottom(), plot.top());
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
