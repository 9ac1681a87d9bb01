// Test helpers for the distribution chart: its settings as the main window
// applies them and the eleven class counts a generation feeds it.
#pragma once

#include <QStringList>

#include <array>
#include <cstddef>

#include "PixelChecks.h"
#include "TBarSeries.h"
#include "TChart.h"

using Counts = std::array<double, 11>;

// The distribution chart's settings, applied in the main window's order.
inline void ApplyDistributionSettings(kirvo::platform::TChart& chart) {
    chart.setGeometry(704, 40, 257, 385);
    chart.AllowPanning = kirvo::platform::TChart::pmNone;
    chart.BackWall.Brush.Style = kirvo::platform::TChart::bsClear;
    chart.BackWall.Color = kWhite;
    chart.Title.Text = QStringList{QStringLiteral("Deme distribution of Q")};
    chart.SetBackColor(kWhite);
    chart.BottomAxis.Grid.Visible = false;
    chart.BottomAxis.MinorTicks.Visible = false;
    chart.BottomAxis.Title.Caption = QStringLiteral("Q");
    chart.LeftAxis.Grid.Visible = false;
    chart.LeftAxis.Title.Caption = QStringLiteral("No. of demes");
    chart.Legend.Visible = false;
    chart.View3D = false;
    kirvo::platform::TBarSeries& series = chart.Series();
    series.Marks.ArrowLength = 20;
    series.Marks.Visible = false;
    series.BarPen.Visible = false;
    series.BarWidthPercent = 100;
    series.SideMargins = false;
    series.SeriesColor = kRed;
    series.XValues = kirvo::platform::TBarSeries::TValueList{false, QStringLiteral("X"), 1.0, kirvo::platform::TBarSeries::loAscending};
    series.YValues = kirvo::platform::TBarSeries::TValueList{false, QStringLiteral("Bar"), 1.0, kirvo::platform::TBarSeries::loNone};
}

// Label of class j as the run writes it with a "." decimal separator.
inline QString ClassLabel(int j) {
    return QString::number(j / 10.0);
}

// Replaces the points by the eleven class counts, the way each generation does.
inline void Feed(kirvo::platform::TChart& chart, const Counts& counts) {
    chart.Series().Clear();
    for (int j = 0; j < 11; ++j) {
        chart.Series().Add(counts[static_cast<std::size_t>(j)], ClassLabel(j), kRed);
    }
}
