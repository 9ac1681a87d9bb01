// A bar chart control: one bar series on a bevelled panel, with a title, a
// left value axis, a bottom axis labelled with the points' labels, and zooming
// by dragging a rectangle with the left mouse button.
#pragma once

#include "ChartAxis.h"
#include "TBarSeries.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QFont;
class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace kirvo::platform {

// Draws its series whenever the window system paints it; settings are read at
// each paint, so a change shows after the next update().
class TChart : public QWidget {
    Q_OBJECT

public:
    // Which axes a right-button drag scrolls. This chart scrolls none, so
    // every mode behaves as pmNone.
    enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };
    // Fill of an area: solid in its colour, or clear (what lies below shows).
    enum TBrushStyle { bsSolid, bsClear };

    // Fill style of the plotting area.
    struct TBrush {
        TBrushStyle Style = bsSolid;  // solid or clear
    };
    // The plotting area's background (the rectangle bounded by the axes).
    struct TWall {
        TBrush Brush;                  // fill style
        QColor Color{192, 192, 192};   // fill colour when solid
    };
    // The chart's title, centred at the top.
    struct TTitle {
        QStringList Text;  // lines of the title, top to bottom; none: no title
    };
    // Grid lines across the plotting area at the labelled ticks.
    struct TGrid {
        bool Visible = true;  // true: dotted grey grid lines are drawn
    };
    // Small unlabelled ticks between labelled ticks.
    struct TMinorTicks {
        bool Visible = true;  // true: three minor ticks between labelled ticks
    };
    // The caption written along an axis.
    struct TAxisTitle {
        QString Caption;  // empty: no axis title and no room kept for it
    };
    // One axis: its look and its scaling.
    struct TAxis {
        TGrid Grid;               // grid lines
        TMinorTicks MinorTicks;   // minor ticks
        TAxisTitle Title;         // axis title
        bool Automatic = true;    // true: the range follows the series
        double Minimum = 0.0;     // lowest value shown when not Automatic
        double Maximum = 1.0;     // highest value shown when not Automatic (> Minimum)
    };
    // The list of series entries beside the plot. This chart draws no legend.
    struct TLegend {
        bool Visible = false;  // kept for the layout's settings; nothing is drawn
    };
    // A span of axis values.
    using TRange = AxisRange;
    // One text the chart writes: a title, an axis title or an axis label.
    struct TTextCell {
        QString Text;         // the words written
        QColor Colour;        // the ink: blue for the title, black for the rest
        QRect Cell;           // where it stands, widget pixels; the text is centred in it
        bool Upward = false;  // turned a quarter anticlockwise, reading upward
    };

    // An empty chart with default settings; takes no keyboard focus.
    explicit TChart(QWidget* parent = nullptr);

    // The chart's one bar series; feeding it marks the chart for repainting.
    TBarSeries& Series();
    // The chart's one bar series, read only.
    const TBarSeries& Series() const;

    // Colour of the plotting area (the same as BackWall.Color).
    QColor BackColor() const;
    // Sets the plotting area's colour and makes its fill solid.
    void SetBackColor(const QColor& colour);

    // The plotting area in widget pixels; its border rows and columns are the
    // frame, the left axis runs along its left column, the bottom axis along
    // its bottom row.
    QRect PlotArea() const;
    // True while a mouse zoom is in force (since a zoom, until it is undone).
    bool IsZoomed() const;
    // Range the left axis is painted with at the next paint.
    TRange LeftAxisRange() const;
    // Range the bottom axis is painted with at the next paint.
    TRange BottomAxisRange() const;

    // The font of every chart text: "Arial" (through fontconfig, its metric
    // twin Liberation Sans) at 8 points for 96 pixels per inch, 11 pixels,
    // antialiased whatever the window's font.
    static QFont ChartFont();
    // Every text the chart writes at the current size, settings and points,
    // in painting order: title lines, left labels, bottom labels, axis titles.
    std::vector<TTextCell> Texts() const;
    // Whether the texts stand on a white sheet, because the panel's colour
    // (the system's button face) would not let the blue title or the black
    // labels reach a contrast ratio of 4.5:1.
    bool TextsNeedSheet() const;

    bool AllowZoom = true;               // true: left-button drags zoom and unzoom
    TWall BackWall;                      // plotting area background
    TTitle Title;                        // chart title
    TAxis LeftAxis;                      // value axis along the left of the plot
    TAxis BottomAxis;                    // label axis along the bottom of the plot

    // Settings the layout may set that change nothing on screen: this chart
    // never scrolls, draws no legend and always draws flat.
    TPanningMode AllowPanning = pmNone;  // scrolling with the mouse: every mode is pmNone
    TLegend Legend;                      // legend: never drawn
    bool View3D = false;                 // 3-D look: always flat

protected:
    // Draws panel, title, plotting area, bars, axes and any zoom rectangle.
    void paintEvent(QPaintEvent* event) override;
    // A left press inside the plotting area starts a zoom drag (when AllowZoom).
    void mousePressEvent(QMouseEvent* event) override;
    // Moves the zoom rectangle's free corner with the pointer during a drag.
    void mouseMoveEvent(QMouseEvent* event) override;
    // Ends a zoom drag: zooms, unzooms or does nothing (FinishDrag), then repaints.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where everything goes at the current size and settings.
    struct TLayout {
        QRect Plot;        // plotting area, frame on its border
        TRange Left;       // left axis range
        TRange Bottom;     // bottom axis range
        double LeftStep;   // value between labelled left ticks (> 0)
        bool WholeSteps;   // true: the left ticks are whole numbers
        int LineHeight;    // height of one line of chart text, pixels
        int MarginX;       // panel margin at the left and right, pixels
        int MarginY;       // panel margin at the top and bottom, pixels
    };
    // An axis's scaling settings, as saved before the first zoom.
    struct TScaling {
        bool Automatic = true;  // the axis's Automatic
        double Minimum = 0.0;   // the axis's Minimum
        double Maximum = 1.0;   // the axis's Maximum
    };

    // Works out the layout from the widget size, the settings and the series.
    TLayout ComputeLayout() const;
    // Last plot row, given the text line height and the margin, pixels.
    int PlotBottomRow(int lineHeight, int marginY) const;
    // First plot row, given the text line height and the margin, pixels.
    int PlotTopRow(int lineHeight, int marginY) const;
    // Width of the widest left axis label for these ticks, pixels.
    int LeftLabelWidth(TRange range, double step) const;
    // The texts of Texts() for `layout`.
    std::vector<TTextCell> TextCells(const TLayout& layout) const;
    // The title lines, centred at the top, in blue.
    void AddTitleCells(std::vector<TTextCell>& cells, const TLayout& layout) const;
    // The labels of the left axis's labelled ticks, right-aligned beside them.
    void AddLeftLabelCells(std::vector<TTextCell>& cells, const TLayout& layout) const;
    // The labels under the bottom axis that ShownLabels keeps.
    void AddBottomLabelCells(std::vector<TTextCell>& cells, const TLayout& layout) const;
    // The bottom axis title under its labels, the left one turned to read upward.
    void AddAxisTitleCells(std::vector<TTextCell>& cells, const TLayout& layout) const;
    // Column of point i's centre on the bottom axis; NaN or off the plot: none.
    bool PointColumn(int i, const TLayout& layout, int& column) const;
    // The white sheet under texts, plot and ticks, when TextsNeedSheet().
    QRect SheetRect(const TLayout& layout, const std::vector<TTextCell>& cells) const;
    // The left axis range when it scales automatically: 0 and every y included.
    TRange AutomaticLeftRange() const;
    // The bottom axis range when it scales automatically: room for every bar.
    TRange AutomaticBottomRange() const;
    // Room one point has on the x axis (distance between neighbouring x), > 0.
    double PointSpacing() const;
    // The range `axis` is drawn with, `automatic` being its automatic range.
    static TRange ShownRange(const TAxis& axis, TRange automatic);
    // Whether every finite y of the series is a whole number (true when it has none).
    bool AllValuesWhole() const;
    // Fills the one-pixel border just inside `rect` with `colour`.
    static void FrameRect(QPainter& painter, const QRect& rect, const QColor& colour);

    // The button-face panel with its raised one-pixel bevel.
    void PaintPanel(QPainter& painter) const;
    // Every text cell, each in its colour, the upward ones turned.
    static void PaintTexts(QPainter& painter, const std::vector<TTextCell>& cells);
    // The plotting area's fill, when BackWall's brush is solid.
    void PaintBackWall(QPainter& painter, const TLayout& layout) const;
    // Every point's bar, clipped to the plotting area.
    void PaintBars(QPainter& painter, const TLayout& layout) const;
    // The rectangle of point i's bar in widget pixels; empty when it has none.
    QRect BarRect(int i, const TLayout& layout) const;
    // Each point's value in a box above its bar, joined to it by a line.
    void PaintMarks(QPainter& painter, const TLayout& layout) const;
    // Labelled ticks and grid lines of the left axis.
    void PaintLeftAxis(QPainter& painter, const TLayout& layout) const;
    // Three minor ticks in every labelled step of the left axis.
    void PaintLeftMinorTicks(QPainter& painter, const TLayout& layout) const;
    // A tick under every point in view; grid lines.
    void PaintBottomAxis(QPainter& painter, const TLayout& layout) const;
    // Three minor ticks between neighbouring points on the bottom axis.
    void PaintBottomMinorTicks(QPainter& painter, const TLayout& layout) const;
    // Text under point i's bar: its label, or its x when it has none.
    QString BottomLabel(int i) const;
    // The dotted zoom rectangle while a drag is going on.
    void PaintDragRectangle(QPainter& painter) const;

    // Zooms, unzooms or does nothing for a drag from `from` to `to`.
    void FinishDrag(QPoint from, QPoint to);
    // Sets both axes to the values the rectangle from `from` to `to` covers.
    void ZoomTo(QPoint from, QPoint to);
    // Brings back the scaling saved before the first zoom, if zoomed.
    void Unzoom();
    // The scaling settings of `axis`.
    static TScaling SaveScaling(const TAxis& axis);
    // Puts saved scaling settings back into `axis`.
    static void RestoreScaling(TAxis& axis, const TScaling& scaling);

    TBarSeries Bars;            // the chart's series
    bool Dragging = false;      // true between a zoom-starting press and its release
    QPoint DragFrom;            // where the drag started, widget pixels
    QPoint DragTo;              // where the pointer is now, widget pixels
    bool Zoomed = false;        // true while a zoom is in force
    TScaling SavedLeft;         // left axis scaling before the first zoom
    TScaling SavedBottom;       // bottom axis scaling before the first zoom
};

}  // namespace kirvo::platform
