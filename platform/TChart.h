// A bar chart control: one bar series on a bevelled panel, with a title, a
// left value axis, a bottom axis labelled with the points' labels, and zooming
// by dragging a rectangle with the left mouse button.
#pragma once

#include "ChartAxis.h"
#include "ChartDrawing.h"
#include "QtTextMeasure.h"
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
    // Takes a designed look's title, axis titles, grid, ticks, back wall and
    // bar settings (a solid back wall through SetBackColor).
    void UseLook(const drawing::ChartLook& look);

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
    // An axis's scaling settings, as saved before the first zoom.
    struct TScaling {
        bool Automatic = true;  // the axis's Automatic
        double Minimum = 0.0;   // the axis's Minimum
        double Maximum = 1.0;   // the axis's Maximum
    };

    // What the chart draws now: size, settings, points, zoom state, panel colour and locale.
    drawing::ChartInput Input() const;
    // The chart laid out from Input(), measured in ChartFont().
    drawing::ChartDrawing Layout() const;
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

    QtTextMeasure measure_;     // the chart's text widths, in ChartFont()
    TBarSeries Bars;            // the chart's series
    bool Dragging = false;      // true between a zoom-starting press and its release
    QPoint DragFrom;            // where the drag started, widget pixels
    QPoint DragTo;              // where the pointer is now, widget pixels
    bool Zoomed = false;        // true while a zoom is in force
    TScaling SavedLeft;         // left axis scaling before the first zoom
    TScaling SavedBottom;       // bottom axis scaling before the first zoom
};

}  // namespace kirvo::platform
