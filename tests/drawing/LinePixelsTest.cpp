// The pen line's pixels the canvas and the page share: the exact pixels of
// short lines in every octant, and what every line keeps (8-connected, from
// its start to next to its end, one pixel per step of the longer side).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "LinePixels.h"

using kirvo::drawing::LinePixels;
using kirvo::drawing::Point;

namespace {

struct ExactCase {
    Point From;
    Point To;
    std::vector<Point> Pixels;
};

TEST(LinePixelsTest, ShortLinesInEveryOctant) {
    const std::vector<ExactCase> cases{
        {{0, 0}, {0, 0}, {}},
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 0}, {0, -3}, {{0, 0}, {0, -1}, {0, -2}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {-4, 1}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}}},
        {{0, 0}, {-1, -4}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}}},
        {{5, 7}, {8, 10}, {{5, 7}, {6, 8}, {7, 9}}},
        {{10, 2}, {7, 3}, {{10, 2}, {9, 2}, {8, 3}}},
    };
    for (const ExactCase& c : cases) {
        EXPECT_EQ(LinePixels(c.From, c.To), c.Pixels)
            << "from " << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y;
    }
}

TEST(LinePixelsTest, EveryLineIsConnectedAndEndsNextToItsEnd) {
    for (int dx = -9; dx <= 9; ++dx) {
        for (int dy = -9; dy <= 9; ++dy) {
            const Point from{3, -2};
            const Point to{from.X + dx, from.Y + dy};
            const std::vector<Point> pixels = LinePixels(from, to);
            ASSERT_EQ(pixels.size(), static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy))));
            if (pixels.empty()) continue;
            EXPECT_EQ(pixels.front(), from);
            std::vector<Point> path = pixels;
            path.push_back(to);
            for (std::size_t i = 1; i < path.size(); ++i) {
                EXPECT_LE(std::abs(path[i].X - path[i - 1].X), 1) << dx << "," << dy;
                EXPECT_LE(std::abs(path[i].Y - path[i - 1].Y), 1) << dx << "," << dy;
            }
        }
    }
}

}  // namespace
