// The charts and plot frames whose pictures tests/drawing/reference holds,
// as the windows drew them before they drew from the shared description.
#pragma once

#include <array>

// One chart: the eleven class counts and, when zoomed, the axes' ranges.
struct ChartCase {
    const char* Name;               // file name stem of its pictures
    std::array<double, 11> Counts;  // demes in classes 0, 0.1 .. 1
    bool Zoomed;                    // true: the ranges below are in force
    double LeftMinimum;             // zoomed left axis, lowest count shown
    double LeftMaximum;             // zoomed left axis, highest count shown
    double BottomMinimum;           // zoomed bottom axis, lowest x shown
    double BottomMaximum;           // zoomed bottom axis, highest x shown
};

inline constexpr std::array kChartCases{
    ChartCase{"chart-spread", {0, 0, 1, 2, 3, 8, 3, 2, 1, 0, 0}, false, 0, 0, 0, 0},
    ChartCase{"chart-fixed", {47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 53}, false, 0, 0, 0, 0},
    ChartCase{"chart-empty", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0, 0, 0},
    ChartCase{"chart-zoomed", {0, 0, 1, 2, 3, 8, 3, 2, 1, 0, 0}, true, 1.37, 6.6, 1.2, 7.9},
    ChartCase{"chart-zoomed-fine", {0, 0, 1, 2, 3, 8, 3, 2, 1, 0, 0}, true, 2.01, 2.7, 3.6, 4.3},
};

// One plot frame: the generation limit and the texts of 1 and 0.5.
struct FrameCase {
    const char* Name;  // file name stem of its pictures
    int Generations;   // the run's limit, 1..32767
    const char* One;   // the text of the real 1
    const char* Half;  // the text of the real 0.5
};

inline constexpr std::array kFrameCases{
    FrameCase{"frame-100", 100, "1", "0.5"},
    FrameCase{"frame-32767-comma", 32767, "1", "0,5"},
    FrameCase{"frame-1", 1, "1", "0.5"},
};
