// Tests of the bar chart: feeding, settings, automatic scaling, the drawn
// bars and axes, and zooming with the mouse.
#include "ChartFixture.h"
#include "PlatformTestMain.h"
#include "TBarSeries.h"
#include "TChart.h"

#include <QImage>
#include <QLocale>
#include <QPaintEvent>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using kirvo::platform::TApplication;
using kirvo::platform::TBarSeries;
using kirvo::platform::TChart;

namespace {

// Grabbing paints the widget into a pixmap, so no visible window is needed. RGB32 has no
// transparency, which lets pixels be compared directly with opaque colours. The tests index the
// image with widget coordinates, which fits only while the device pixel ratio is 1.
QImage Render(TChart& chart) {
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The match is exact: a pixel blended with its neighbour, as on a smoothed edge, does not count as
// red.
bool IsRed(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == kRed;
}

// All three channels must be below 100, so a saturated colour with one bright channel is not taken
// for an axis line, an outline or dark text.
bool IsDark(QRgb pixel) {
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// Column at the middle of class j's bar, for eleven points on -0.5 .. 10.5.
int BarCentre(const QRect& plot, int j) {
    // Class j lies j + 0.5 classes right of the axis minimum -0.5. With left 40 and right 260 a
    // class is 20 pixels wide, so class 5 gives 40 + 5.5 * 20 = 150. The result is wrong for a
    // zoomed chart or one with side margins, as their bottom range differs.
    return plot.left() + static_cast<int>(std::lround((j + 0.5) * (plot.right() - plot.left()) / 11.0));
}

// Positions are in widget pixels. The events are delivered before each call returns, so a test can
// check the zoom state straight after the drag.
void Drag(TChart& chart, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(&chart, button, Qt::NoModifier, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, button, Qt::NoModifier, to);
}

// A chart that counts its paints.
class PaintCountingChart : public TChart {
public:
    int Paints = 0;  // paint events received since the last reset

protected:
    // Counts before handing the event on, so the chart still draws as usual while it is being
    // counted.
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        TChart::paintEvent(event);
    }
};

}  // namespace

// The data tables store Counts in a QVariant, which needs this declaration. It has to stand
// outside the unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Counts)

class TChartTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each data row of each test. A slot ending in _data fills the rows
    // for the slot of the same name, so renaming one of a pair without the other breaks the link.
    void init();
    void distributionSettingsEndWithSolidWhitePlot();
    void backWallFill_data();
    void backWallFill();
    void feedGivesElevenPointsInOrder();
    void repeatedFeedsKeepElevenPoints();
    void pointWithoutColourTakesSeriesColour();
    void feedingOnlySchedulesRepaint();
    void multiplierScalesValues();
    void bottomRangeFollowsSideMargins_data();
    void bottomRangeFollowsSideMargins();
    void allDemesInOneClass_data();
    void allDemesInOneClass();
    void barsStandWhereClassesHaveDemes_data();
    void barsStandWhereClassesHaveDemes();
    void barDecorations_data();
    void barDecorations();
    void degenerateSeriesRender_data();
    void degenerateSeriesRender();
    void leftAxisTicks_data();
    void leftAxisTicks();
    void titleIsBlueAndCentred();
    void leftAxisTitleStandsUpright();
    void zoomThreshold_data();
    void zoomThreshold();
    void zoomCoversDraggedRectangle();
    void otherDirectionsUnzoom_data();
    void otherDirectionsUnzoom();
    void secondZoomKeepsFirstSavedScaling();
    void zoomLastsAcrossFeeds();
    void pressesThatStartNoZoom_data();
    void pressesThatStartNoZoom();
};

void TChartTest::init() {
    // Number text made with the default locale then has a decimal point on every machine, as the
    // literal "0.5" and the class labels expect.
    QLocale::setDefault(QLocale::c());
}

void TChartTest::distributionSettingsEndWithSolidWhitePlot() {
    TChart chart;
    ApplyDistributionSettings(chart);
    QCOMPARE(chart.BackWall.Brush.Style, TChart::bsSolid);
    QCOMPARE(chart.BackWall.Color, kWhite);
    QCOMPARE(chart.BackColor(), kWhite);
    QCOMPARE(chart.Title.Text, QStringList{QStringLiteral("Deme distribution of Q")});
    QVERIFY(chart.AllowZoom);
    QVERIFY(chart.LeftAxis.Automatic);
    QVERIFY(chart.BottomAxis.Automatic);
    const QImage image = Render(chart);
    const QRect plot = chart.PlotArea();
    // No point has been fed, so no bar can cover the middle of the plot. The second probe stands
    // two pixels inside the lower left corner, clear of the axis lines.
    QCOMPARE(image.pixelColor(plot.center()), kWhite);
    QCOMPARE(image.pixelColor(plot.left() + 2, plot.bottom() - 2), kWhite);
}

void TChartTest::backWallFill_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("defaults") << QStringList{} << QColor(192, 192, 192);
    // Asked for at run time, so the expected colour follows the platform's button face instead of
    // a fixed grey.
    const QColor panel = TApplication::ButtonFaceColor();
    QTest::newRow("clear style") << QStringList{"clear"} << panel;
    // With a clear brush the wall colour must have no effect: the panel shows through until the
    // back colour itself is set.
    QTest::newRow("clear, white wall") << QStringList{"clear", "wallWhite"} << panel;
    QTest::newRow("clear, white wall, white back") << QStringList{"clear", "wallWhite", "backWhite"}
                                                   << kWhite;
    // Same two settings as in the row above, less the wall colour, but in the other order. Setting
    // the clear style last must bring the panel colour back, so the result depends on the order of
    // assignment.
    QTest::newRow("white back, then clear") << QStringList{"backWhite", "clear"} << panel;
}

void TChartTest::backWallFill() {
    QFETCH(QStringList, steps);
    QFETCH(QColor, expected);
    TChart chart;
    chart.resize(257, 385);
    // A grid line could otherwise run through the single pixel that is sampled at the middle of
    // the plot.
    chart.LeftAxis.Grid.Visible = false;
    // Steps are applied from left to right. A step name that matches none of the branches changes
    // nothing, so a new step needs its own branch here.
    for (const QString& step : steps) {
        if (step == "clear") {
            chart.BackWall.Brush.Style = TChart::bsClear;
        } else if (step == "wallWhite") {
            chart.BackWall.Color = kWhite;
        } else if (step == "backWhite") {
            chart.SetBackColor(kWhite);
        }
    }
    QCOMPARE(Render(chart).pixelColor(chart.PlotArea().center()), expected);
}

// The index in the array is the class: it must come back as the X value, the count as the Y value,
// and the label and colour must belong to the same class.
void TChartTest::feedGivesElevenPointsInOrder() {
    TChart chart;
    const Counts counts{4, 0, 1, 0, 0, 2, 0, 0, 0, 0, 3};
    Feed(chart, counts);
    const TBarSeries& series = chart.Series();
    QCOMPARE(series.Count(), 11);
    for (int j = 0; j < 11; ++j) {
        QCOMPARE(series.XValue(j), static_cast<double>(j));
        QCOMPARE(series.YValue(j), counts[static_cast<std::size_t>(j)]);
        QCOMPARE(series.Label(j), ClassLabel(j));
        QCOMPARE(series.Colour(j), kRed);
    }
    // The loop takes its expected labels from ClassLabel, so one is also compared with a literal.
    // The last class reads "1", not "1.0".
    QCOMPARE(series.Label(10), QStringLiteral("1"));
}

void TChartTest::repeatedFeedsKeepElevenPoints() {
    TChart chart;
    QCOMPARE(chart.Series().Count(), 0);
    // Each round puts 10 * generation into the class with that number. If a feed appended instead
    // of replacing, the second round would find 22 points.
    for (int generation = 1; generation <= 3; ++generation) {
        Counts counts{};
        counts[static_cast<std::size_t>(generation)] = 10.0 * generation;
        Feed(chart, counts);
        QCOMPARE(chart.Series().Count(), 11);
        // The X values must start from 0 again with each feed; counting on would put other numbers
        // on the points.
        QCOMPARE(chart.Series().XValue(10), 10.0);
        QCOMPARE(chart.Series().YValue(generation), 10.0 * generation);
    }
    // Everything of the old points goes: the next point is the first again.
    QString label = QStringLiteral("0.5");
    chart.Series().Clear();
    QCOMPARE(chart.Series().Count(), 0);
    chart.Series().Add(1.0, label, Qt::blue);
    // Changes the caller's string after Add. The point must keep "0.5" and not turn into "9.5", so
    // the series may not hold on to the caller's variable.
    label[0] = QLatin1Char('9');
    QCOMPARE(chart.Series().Count(), 1);
    QCOMPARE(chart.Series().XValue(0), 0.0);
    QCOMPARE(chart.Series().YValue(0), 1.0);
    QCOMPARE(chart.Series().Label(0), QStringLiteral("0.5"));
    QCOMPARE(chart.Series().Colour(0), QColor(Qt::blue));
}

void TChartTest::pointWithoutColourTakesSeriesColour() {
    TChart chart;
    chart.Series().SeriesColor = QColor(0, 128, 0);
    // A default-constructed QColor is invalid and stands for "no colour given". The point then
    // takes SeriesColor, while the valid colour of the next point wins over it.
    chart.Series().Add(1.0, "a", QColor());
    chart.Series().Add(2.0, "b", kRed);
    QCOMPARE(chart.Series().Colour(0), QColor(0, 128, 0));
    QCOMPARE(chart.Series().Colour(1), kRed);
}

void TChartTest::feedingOnlySchedulesRepaint() {
    PaintCountingChart chart;
    ApplyDistributionSettings(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The first paint has to be over before the counter is reset; otherwise it would be mistaken
    // for a paint caused by the feed.
    QTRY_VERIFY(chart.Paints > 0);
    chart.Paints = 0;
    Feed(chart, Counts{0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0});
    // No events are processed between the feed and this check, so any paint counted here would
    // have been made inside Feed itself. The QTRY_VERIFY after it runs the event loop and lets the
    // scheduled paint arrive.
    QCOMPARE(chart.Paints, 0);
    QTRY_VERIFY(chart.Paints > 0);
}

void TChartTest::multiplierScalesValues() {
    TChart chart;
    // Set before the points are added. The values become 4 * 2.5 = 10 and 2 * 2.5 = 5, the
    // automatic maximum follows the scaled value, and the X values stay unscaled.
    chart.Series().YValues.Multiplier = 2.5;
    chart.Series().Add(4.0, "a", kRed);
    chart.Series().Add(2.0, "b", kRed);
    QCOMPARE(chart.Series().YValue(0), 10.0);
    QCOMPARE(chart.LeftAxisRange().Maximum, 10.0);
    QCOMPARE(chart.Series().XValue(1), 1.0);
}

void TChartTest::bottomRangeFollowsSideMargins_data() {
    QTest::addColumn<bool>("sideMargins");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // Points stand at 0 to n - 1 and the range reaches half a class beyond them: eleven points
    // give -0.5 to 10.5. Side margins add another half class at each end, giving -1 to 11.
    QTest::newRow("eleven, no margins") << false << 11 << -0.5 << 10.5;
    QTest::newRow("eleven, margins") << true << 11 << -1.0 << 11.0;
    QTest::newRow("one, no margins") << false << 1 << -0.5 << 0.5;
    // Without points the range is that of a single point, so the axis still has a length.
    QTest::newRow("none, no margins") << false << 0 << -0.5 << 0.5;
}

void TChartTest::bottomRangeFollowsSideMargins() {
    QFETCH(bool, sideMargins);
    QFETCH(int, points);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    TChart chart;
    chart.Series().SideMargins = sideMargins;
    for (int i = 0; i < points; ++i) {
        chart.Series().Add(1.0, ClassLabel(i), kRed);
    }
    QCOMPARE(chart.BottomAxisRange().Minimum, minimum);
    QCOMPARE(chart.BottomAxisRange().Maximum, maximum);
}

void TChartTest::allDemesInOneClass_data() {
    QTest::addColumn<int>("cls");
    QTest::addColumn<double>("demes");
    QTest::newRow("all lost") << 0 << 10.0;
    QTest::newRow("all fixed") << 10 << 10.0;
    QTest::newRow("all at one half, 100 demes") << 5 << 100.0;
    QTest::newRow("one deme") << 3 << 1.0;
    QTest::newRow("37 demes") << 7 << 37.0;
}

void TChartTest::allDemesInOneClass() {
    QFETCH(int, cls);
    QFETCH(double, demes);
    TChart chart;
    ApplyDistributionSettings(chart);
    Counts counts{};
    counts[static_cast<std::size_t>(cls)] = demes;
    Feed(chart, counts);
    // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero, so
    // the minimum has to be exactly 0.
    QCOMPARE(chart.LeftAxisRange().Minimum, 0.0);
    // The maximum is the largest count itself, not a rounded number above it: 37 demes end the
    // axis at 37.
    QCOMPARE(chart.LeftAxisRange().Maximum, demes);
    QCOMPARE(chart.BottomAxisRange().Minimum, -0.5);
    QCOMPARE(chart.BottomAxisRange().Maximum, 10.5);
    const QImage image = Render(chart);
    const QRect plot = chart.PlotArea();
    // The bar with the maximum fills the plot's height. It is probed one pixel inside the top and
    // bottom edges, and one pixel above the top to show that it does not run out of the plot.
    QVERIFY(IsRed(image, BarCentre(plot, cls), plot.top() + 1));
    QVERIFY(IsRed(image, BarCentre(plot, cls), plot.bottom() - 1));
    QVERIFY(!IsRed(image, BarCentre(plot, cls), plot.top() - 1));
    for (int j = 0; j < 11; ++j) {
        if (j != cls) {
            QVERIFY2(!IsRed(image, BarCentre(plot, j), plot.bottom() - 1), qPrintable(QString::number(j)));
        }
    }
}

void TChartTest::barsStandWhereClassesHaveDemes_data() {
    QTest::addColumn<Counts>("counts");
    QTest::newRow("spread") << Counts{3, 0, 0, 5, 0, 0, 0, 0, 0, 0, 2};
    QTest::newRow("every class") << Counts{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
    QTest::newRow("two middle classes") << Counts{0, 0, 0, 0, 7, 13, 0, 0, 0, 0, 0};
}

void TChartTest::barsStandWhereClassesHaveDemes() {
    QFETCH(Counts, counts);
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, counts);
    const QImage image = Render(chart);
    const QRect plot = chart.PlotArea();
    const double top = chart.LeftAxisRange().Maximum;
    for (int j = 0; j < 11; ++j) {
        const double demes = counts[static_cast<std::size_t>(j)];
        const int column = BarCentre(plot, j);
        // Pixel rows grow downwards, so the height is taken off the bottom. With 3 demes of a
        // maximum of 5 and a plot from row 30 to 330 the bar top is 330 - 0.6 * 300 = 150. Every
        // data row has a positive count, so top is not zero.
        const int barTop = plot.bottom()
                           - static_cast<int>(std::lround(demes / top * (plot.bottom() - plot.top())));
        const QString where = QStringLiteral("class %1").arg(j);
        if (demes > 0) {
            QVERIFY2(IsRed(image, column, plot.bottom() - 1), qPrintable(where));
            // Red is required from one row below the computed top and forbidden two rows above it.
            // The rows between are left open for rounding.
            QVERIFY2(IsRed(image, column, barTop + 1), qPrintable(where));
            QVERIFY2(!IsRed(image, column, barTop - 2), qPrintable(where));
        } else {
            // An empty class must leave no trace at any height, not even a line on the axis, so
            // the whole column is searched.
            for (int y = plot.top() + 1; y < plot.bottom(); ++y) {
                QVERIFY2(!IsRed(image, column, y), qPrintable(where));
            }
        }
    }
    // Bars of full width touch: where every class has demes the bottom row of
    // the plot is red from frame to frame.
    if (std::find(counts.begin(), counts.end(), 0.0) == counts.end()) {
        for (int x = plot.left() + 1; x < plot.right(); ++x) {
            QVERIFY2(IsRed(image, x, plot.bottom() - 1), qPrintable(QString::number(x)));
        }
    }
}

void TChartTest::barDecorations_data() {
    QTest::addColumn<bool>("penVisible");
    QTest::addColumn<bool>("marksVisible");
    QTest::newRow("plain bars") << false << false;
    QTest::newRow("outlined bars") << true << false;
    QTest::newRow("value marks") << false << true;
}

void TChartTest::barDecorations() {
    QFETCH(bool, penVisible);
    QFETCH(bool, marksVisible);
    TChart chart;
    ApplyDistributionSettings(chart);
    // Set after the common settings, so that the values of the data row are the ones in force.
    chart.Series().BarPen.Visible = penVisible;
    chart.Series().Marks.Visible = marksVisible;
    // Class 10 is there to set the axis maximum to 10, so the bar of class 5 ends at half the
    // plot's height.
    Feed(chart, Counts{0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 10});
    const QImage image = Render(chart);
    const QRect plot = chart.PlotArea();
    const int column = BarCentre(plot, 5);
    const int barTop = (plot.top() + plot.bottom()) / 2;
    int topRow = barTop - 3;
    // Walks down from three rows above the expected top until the next row is red. The bound ends
    // the search if there is no red at all, and the tolerance check below then fails. A bar more
    // than two rows too high or too low fails there as well.
    while (!IsRed(image, column, topRow + 1) && topRow < plot.bottom()) {
        ++topRow;
    }
    // topRow is the last row above the red inside of the half-height bar; the
    // outline is looked for off the middle column, where a mark's arrow runs.
    QVERIFY(std::abs(topRow - barTop) <= 2);
    QCOMPARE(IsDark(image.pixel(column + 3, topRow)), penVisible);
    // Ten rows above the bar the plot is white unless the mark or its arrow crosses the middle
    // column.
    const int alongArrow = topRow - 10;
    QCOMPARE(image.pixelColor(column, alongArrow) != kWhite, marksVisible);
}

void TChartTest::degenerateSeriesRender_data() {
    QTest::addColumn<bool>("feed");
    QTest::addColumn<QSize>("size");
    // "empty" has no points at all, while "all zero" has eleven points without height. Both must
    // give usable axis ranges and no red pixel.
    QTest::newRow("empty") << false << QSize(257, 385);
    QTest::newRow("all zero") << true << QSize(257, 385);
    QTest::newRow("tiny widget") << true << QSize(12, 9);
    QTest::newRow("no area") << true << QSize(0, 0);
}

void TChartTest::degenerateSeriesRender() {
    QFETCH(bool, feed);
    QFETCH(QSize, size);
    TChart chart;
    ApplyDistributionSettings(chart);
    chart.resize(size);
    if (feed) {
        Feed(chart, Counts{});
    }
    // Holds even with no data or all zeros, where the largest value alone would give a range of no
    // length.
    QVERIFY(chart.LeftAxisRange().Maximum > chart.LeftAxisRange().Minimum);
    QCOMPARE(chart.LeftAxisRange().Minimum, 0.0);
    QVERIFY(chart.BottomAxisRange().Maximum > chart.BottomAxisRange().Minimum);
    const QImage image = Render(chart);
    // With no area the image is null and has size 0 by 0, so the pixel loops below do not run.
    QCOMPARE(image.size(), size);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QVERIFY(!IsRed(image, x, y));
        }
    }
}

void TChartTest::leftAxisTicks_data() {
    QTest::addColumn<double>("demes");
    QTest::newRow("1 deme") << 1.0;
    QTest::newRow("10 demes") << 10.0;
    QTest::newRow("37 demes") << 37.0;
    QTest::newRow("100 demes") << 100.0;
}

// Labelled ticks stick out four pixels left of the axis, minor ticks two.
void TChartTest::leftAxisTicks() {
    QFETCH(double, demes);
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, Counts{0, 0, 0, 0, 0, demes, 0, 0, 0, 0, 0});
    const QImage image = Render(chart);
    const QRect plot = chart.PlotArea();
    std::vector<int> labelled;
    std::vector<int> minor;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        // A labelled tick also covers the pixel two left of the axis, so the longer reach is
        // tested first. In the other order every labelled tick would be counted as a minor one.
        if (IsDark(image.pixel(plot.left() - 4, y))) {
            labelled.push_back(y);
        } else if (IsDark(image.pixel(plot.left() - 2, y))) {
            minor.push_back(y);
        }
    }
    QVERIFY(labelled.size() >= 2);
    // Rows were collected from top to bottom, so the last one is the lowest.
    QCOMPARE(labelled.back(), plot.bottom());  // the tick of 0
    const int textHeight = 13;
    for (std::size_t i = 1; i < labelled.size(); ++i) {
        // Neighbouring labels must be further apart than one line of text, or they would overlap.
        QVERIFY(labelled[i] - labelled[i - 1] > textHeight);
        const auto between = std::count_if(minor.begin(), minor.end(), [&](int y) {
            return y > labelled[i - 1] && y < labelled[i];
        });
        // Three minor ticks divide each step between labels into four parts. Minor ticks above the
        // topmost label are not counted by this check.
        QCOMPARE(between, 3);
    }
}

void TChartTest::titleIsBlueAndCentred() {
    TChart chart;
    ApplyDistributionSettings(chart);
    const QImage image = Render(chart);
    const QRect plot = chart.PlotArea();
    QRect blue;
    for (int y = 0; y < plot.top(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Accepts only strongly blue pixels, so the pale smoothed edges of the letters are
            // ignored. The accepted pixels are joined into one bounding rectangle.
            if (qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80) {
                blue |= QRect(x, y, 1, 1);
            }
        }
    }
    // The minimum width makes sure that real text was found; a few stray pixels, or none, would
    // otherwise make the centre meaningless.
    QVERIFY(blue.width() > 60);
    QVERIFY(std::abs(blue.center().x() - image.width() / 2) <= 3);
}

void TChartTest::leftAxisTitleStandsUpright() {
    TChart chart;
    ApplyDistributionSettings(chart);
    const QRect plot = chart.PlotArea();
    QRect ink;
    const QImage image = Render(chart);
    // Left of the labels there is only the axis title.
    for (int y = 1; y < image.height() - 1; ++y) {
        // The outermost pixels of the widget are skipped so that a dark edge is not taken for
        // text, and the search stops halfway to the plot, before the axis labels.
        for (int x = 1; x < plot.left() / 2; ++x) {
            if (IsDark(image.pixel(x, y))) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(!ink.isEmpty());
    // Text running sideways would be wider than high. The title is centred on the plot, not on the
    // widget, whose middle lies elsewhere when the space above and below the plot differs.
    QVERIFY(ink.height() > 3 * ink.width());
    QVERIFY(std::abs(ink.center().y() - plot.center().y()) <= 3);
}

void TChartTest::zoomThreshold_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("zooms");
    // A drag zooms when it covers more than 16 pixels in both directions; exactly 16 in either one
    // is not enough.
    QTest::newRow("16 both ways") << 16 << 16 << false;
    QTest::newRow("17 across, 16 down") << 17 << 16 << false;
    QTest::newRow("16 across, 17 down") << 16 << 17 << false;
    QTest::newRow("17 both ways") << 17 << 17 << true;
    QTest::newRow("far") << 60 << 90 << true;
}

void TChartTest::zoomThreshold() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, zooms);
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, Counts{0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Starts 20 pixels inside the plot, so a zoom must move the left maximum below 10 and the
    // bottom minimum above -0.5. The range checks below rely on that.
    const QPoint from = chart.PlotArea().topLeft() + QPoint(20, 20);
    Drag(chart, from, from + QPoint(dx, dy));
    QCOMPARE(chart.IsZoomed(), zooms);
    QCOMPARE(chart.LeftAxis.Automatic, !zooms);
    QCOMPARE(chart.LeftAxisRange().Maximum == 10.0, !zooms);
    QCOMPARE(chart.BottomAxisRange().Minimum == -0.5, !zooms);
}

void TChartTest::zoomCoversDraggedRectangle() {
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, Counts{0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QRect plot = chart.PlotArea();
    // The middle of the plot is 5 on both axes: halfway between -0.5 and 10.5, and between 0 and
    // 10. Dragging from there to the lower right corner should show 5 to 10.5 across and 0 to 5
    // upwards.
    const QPoint middle((plot.left() + plot.right()) / 2, (plot.top() + plot.bottom()) / 2);
    Drag(chart, middle, plot.bottomRight());
    QVERIFY(chart.IsZoomed());
    QVERIFY(!chart.LeftAxis.Automatic);
    QVERIFY(!chart.BottomAxis.Automatic);
    // One pixel is worth 11 / width on the bottom axis and 10 / height on the left.
    const double xPixel = 11.0 / plot.width();
    const double yPixel = 10.0 / plot.height();
    QVERIFY(std::abs(chart.BottomAxisRange().Minimum - 5.0) <= xPixel);
    QVERIFY(std::abs(chart.BottomAxisRange().Maximum - 10.5) <= xPixel);
    QVERIFY(std::abs(chart.LeftAxisRange().Minimum - 0.0) <= yPixel);
    QVERIFY(std::abs(chart.LeftAxisRange().Maximum - 5.0) <= yPixel);
    // The bar of class 5 now fills the lower left of the plot.
    const QImage image = Render(chart);
    // The plot area is asked for again because new axis labels may have changed its size.
    const QRect zoomed = chart.PlotArea();
    // The bar of class 5 spans 4.5 to 5.5, so its right half covers the first 0.5 / 5.5, or one
    // eleventh, of the zoomed width. Its 10 demes exceed the new maximum of 5, so it reaches the
    // top. The right edge belongs to class 10, which is empty.
    QVERIFY(IsRed(image, zoomed.left() + 2, zoomed.top() + 1));
    QVERIFY(!IsRed(image, zoomed.right() - 2, zoomed.bottom() - 1));
}

void TChartTest::otherDirectionsUnzoom_data() {
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<bool>("zoomedFirst");
    const QList<QPair<const char*, QPoint>> moves{
        {"up-left", QPoint(-30, -30)}, {"up-right", QPoint(30, -30)}, {"down-left", QPoint(-30, 30)}};
    // Each direction gives two rows, since the same drag must also leave a chart that is not
    // zoomed as it was.
    for (const auto& [name, move] : moves) {
        QTest::addRow("%s when zoomed", name) << move << true;
        QTest::addRow("%s when not zoomed", name) << move << false;
    }
}

void TChartTest::otherDirectionsUnzoom() {
    QFETCH(QPoint, move);
    QFETCH(bool, zoomedFirst);
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, Counts{2, 0, 0, 0, 0, 6, 0, 0, 0, 0, 2});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint middle = chart.PlotArea().center();
    if (zoomedFirst) {
        Drag(chart, middle - QPoint(40, 40), middle + QPoint(40, 40));
        QVERIFY(chart.IsZoomed());
    }
    // Uses the current plot area, not the stored middle, because the zoom may have moved the plot.
    Drag(chart, chart.PlotArea().center(), chart.PlotArea().center() + move);
    QVERIFY(!chart.IsZoomed());
    QVERIFY(chart.LeftAxis.Automatic);
    QVERIFY(chart.BottomAxis.Automatic);
    // The full automatic ranges must be back: the largest count, 6, on the left and eleven classes
    // at the bottom.
    QCOMPARE(chart.LeftAxisRange().Minimum, 0.0);
    QCOMPARE(chart.LeftAxisRange().Maximum, 6.0);
    QCOMPARE(chart.BottomAxisRange().Minimum, -0.5);
    QCOMPARE(chart.BottomAxisRange().Maximum, 10.5);
}

void TChartTest::secondZoomKeepsFirstSavedScaling() {
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, Counts{2, 0, 0, 0, 0, 6, 0, 0, 0, 0, 2});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint middle = chart.PlotArea().center();
    Drag(chart, middle - QPoint(60, 60), middle + QPoint(60, 60));
    // The second zoom starts from fixed axis limits. If it saved those as the scaling to return
    // to, the drag back would end in the first zoom with Automatic still off.
    Drag(chart, middle - QPoint(30, 30), middle + QPoint(30, 30));
    QVERIFY(chart.IsZoomed());
    // One drag back undoes both zooms at once.
    Drag(chart, middle, middle - QPoint(30, 30));
    QVERIFY(!chart.IsZoomed());
    QVERIFY(chart.LeftAxis.Automatic);
    QCOMPARE(chart.LeftAxisRange().Maximum, 6.0);
    QCOMPARE(chart.BottomAxisRange().Minimum, -0.5);
}

void TChartTest::zoomLastsAcrossFeeds() {
    TChart chart;
    ApplyDistributionSettings(chart);
    Feed(chart, Counts{2, 0, 0, 0, 0, 6, 0, 0, 0, 0, 2});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint middle = chart.PlotArea().center();
    Drag(chart, middle - QPoint(40, 40), middle + QPoint(40, 40));
    // The ranges are copied before the feeds, to be compared with those afterwards. Automatic
    // scaling would move the maximum to 50 and then to 80.
    const TChart::TRange left = chart.LeftAxisRange();
    const TChart::TRange bottom = chart.BottomAxisRange();
    Feed(chart, Counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50});
    Feed(chart, Counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80});
    QVERIFY(chart.IsZoomed());
    QCOMPARE(chart.LeftAxisRange().Minimum, left.Minimum);
    QCOMPARE(chart.LeftAxisRange().Maximum, left.Maximum);
    QCOMPARE(chart.BottomAxisRange().Minimum, bottom.Minimum);
    QCOMPARE(chart.BottomAxisRange().Maximum, bottom.Maximum);
    Drag(chart, chart.PlotArea().center(), chart.PlotArea().center() - QPoint(30, 30));
    // After the zoom ends, the scaling follows the latest feed: 80, not the 6 that was valid when
    // the zoom began.
    QCOMPARE(chart.LeftAxisRange().Maximum, 80.0);
}

void TChartTest::pressesThatStartNoZoom_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("allowZoom");
    QTest::addColumn<bool>("zooms");
    QTest::newRow("panel corner") << "corner" << Qt::LeftButton << true << false;
    QTest::newRow("title") << "title" << Qt::LeftButton << true << false;
    QTest::newRow("left axis labels") << "labels" << Qt::LeftButton << true << false;
    QTest::newRow("under the plot") << "under" << Qt::LeftButton << true << false;
    QTest::newRow("right button in plot") << "inside" << Qt::RightButton << true << false;
    QTest::newRow("zoom switched off") << "inside" << Qt::LeftButton << false << false;
    // This row and the next are the counterparts that must zoom: the plot's left edge counts as
    // inside, and a bar does not block the press.
    QTest::newRow("on the left axis line") << "axis" << Qt::LeftButton << true << true;
    QTest::newRow("on a bar") << "bar" << Qt::LeftButton << true << true;
}

void TChartTest::pressesThatStartNoZoom() {
    QFETCH(QString, where);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, allowZoom);
    QFETCH(bool, zooms);
    TChart chart;
    ApplyDistributionSettings(chart);
    chart.AllowZoom = allowZoom;
    Feed(chart, Counts{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QRect plot = chart.PlotArea();
    QPoint from;
    if (where == "corner") {
        from = QPoint(2, 2);
    } else if (where == "title") {
        from = QPoint(chart.width() / 2, plot.top() / 2);
    } else if (where == "labels") {
        from = QPoint(plot.left() - 8, plot.top() + 20);
    } else if (where == "under") {
        from = QPoint(plot.left() + 20, plot.bottom() + 6);
    } else if (where == "axis") {
        from = QPoint(plot.left(), plot.top() + 20);
    } else if (where == "bar") {
        // Class 2 holds the maximum, so its bar fills the plot's height and a point 60 pixels
        // above the bottom lies on it. The drag then ends 20 pixels above the bottom, still inside
        // the plot.
        from = QPoint(BarCentre(plot, 2), plot.bottom() - 60);
    } else {
        from = plot.topLeft() + QPoint(20, 20);
    }
    // With 40 pixels both ways the drag is well over the threshold, so the result depends only on
    // the starting point, the button and AllowZoom.
    Drag(chart, from, from + QPoint(40, 40), button);
    QCOMPARE(chart.IsZoomed(), zooms);
}

// The test class with Q_OBJECT is defined in a source file, so the moc output has to be included
// after it. Without that include the class's meta-object would be missing when linking.
KIRVO_WINDOW_TEST_MAIN(TChartTest)
#include "TChartTest.moc"
