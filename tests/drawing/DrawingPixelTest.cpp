// The shared descriptions drawn on the windows' pixel surfaces give the
// pictures the windows drew before they drew from them (reference/, written
// by the earlier drawing code at device-pixel ratios 1 and 2).
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "CanvasDrawing.h"
#include "ChartAxis.h"
#include "DistributionChart.h"
#include "PainterDrawing.h"
#include "PlatformTestMain.h"
#include "PlotFrameDrawing.h"
#include "QtTextMeasure.h"
#include "ReferenceCases.h"
#include "TCanvas.h"
#include "TApplication.h"
#include "TChart.h"

namespace {

// The reference picture name at the screen's ratio, as a plain 32-bit image.
QImage Reference(const char* name) {
    const int ratio = qRound(qApp->devicePixelRatio());
    const QString path = QStringLiteral(KIRVO_REFERENCE_DIR "/%1-r%2.png").arg(QLatin1String(name)).arg(ratio);
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// The first pixel where two pictures differ, as text; "" when they agree (sizes included).
QString FirstDifference(const QImage& drawn, const QImage& reference) {
    if (drawn.size() != reference.size()) {
        return QStringLiteral("size %1x%2, reference %3x%4")
            .arg(drawn.width()).arg(drawn.height()).arg(reference.width()).arg(reference.height());
    }
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != reference.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2): %3, reference %4")
                    .arg(x).arg(y).arg(drawn.pixel(x, y), 8, 16).arg(reference.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

// The chart of chart case c as the main window lays it out (257 x 385 pixels), on an image at the screen's ratio.
QImage DrawnChart(const ChartCase& c) {
    using namespace kirvo;
    const drawing::AxisScaling left{!c.Zoomed, c.LeftMinimum, c.LeftMaximum};
    const drawing::AxisScaling bottom{!c.Zoomed, c.BottomMinimum, c.BottomMaximum};
    const drawing::ChartInput input = drawing::DistributionChartInput(
        c.Counts, ".", 257, 385, left, bottom, platform::RgbOf(platform::TApplication::ButtonFaceColor()),
        platform::NumberFormatOf(QLocale()));
    const platform::QtTextMeasure measure(platform::TCanvas::TextFont(), platform::TChart::ChartFont());
    const qreal ratio = qApp->devicePixelRatio();
    QImage image(qRound(257 * ratio), qRound(385 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    platform::PaintDrawing(painter, drawing::ChartDrawing(input, measure).Operations(), measure);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class DrawingPixelTest : public QObject {
    Q_OBJECT
private slots:
    void plotFrame_data();
    void plotFrame();
    void chart_data();
    void chart();
};

void DrawingPixelTest::plotFrame_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < kFrameCases.size(); ++i) QTest::newRow(kFrameCases[i].Name) << static_cast<int>(i);
}

void DrawingPixelTest::plotFrame() {
    QFETCH(int, index);
    const FrameCase& frame = kFrameCases[static_cast<std::size_t>(index)];
    QWidget surface;
    surface.resize(kirvo::kPlotBoxWidth, kirvo::kPlotBoxHeight);
    kirvo::platform::TCanvas canvas(surface, surface.size());
    const kirvo::platform::QtTextMeasure measure(kirvo::platform::TCanvas::TextFont(), kirvo::platform::TChart::ChartFont());
    kirvo::DrawOnCanvas(canvas, kirvo::drawing::PlotFrameDrawing(frame.Generations, frame.One, frame.Half, measure));
    const QImage reference = Reference(frame.Name);
    QVERIFY(!reference.isNull());
    QCOMPARE(FirstDifference(canvas.Image().convertToFormat(QImage::Format_ARGB32), reference), QString());
}

void DrawingPixelTest::chart_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < kChartCases.size(); ++i) QTest::newRow(kChartCases[i].Name) << static_cast<int>(i);
}

void DrawingPixelTest::chart() {
    QFETCH(int, index);
    const ChartCase& c = kChartCases[static_cast<std::size_t>(index)];
    const QImage reference = Reference(c.Name);
    QVERIFY(!reference.isNull());
    QCOMPARE(FirstDifference(DrawnChart(c), reference), QString());
}

KIRVO_WINDOW_TEST_MAIN(DrawingPixelTest)
#include "DrawingPixelTest.moc"
