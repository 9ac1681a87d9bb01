// The window surface: exact pixels of rectangles, lines and text, the kept
// image, and pushes to the screen that leave the controls alone.
#include <QScreen>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PixelChecks.h"
#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TButton.h"
#include "TCanvas.h"
#include "TForm.h"
#include "TLabel.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TCanvas;
using kirvo::platform::TForm;
using kirvo::platform::TLabel;

namespace {

FormLayout PlotLayout() {
    return {"Plot", 20, 20, 971, 648, QSize(961, 613)};
}

int CountBlack(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += IsBlack(image, x, y) ? 1 : 0;
        }
    }
    return count;
}

void ShowAndSettle(TForm& form) {
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
}

}  // namespace

class TCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void rectangle_data();
    void rectangle();
    void rectangleWithoutBrushKeepsInside();
    void line_data();
    void line();
    void lineLeavingTheImageIsCut();
    void textIsOpaqueOnTheBrush();
    void textWithoutBrushLeavesBackground();
    void imageCoversTheClientArea();
    void clearForgetsEverything();
    void keptImageShowsAgainUnderControls();
    void presentShowsDrawingButNotMarkedControls();
    void presentAfterAFrameShowsDrawing();
};

void TCanvasTest::rectangle_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("top-left corner") << QPoint(0, 0) << "black";
    QTest::newRow("right column") << QPoint(684, 200) << "black";
    QTest::newRow("bottom row") << QPoint(300, 439) << "black";
    QTest::newRow("bottom-right corner") << QPoint(684, 439) << "black";
    QTest::newRow("inside near corner") << QPoint(1, 1) << "white";
    QTest::newRow("inside near far corner") << QPoint(683, 438) << "white";
    QTest::newRow("right edge exclusive") << QPoint(685, 200) << "blank";
    QTest::newRow("bottom edge exclusive") << QPoint(300, 440) << "blank";
}

void TCanvasTest::rectangle() {
    QFETCH(QPoint, pixel);
    QFETCH(QString, expected);
    TForm form(PlotLayout());
    TCanvas& canvas = form.Canvas();
    canvas.SetBrushColor(kWhite);
    canvas.SetBrushSolid(true);
    canvas.Rectangle(0, 0, 685, 440);
    const QColor colour = canvas.Image().pixelColor(pixel);
    const QString seen = colour == kBlack ? "black" : colour == kWhite ? "white" : colour.alpha() == 0 ? "blank" : colour.name();
    QCOMPARE(seen, expected);
}

void TCanvasTest::rectangleWithoutBrushKeepsInside() {
    TForm form(PlotLayout());
    TCanvas& canvas = form.Canvas();
    canvas.SetBrushSolid(false);
    canvas.Rectangle(10, 10, 20, 15);
    QVERIFY(IsBlack(canvas.Image(), 10, 10));
    QVERIFY(IsBlack(canvas.Image(), 19, 14));
    QVERIFY(IsBlank(canvas.Image(), 15, 12));
    // Outline only: 2 rows of 10 and 2 columns of 3 between them.
    QCOMPARE(CountBlack(canvas.Image()), 26);
}

void TCanvasTest::line_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("x axis") << QPoint(40, 400) << QPoint(660, 400);
    QTest::newRow("Q axis upward") << QPoint(40, 400) << QPoint(40, 30);
    QTest::newRow("tick") << QPoint(35, 215) << QPoint(45, 215);
    QTest::newRow("shallow rise") << QPoint(40, 215) << QPoint(46, 212);
    QTest::newRow("steep fall") << QPoint(46, 30) << QPoint(52, 400);
    QTest::newRow("leftward diagonal") << QPoint(300, 100) << QPoint(200, 150);
    QTest::newRow("one pixel") << QPoint(5, 5) << QPoint(6, 6);
    QTest::newRow("no length") << QPoint(7, 7) << QPoint(7, 7);
}

void TCanvasTest::line() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    TForm form(PlotLayout());
    TCanvas& canvas = form.Canvas();
    canvas.Line(from.x(), from.y(), to.x(), to.y());
    const QImage& image = canvas.Image();
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    QVERIFY(IsBlank(image, to.x(), to.y()));
    if (steps > 0) {
        QVERIFY(IsBlack(image, from.x(), from.y()));
    }
    QCOMPARE(CountBlack(image), steps);
    // Every painted pixel lies within half a pixel of the ideal line, one per step of the longer axis.
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    for (int y = 0; y < image.height() && steps > 0; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!IsBlack(image, x, y)) {
                continue;
            }
            const double across = std::abs((to.x() - from.x()) * (from.y() - y) - (from.x() - x) * (to.y() - from.y())) / length;
            const double along = std::max(std::abs(x - from.x()), std::abs(y - from.y()));
            QVERIFY2(along < steps, "end point painted");
            QVERIFY2(across <= 0.5 * std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / length + 1e-9,
                     qPrintable(QString("pixel %1,%2 off the line").arg(x).arg(y)));
        }
    }
}

void TCanvasTest::lineLeavingTheImageIsCut() {
    TForm form(PlotLayout());
    form.Canvas().Line(10, 10, 10, -50);
    QCOMPARE(CountBlack(form.Canvas().Image()), 11);
    QVERIFY(IsBlack(form.Canvas().Image(), 10, 0));
}

void TCanvasTest::textIsOpaqueOnTheBrush() {
    TForm form(PlotLayout());
    TCanvas& canvas = form.Canvas();
    canvas.SetBrushColor(kWhite);
    canvas.SetBrushSolid(true);
    canvas.TextOut(15, 205, "0.5");
    const int width = QFontMetrics(TApplication::WindowFont()).horizontalAdvance("0.5");
    const QImage cell = canvas.Image().copy(15, 205, width, 13);
    int black = 0;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            const QColor colour = cell.pixelColor(x, y);
            QVERIFY2(colour == kWhite || colour == kBlack, qPrintable(colour.name(QColor::HexArgb)));
            black += colour == kBlack ? 1 : 0;
        }
    }
    QVERIFY(black > 5);
    QVERIFY(IsBlank(canvas.Image(), 15 + width, 205));
    QVERIFY(IsBlank(canvas.Image(), 15, 205 + 13));
    QVERIFY(IsBlank(canvas.Image(), 14, 205));
}

void TCanvasTest::textWithoutBrushLeavesBackground() {
    TForm form(PlotLayout());
    TCanvas& canvas = form.Canvas();
    canvas.SetBrushSolid(false);
    canvas.TextOut(340, 425, "Generations");
    const int width = QFontMetrics(TApplication::WindowFont()).horizontalAdvance("Generations");
    const QImage cell = canvas.Image().copy(340, 425, width, 13);
    int blank = 0;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            blank += cell.pixelColor(x, y).alpha() == 0 ? 1 : 0;
        }
    }
    QVERIFY(blank > 0);
    QVERIFY(CountBlack(canvas.Image()) > 10);
    QCOMPARE(CountBlack(canvas.Image()) + blank, width * 13);
}

void TCanvasTest::imageCoversTheClientArea() {
    TForm form(PlotLayout());
    QVERIFY(form.Canvas().Image().width() >= 963);
    QVERIFY(form.Canvas().Image().height() >= 621);
    form.resize(1200, 800);
    ShowAndSettle(form);
    QVERIFY(form.Canvas().Image().width() >= 1200);
    QVERIFY(form.Canvas().Image().height() >= 800);
}

void TCanvasTest::clearForgetsEverything() {
    TForm form(PlotLayout());
    TCanvas& canvas = form.Canvas();
    canvas.Rectangle(0, 0, 685, 440);
    canvas.TextOut(5, 205, "Q");
    canvas.Clear();
    QCOMPARE(CountBlack(canvas.Image()), 0);
    QVERIFY(IsBlank(canvas.Image(), 300, 200));
    ShowAndSettle(form);
    QCOMPARE(form.Client()->grab().toImage().pixelColor(300, 200), TApplication::ButtonFaceColor());
}

void TCanvasTest::keptImageShowsAgainUnderControls() {
    TForm form(PlotLayout());
    auto* label = new TLabel(form.Client(), 100, 96, "Fst");
    form.Canvas().Line(0, 100, 300, 100);
    ShowAndSettle(form);
    form.hide();
    ShowAndSettle(form);
    const QImage client = form.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(IsBlack(client, 50, 100));
    QVERIFY(IsBlack(client, 299, 100));
    QVERIFY(!IsBlack(client, 300, 100));
    // The label lies above the line: its pixels are its own.
    const QImage labelLook = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(client.copy(label->geometry()), labelLook);
}

void TCanvasTest::presentShowsDrawingButNotMarkedControls() {
    TForm form(PlotLayout());
    auto* label = new TLabel(form.Client(), 88, 496, "1");
    auto* button = new TButton(form.Client(), QRect(100, 20, 75, 25), "Run");
    ShowAndSettle(form);
    const QImage before = OnScreen(form);

    // As a run does between two turns of the event loop.
    label->SetCaption("100");
    form.Canvas().Line(20, 30, 250, 30);
    form.Canvas().Line(60, 490, 60, 520);
    form.Canvas().PresentNow();
    const QImage during = OnScreen(form);

    QVERIFY(IsBlack(during, 20, 30));
    QVERIFY(IsBlack(during, 249, 30));
    QVERIFY(IsBlack(during, 60, 500));
    QCOMPARE(during.copy(button->geometry()), before.copy(button->geometry()));
    // The label was only marked: it still shows "1" on its old background.
    QCOMPARE(during.copy(label->geometry()), before.copy(label->geometry()));

    QTRY_VERIFY(OnScreen(form).copy(label->geometry()) != before.copy(label->geometry()));
    QVERIFY(IsBlack(OnScreen(form), 249, 30));
}

void TCanvasTest::presentAfterAFrameShowsDrawing() {
    TForm form(PlotLayout());
    ShowAndSettle(form);
    form.Canvas().Line(10, 10, 200, 10);
    form.Canvas().Present();
    QVERIFY(IsBlack(OnScreen(form), 100, 10));
    QThread::msleep(20);
    form.Canvas().Line(10, 20, 200, 20);
    form.Canvas().Present();
    QVERIFY(IsBlack(OnScreen(form), 100, 20));
}

KIRVO_WINDOW_TEST_MAIN(TCanvasTest)
#include "TCanvasTest.moc"
