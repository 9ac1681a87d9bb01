// The pixels of a pen line as the window's pixel canvas sets them: integer
// Bresenham over all octants, the end point left for the next piece of a
// polyline. The canvas and the page's plot set the same pixels from it.
#pragma once

#include <vector>

#include "DrawOp.h"

namespace kirvo::drawing {

// Calls plot(x, y) for each pixel of the line from `from` towards `to`, in
// order from `from`; `to` itself is not visited (nothing when from == to).
template <typename PlotPixel>
void ForEachLinePixel(Point from, Point to, PlotPixel&& plot) {
    const int dx = from.X < to.X ? to.X - from.X : from.X - to.X;
    const int dy = from.Y < to.Y ? from.Y - to.Y : to.Y - from.Y;
    const int stepX = from.X < to.X ? 1 : -1;
    const int stepY = from.Y < to.Y ? 1 : -1;
    int error = dx + dy;
    int x = from.X;
    int y = from.Y;
    while (x != to.X || y != to.Y) {
        plot(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// The pixels ForEachLinePixel visits, in the same order.
std::vector<Point> LinePixels(Point from, Point to);

}  // namespace kirvo::drawing
