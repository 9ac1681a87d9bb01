// The distribution chart read from the back of a classroom: whole-number
// counts on the vertical axis, evenly thinned Q labels, texts with their
// designed letter spacing at every device-pixel ratio, and every text
// standing out at 4.5:1 or more under light, dark and high-contrast palettes.
// Measured on rendered pixels.
#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChartFixture.h"
#include "Contrast.h"
#include "PlatformTestMain.h"
#include "TApplication.h"

using kirvo::platform::ContrastRatio;
using kirvo::platform::kLeastTextContrast;
using kirvo::platform::TApplication;
using kirvo::platform::TChart;

namespace {

using TextCells = std::vector<TChart::TTextCell>;

// The chart painted into an image at `ratio` device pixels per widget pixel,
// as a screen of that ratio shows it.
QImage RenderAt(TChart& chart, qreal ratio) {
    QImage image(QSize(qRound(chart.width() * ratio), qRound(chart.height() * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    chart.render(&image);
    return image;
}

// `cell` (widget pixels) in the device pixels of an image at `ratio`.
QRect DeviceRect(const QRect& cell, qreal ratio, const QImage& image) {
    const QRectF scaled(cell.x() * ratio, cell.y() * ratio, cell.width() * ratio, cell.height() * ratio);
    return scaled.toAlignedRect() & image.rect();
}

// The colour most pixels of `area` have: what the text stands on.
QRgb CommonestColour(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    return commonest;
}

// The pixel of `area` that stands out most against `background`.
QRgb StrongestInk(const QImage& image, const QRect& area, QRgb background) {
    QRgb strongest = background;
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ratio = ContrastRatio(QColor(image.pixel(x, y)), QColor(background));
            if (ratio > best) {
                best = ratio;
                strongest = image.pixel(x, y);
            }
        }
    }
    return strongest;
}

// Whether column x of `area` holds ink: a pixel visibly apart from `background`.
bool ColumnHasInk(const QImage& image, const QRect& area, int x, QRgb background) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (ContrastRatio(QColor(image.pixel(x, y)), QColor(background)) > 1.5) {
            return true;
        }
    }
    return false;
}

// Widths of the blank column runs between the first and last ink columns of `area`.
std::vector<int> BlankRuns(const QImage& image, const QRect& area, QRgb background) {
    std::vector<int> runs;
    int blank = 0;
    bool inked = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (ColumnHasInk(image, area, x, background)) {
            if (inked && blank > 0) {
                runs.push_back(blank);
            }
            inked = true;
            blank = 0;
        } else if (inked) {
            ++blank;
        }
    }
    return runs;
}

// Columns from the first to the last ink column of `area`; 0 without ink.
int InkWidth(const QImage& image, const QRect& area, QRgb background) {
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (ColumnHasInk(image, area, x, background)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// The texts of the value labels left of the plot, from the bottom up.
QStringList LeftLabels(const TChart& chart) {
    QStringList labels;
    for (const TChart::TTextCell& cell : chart.Texts()) {
        if (!cell.Upward && cell.Cell.right() < chart.PlotArea().left() && cell.Cell.top() >= chart.PlotArea().top() - cell.Cell.height()) {
            labels.append(cell.Text);
        }
    }
    return labels;
}

// The labels in the row under the plot (not the axis title below them), left to right.
TextCells BottomLabels(const TChart& chart) {
    TextCells row;
    int top = INT_MAX;
    for (const TChart::TTextCell& cell : chart.Texts()) {
        if (!cell.Upward && cell.Cell.top() > chart.PlotArea().bottom()) {
            top = std::min(top, cell.Cell.top());
        }
    }
    for (const TChart::TTextCell& cell : chart.Texts()) {
        if (!cell.Upward && cell.Cell.top() == top) {
            row.push_back(cell);
        }
    }
    return row;
}

// Palettes a classroom machine may run under.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

QPalette HighContrastPalette() {
    QPalette contrast(Qt::white, Qt::black);
    contrast.setColor(QPalette::Window, Qt::black);
    contrast.setColor(QPalette::WindowText, Qt::white);
    contrast.setColor(QPalette::Base, Qt::black);
    contrast.setColor(QPalette::Text, Qt::white);
    contrast.setColor(QPalette::Button, Qt::black);
    contrast.setColor(QPalette::ButtonText, Qt::white);
    contrast.setColor(QPalette::Highlight, QColor(0, 255, 255));
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    return contrast;
}

}  // namespace

class TChartReadabilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void countsTakeWholeSteps_data();
    void countsTakeWholeSteps();
    void qLabelsThinEvenly_data();
    void qLabelsThinEvenly();
    void chartFontIsArialOrItsMetricTwin();
    void lettersKeepTheirSpacing_data();
    void lettersKeepTheirSpacing();
    void textsStandOut_data();
    void textsStandOut();

private:
    QPalette startPalette_;  // the palette the program started with
    QStyle* startStyle_ = nullptr;
};

void TChartReadabilityTest::initTestCase() {
    QLocale::setDefault(QLocale::c());
    startPalette_ = QApplication::palette();
    startStyle_ = QApplication::style();
}

void TChartReadabilityTest::cleanup() {
    QApplication::setPalette(startPalette_);
}

void TChartReadabilityTest::countsTakeWholeSteps_data() {
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("empty chart: 0 to 1 in one step") << Counts{} << QStringList{"0", "1"};
    QTest::newRow("all zero: 0 to 1 in one step") << Counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QStringList{"0", "1"};
    QTest::newRow("one deme") << Counts{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0} << QStringList{"0", "1"};
    QTest::newRow("largest class 3") << Counts{1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1} << QStringList{"0", "1", "2", "3"};
    QTest::newRow("largest class 10") << Counts{0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0}
                                      << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    QTest::newRow("largest class 37") << Counts{0, 0, 0, 0, 0, 37, 0, 0, 0, 0, 0}
                                      << QStringList{"0", "5", "10", "15", "20", "25", "30", "35"};
    QTest::newRow("100 demes fixed") << Counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}
                                     << QStringList{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
}

// The labels are read from the chart's texts; their ticks are counted on the
// rendered pixels, four pixels left of the axis, where only labelled ticks reach.
void TChartReadabilityTest::countsTakeWholeSteps() {
    QFETCH(Counts, counts);
    QFETCH(QStringList, labels);
    TChart chart;
    ApplyDistributionSettings(chart);
    if (counts != Counts{}) {
        Feed(chart, counts);
    }
    QCOMPARE(LeftLabels(chart), labels);
    const QImage image = RenderAt(chart, 1.0);
    const QRect plot = chart.PlotArea();
    int ticks = 0;
    for (int y = plot.top() - 1; y <= plot.bottom() + 1; ++y) {
        ticks += image.pixelColor(plot.left() - 4, y) == kBlack ? 1 : 0;
    }
    QCOMPARE(ticks, static_cast<int>(labels.size()));
}

void TChartReadabilityTest::qLabelsThinEvenly_data() {
    QTest::addColumn<int>("chartWidth");
    QTest::addColumn<QStringList>("labels");
    const QStringList all{"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"};
    QTest::newRow("designed width: all eleven") << 257 << all;
    QTest::newRow("wide") << 500 << all;
    QTest::newRow("narrower: every second") << 200 << QStringList{"0", "0.2", "0.4", "0.6", "0.8", "1"};
    QTest::newRow("narrow: every fifth") << 110 << QStringList{"0", "0.5", "1"};
    QTest::newRow("very narrow: the ends") << 55 << QStringList{"0", "1"};
}

// Besides the texts chosen, the rendered row under the plot is read: its ink
// falls into one group per label, and the groups are at least 4 pixels apart.
void TChartReadabilityTest::qLabelsThinEvenly() {
    QFETCH(int, chartWidth);
    QFETCH(QStringList, labels);
    TChart chart;
    ApplyDistributionSettings(chart);
    chart.resize(chartWidth, 385);
    Feed(chart, Counts{0, 0, 1, 0, 0, 3, 0, 0, 0, 0, 0});
    const TextCells row = BottomLabels(chart);
    QStringList shown;
    for (const TChart::TTextCell& cell : row) {
        shown << cell.Text;
    }
    QCOMPARE(shown, labels);
    const QImage image = RenderAt(chart, 1.0);
    const QRect band(1, row.front().Cell.top(), image.width() - 2, row.front().Cell.height());
    const QRgb background = CommonestColour(image, band);
    int groups = 0;
    for (const int run : BlankRuns(image, band, background)) {
        if (run >= 4) {
            ++groups;
        } else {
            // A narrower gap is one inside a label ("0.1"), never between two.
            QVERIFY2(run <= 2, qPrintable(QStringLiteral("a gap of %1 pixels").arg(run)));
        }
    }
    QCOMPARE(groups + 1, static_cast<int>(labels.size()));
}

void TChartReadabilityTest::chartFontIsArialOrItsMetricTwin() {
    const QFontInfo info(TChart::ChartFont());
    QVERIFY2(info.family() == QStringLiteral("Arial") || info.family() == QStringLiteral("Liberation Sans"),
             qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 11);
}

void TChartReadabilityTest::lettersKeepTheirSpacing_data() {
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        QTest::addRow("ratio %g", ratio) << ratio;
    }
}

// The chart inherits the window's unantialiased bitmap font; drawn that way,
// the title read "Dem e distribution of Q". The title's ink must break only
// at its three spaces, and grow with the ratio.
void TChartReadabilityTest::lettersKeepTheirSpacing() {
    QFETCH(qreal, ratio);
    TChart chart;
    ApplyDistributionSettings(chart);
    chart.setFont(TApplication::WindowFont());
    const TChart::TTextCell title = chart.Texts().front();
    QCOMPARE(title.Text, QStringLiteral("Deme distribution of Q"));
    const QImage plain = RenderAt(chart, 1.0);
    const QImage scaled = RenderAt(chart, ratio);
    const QRect plainCell = DeviceRect(title.Cell, 1.0, plain);
    const QRect cell = DeviceRect(title.Cell, ratio, scaled);
    const QRgb background = CommonestColour(scaled, cell);
    const std::vector<int> runs = BlankRuns(scaled, cell, background);
    // A space is about 3 widget pixels wide; no gap between letters of a word comes near 2.
    const auto wide = std::count_if(runs.begin(), runs.end(), [&](int run) { return run >= 2 * ratio; });
    QString seen;
    for (const int run : runs) {
        seen += QString::number(run) + QLatin1Char(' ');
    }
    QVERIFY2(wide == 3, qPrintable(QStringLiteral("blank runs: ") + seen));
    const double grown = static_cast<double>(InkWidth(scaled, cell, background))
                         / InkWidth(plain, plainCell, CommonestColour(plain, plainCell));
    QVERIFY2(std::abs(grown - ratio) <= 0.1 * ratio, qPrintable(QString::number(grown)));
}

void TChartReadabilityTest::textsStandOut_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<qreal>("ratio");
    for (const char* theme : {"light", "dark", "high contrast"}) {
        for (const qreal ratio : {1.0, 2.0}) {
            QTest::addRow("%s, ratio %g", theme, ratio) << QString::fromLatin1(theme) << ratio;
        }
    }
}

// Each text's cell is read on the rendered pixels: the colour most of it has
// is what the text stands on, and the pixel that stands out most against it
// must reach 4.5:1. The title stays blue and the bars red in every theme.
void TChartReadabilityTest::textsStandOut() {
    QFETCH(QString, theme);
    QFETCH(qreal, ratio);
    if (theme == QStringLiteral("dark")) {
        QApplication::setPalette(DarkPalette());
    } else if (theme == QStringLiteral("high contrast")) {
        QApplication::setPalette(HighContrastPalette());
    }
    TChart chart;
    ApplyDistributionSettings(chart);
    chart.setFont(TApplication::WindowFont());
    Feed(chart, Counts{2, 0, 0, 1, 0, 4, 0, 0, 0, 0, 3});
    const QImage image = RenderAt(chart, ratio);
    const TextCells cells = chart.Texts();
    QVERIFY(cells.size() >= 10);
    for (const TChart::TTextCell& text : cells) {
        const QRect cell = DeviceRect(text.Cell, ratio, image);
        const QRgb background = CommonestColour(image, cell);
        const QRgb ink = StrongestInk(image, cell, background);
        const double contrast = ContrastRatio(QColor(ink), QColor(background));
        QVERIFY2(contrast >= kLeastTextContrast,
                 qPrintable(QStringLiteral("\"%1\": %2 on %3 is %4:1")
                                .arg(text.Text, QColor(ink).name(), QColor(background).name())
                                .arg(contrast, 0, 'f', 2)));
    }
    QCOMPARE(cells.front().Colour, QColor(0, 0, 255));
    const QRect plot = chart.PlotArea();
    const QPoint barFoot(qRound((plot.left() + (5.5 / 11.0) * (plot.right() - plot.left())) * ratio),
                         qRound((plot.bottom() - 2) * ratio));
    QCOMPARE(image.pixelColor(barFoot), kRed);
}

KIRVO_WINDOW_TEST_MAIN(TChartReadabilityTest)
#include "TChartReadabilityTest.moc"
