/*
 * Gathers a line's pixels into a vector, which stays empty when both ends coincide.
 */
#include "LinePixels.h"

namespace kirvo::drawing {

std::vector<Point> LinePixels(Point from, Point to) {
    std::vector<Point> pixels;
    ForEachLinePixel(from, to, [&](int x, int y) { pixels.push_back({x, y}); });
    return pixels;
}

}  // namespace kirvo::drawing
