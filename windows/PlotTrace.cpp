#include "PlotTrace.h"

namespace kirvo {
namespace {

// Whether b lies on the straight horizontal or vertical way from a to c.
bool Between(const QPoint& a, const QPoint& b, const QPoint& c) {
    if (a.y() == b.y() && b.y() == c.y()) return (a.x() <= b.x()) == (b.x() <= c.x());
    if (a.x() == b.x() && b.x() == c.x()) return (a.y() <= b.y()) == (b.y() <= c.y());
    return false;
}

}  // namespace

void PlotTrace::Begin(int demes, int generations, const PlotState& plot) {
    generations_ = generations;
    lines_.assign(static_cast<std::size_t>(demes), QPolygon());
    for (int i = 1; i <= demes; ++i) {
        lines_[static_cast<std::size_t>(i - 1)] << QPoint(plot.CurrentX, plot.LastY[static_cast<std::size_t>(i)]);
    }
}

void PlotTrace::Add(int deme, const PlotSegment& piece) {
    QPolygon& line = lines_[static_cast<std::size_t>(deme - 1)];
    const QPoint end(piece.X1, piece.Y1);
    if (line.back() == end) return;
    const qsizetype n = line.size();
    if (n >= 2 && Between(line[n - 2], line[n - 1], end)) {
        line.back() = end;
        return;
    }
    line << end;
}

}  // namespace kirvo
