// The points of a bar chart and how its bars look: the data that TChart draws.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QWidget;

namespace kirvo::platform {

// An ordered list of bar points (x, y, label, colour) with the bars' settings.
// Feeding the series never draws: it only marks the owning widget for
// repainting, which happens when the event loop next paints.
class TBarSeries {
public:
    // How a value list keeps its values ordered as points are added.
    enum TValueListOrder { loNone, loAscending };

    // The look of the value marks written above the bars.
    struct TMarks {
        int ArrowLength = 8;   // length of the line from bar top to mark, pixels (>= 0); no effect while hidden
        bool Visible = true;   // true: each bar's value is written above it
    };

    // The outline of the bars.
    struct TBarPen {
        bool Visible = true;   // true: bars get a one-pixel black outline
    };

    // Describes one coordinate of the points. Only Multiplier changes what is
    // drawn; the other three are settings the layout may set that change
    // nothing on screen: values are always plain numbers, the name is never
    // drawn, and a new point's x (the point count) already keeps x ascending.
    struct TValueList {
        bool DateTime = false;       // true would mean dates: no effect
        QString Name;                // the list's name: never drawn
        double Multiplier = 1.0;     // factor applied to every stored value when it is read
        TValueListOrder Order = loNone;  // order kept as points are added: no effect
    };

    // A series owned by `owner` (may be null), which is marked for repainting
    // whenever the points change.
    explicit TBarSeries(QWidget* owner);
    TBarSeries(const TBarSeries&) = delete;
    TBarSeries& operator=(const TBarSeries&) = delete;

    // Removes all points (x, y, labels, colours), then marks the owner for repainting.
    void Clear();

    // Appends a point with x = Count() before the call, the given y, a copy of
    // `label` and `colour` (an invalid colour means SeriesColor), then marks the
    // owner for repainting. Returns the new point's index.
    int Add(double y, const QString& label, const QColor& colour);

    // Number of points held (>= 0).
    int Count() const;
    // x of point i (0 <= i < Count()), times XValues.Multiplier.
    double XValue(int i) const;
    // y of point i (0 <= i < Count()), times YValues.Multiplier.
    double YValue(int i) const;
    // Label of point i (0 <= i < Count()), as given to Add.
    QString Label(int i) const;
    // Colour of point i (0 <= i < Count()): the colour given to Add, or SeriesColor.
    QColor Colour(int i) const;

    TMarks Marks;                 // value marks above the bars
    TBarPen BarPen;               // bar outline
    int BarWidthPercent = 70;     // bar width as a share of the room one point has, percent (1-100)
    bool SideMargins = true;      // true: half a point's room more at both ends of the x axis
    QColor SeriesColor{255, 0, 0};  // colour of points added without a colour of their own
    TValueList XValues{false, QStringLiteral("X"), 1.0, loAscending};  // x coordinates
    TValueList YValues{false, QStringLiteral("Bar"), 1.0, loNone};     // y coordinates

private:
    // Marks the owner for repainting; never paints at once.
    void RequestRepaint() const;

    QWidget* Owner;                 // widget repainted after a change; may be null
    std::vector<double> Xs;         // stored x values, in point order
    std::vector<double> Ys;         // stored y values, in point order
    std::vector<QString> Labels;    // labels, in point order
    std::vector<QColor> Colours;    // colours as given (may be invalid), in point order
};

}  // namespace kirvo::platform
