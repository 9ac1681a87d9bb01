// The trajectory plot as the run draws it on the window: frame, tick texts,
// the pieces of the lines, and what the screen shows during and after a run.
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "PixelChecks.h"
#include "TApplication.h"
#include "Unit1Fixture.h"
#include "PlatformTestMain.h"

namespace {

// A frame pixel of the plot box: its outermost columns and rows.
bool OnBoxFrame(int x, int y) {
    const bool inColumns = x >= 0 && x <= 684;
    const bool inRows = y >= 0 && y <= 439;
    return (inColumns && (y == 0 || y == 439)) || (inRows && (x == 0 || x == 684));
}

// Checks the straight piece from `from` towards `to` (end point excluded) in
// `area` of the kept image: every step along the longer axis has its pixel
// within half a pixel of the ideal line, and no other pixel of the area is black.
QString PieceProblem(const QImage& image, QPoint from, QPoint to, const QRect& area) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const bool alongX = std::abs(dx) >= std::abs(dy);
    // Distance of (x, y) from the ideal line, measured along the shorter axis;
    // a pixel beyond the piece's extent on the longer axis is not on it.
    auto offLine = [&](int x, int y) {
        const int major = alongX ? x - from.x() : y - from.y();
        const int length = alongX ? dx : dy;
        if (length == 0 || (major != 0 && ((major < 0) != (length < 0))) || std::abs(major) >= std::abs(length)) {
            return 1e9;
        }
        const double t = static_cast<double>(major) / length;
        return alongX ? std::abs(y - (from.y() + t * dy)) : std::abs(x - (from.x() + t * dx));
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (OnBoxFrame(x, y) || !IsBlack(image, x, y)) {
                continue;
            }
            if (offLine(x, y) > 0.5 + 1e-9) {
                return QString("black pixel %1,%2 off the line").arg(x).arg(y);
            }
        }
    }
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int s = 0; s < steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        const double idealX = from.x() + t * dx;
        const double idealY = from.y() + t * dy;
        const int x = static_cast<int>(std::lround(idealX));
        const int y = static_cast<int>(std::lround(idealY));
        if (!area.contains(x, y) || OnBoxFrame(x, y)) {
            continue;
        }
        bool found = false;
        for (int d = -1; d <= 1 && !found; ++d) {
            const int px = alongX ? x : x + d;
            const int py = alongX ? y + d : y;
            found = IsBlack(image, px, py) && offLine(px, py) <= 0.5 + 1e-9;
        }
        if (!found) {
            return QString("no pixel near %1,%2").arg(idealX).arg(idealY);
        }
    }
    return {};
}

}  // namespace

class Unit1PlotTest : public Unit1Fixture {
    Q_OBJECT
private slots:
    void plotFrame();
    void tickTexts_data();
    void tickTexts();
    void firstPiece_data();
    void firstPiece();
    void demesAtOneRunAlongTheTopRow();
    void linesOutsideTheBoxStayUnderControls();
    void eachRunStartsWithACleanBox();
    void plotStaysAfterRepaint();
    void screenShowsPlotAtOnceLabelsAndChartAfterTheRun();
};

void Unit1PlotTest::plotFrame() {
    QVERIFY(ShowMain());
    // Every line lies on the x axis, so all else is the frame.
    SetTexts("10", "20", "0", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    const QImage& image = form_->Canvas().Image();
    for (int y = 0; y <= 439; ++y) {
        QVERIFY2(IsBlack(image, 0, y) && IsBlack(image, 684, y), qPrintable(QString("row %1").arg(y)));
        QVERIFY(IsBlank(image, 685, y));
    }
    for (int x = 0; x <= 684; ++x) {
        QVERIFY2(IsBlack(image, x, 0) && IsBlack(image, x, 439), qPrintable(QString("column %1").arg(x)));
        QVERIFY(IsBlank(image, x, 440));
    }
    for (const QPoint inside : {QPoint(1, 1), QPoint(683, 1), QPoint(1, 438), QPoint(683, 438), QPoint(300, 200)}) {
        QVERIFY(IsWhite(image, inside.x(), inside.y()));
    }
    // x axis, with the end tick painting (660, 400).
    for (int x = 40; x <= 660; ++x) {
        QVERIFY2(IsBlack(image, x, 400), qPrintable(QString("x axis at %1").arg(x)));
    }
    QVERIFY(IsWhite(image, 39, 400));
    QVERIFY(IsWhite(image, 661, 400));
    // Q axis; its end point (40, 30) is painted by the tick at Q = 1.
    for (int y = 30; y <= 400; ++y) {
        QVERIFY2(IsBlack(image, 40, y), qPrintable(QString("Q axis at %1").arg(y)));
    }
    QVERIFY(IsWhite(image, 40, 29));
    for (const int x : {660, 350}) {
        for (int y = 395; y <= 404; ++y) {
            QVERIFY(IsBlack(image, x, y));
        }
        QVERIFY(IsWhite(image, x, 394));
        QVERIFY(IsWhite(image, x, 405));
    }
    for (const int y : {30, 215}) {
        for (int x = 35; x <= 44; ++x) {
            QVERIFY(IsBlack(image, x, y));
        }
        QVERIFY(IsWhite(image, 34, y));
        QVERIFY(IsWhite(image, 45, y));
    }
    // Nothing else right of the ticks and between the axes: all white.
    const QRect between(QPoint(46, 31), QPoint(683, 394));
    QCOMPARE(CountColour(image, between, kWhite), between.width() * between.height());
}

void Unit1PlotTest::tickTexts_data() {
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QString>("middle");
    QTest::newRow("1") << "1" << "0";
    QTest::newRow("3: 1.5 rounds up to even") << "3" << "2";
    QTest::newRow("5: 2.5 rounds down to even") << "5" << "2";
    QTest::newRow("8") << "8" << "4";
    QTest::newRow("100") << "100" << "50";
    QTest::newRow("101") << "101" << "50";
    QTest::newRow("103") << "103" << "52";
    QTest::newRow("32767") << "32767" << "16384";
}

void Unit1PlotTest::tickTexts() {
    QFETCH(QString, generations);
    QFETCH(QString, middle);
    QVERIFY(ShowMain());
    // Fixed in generation 1, far from every text.
    SetTexts("3", "20", "1.5", generations);
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    const QImage& image = form_->Canvas().Image();
    QVERIFY(ShowsText(image, {25, 405}, "0"));
    QVERIFY(ShowsText(image, {650, 405}, generations));
    QVERIFY(ShowsText(image, {340, 405}, middle));
    QVERIFY(ShowsText(image, {340, 425}, "Generations"));
    QVERIFY(ShowsText(image, {15, 25}, "1"));
    QVERIFY(ShowsText(image, {15, 205}, "0.5"));
    QVERIFY(ShowsText(image, {5, 205}, "Q"));
}

void Unit1PlotTest::firstPiece_data() {
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QPoint>("from");  // PlotX(0), PlotY(InitialQ)
    QTest::addColumn<QPoint>("to");    // PlotX(1), the row of Q = 1 or Q = 0
    QTest::addColumn<QRect>("area");   // where nothing but the piece is black
    // PlotY(1.5) = -185 + 30: the piece comes in over the client area's top
    // edge. Every deme is fixed, so the run ends with this piece: nothing
    // follows on the row of Q = 1.
    QTest::newRow("from above the window") << "1.5" << "8" << QPoint(40, -155) << QPoint(118, 30)
                                           << QRect(QPoint(46, 1), QPoint(683, 30));
    QTest::newRow("one generation: whole axis") << "1.5" << "1" << QPoint(40, -155) << QPoint(660, 30)
                                                << QRect(QPoint(46, 1), QPoint(683, 30));
    // PlotY(-0.2) = 444 + 30: the piece starts below the plot box.
    QTest::newRow("from below the box") << "-0.2" << "8" << QPoint(40, 474) << QPoint(118, 400)
                                        << QRect(QPoint(40, 401), QPoint(130, 490));
    // PlotY(-0.25): 462.5 rounds to the even 462, so the piece starts at row 492, not 493.
    QTest::newRow("half rounds to even") << "-0.25" << "8" << QPoint(40, 492) << QPoint(118, 400)
                                         << QRect(QPoint(40, 401), QPoint(130, 495));
}

void Unit1PlotTest::firstPiece() {
    QFETCH(QString, q);
    QFETCH(QString, generations);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, area);
    QVERIFY(ShowMain());
    SetTexts("5", "20", q, generations);
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    const QImage& image = form_->Canvas().Image();
    const QString problem = PieceProblem(image, from, to, area);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (image.valid(from)) {
        QVERIFY(IsBlack(image, from.x(), from.y()));
    }
}

void Unit1PlotTest::demesAtOneRunAlongTheTopRow() {
    QVERIFY(ShowMain());
    // Demes starting at 1 are never counted as fixed: every generation adds a
    // horizontal piece at the row of Q = 1 up to the last generation's column,
    // which is the end point and stays unpainted.
    SetTexts("4", "20", "1", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("8"));
    const QImage& image = form_->Canvas().Image();
    for (int x = 35; x <= 661; ++x) {
        QVERIFY2(IsBlack(image, x, 30) == (x < 660), qPrintable(QString("row 30 at %1").arg(x)));
    }
    QCOMPARE(CountColour(image, QRect(QPoint(46, 1), QPoint(683, 29)), kWhite), 638 * 29);
    QCOMPARE(CountColour(image, QRect(QPoint(46, 31), QPoint(683, 394)), kWhite), 638 * 364);
}

void Unit1PlotTest::linesOutsideTheBoxStayUnderControls() {
    QVERIFY(ShowMain());
    SetTexts("2", "20", "-0.2", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCoreApplication::processEvents();
    const QImage& kept = form_->Canvas().Image();
    const QImage screen = OnScreen(*form_);
    const QImage client = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Rows 440 to 471 lie outside the box and under no control: the line shows there.
    int shown = 0;
    for (int y = 440; y <= 471; ++y) {
        for (int x = 40; x <= 80; ++x) {
            if (IsBlack(kept, x, y)) {
                ++shown;
                QVERIFY(IsBlack(screen, x, y));
                QVERIFY(IsBlack(client, x, y));
            }
        }
    }
    QVERIFY(shown >= 30);
    // Rows 472 and 473 lie under "Result Summary": the label is on top.
    const QRect heading = form_->Label10->geometry();
    int covered = 0;
    for (int x = 40; x <= 45; ++x) {
        for (int y = 472; y <= 473; ++y) {
            covered += IsBlack(kept, x, y) ? 1 : 0;
        }
    }
    QVERIFY(covered >= 2);
    const QImage headingLook = form_->Label10->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.copy(heading), headingLook);
    QCOMPARE(client.copy(heading), headingLook);
}

void Unit1PlotTest::eachRunStartsWithACleanBox() {
    QVERIFY(ShowMain());
    SetTexts("3", "20", "1", "8");
    ClickRun();
    QVERIFY(IsBlack(form_->Canvas().Image(), 300, 30));
    SetTexts("3", "20", "-0.2", "8");
    ClickRun();
    const QImage afterLost = form_->Canvas().Image().copy();
    QCOMPARE(CountColour(afterLost, QRect(46, 30, 614, 1), kBlack), 0);
    QVERIFY(CountColour(afterLost, QRect(40, 441, 40, 30), kBlack) >= 30);
    SetTexts("3", "20", "1", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // The lines the last run drew outside the box are gone as well.
    const QImage& image = form_->Canvas().Image();
    QCOMPARE(CountColour(image, QRect(0, 440, 685, 181), kBlack), 0);
    QVERIFY(IsBlank(image, 65, 450));
    QCoreApplication::processEvents();
    QCOMPARE(OnScreen(*form_).pixelColor(65, 450), TApplication::ButtonFaceColor());
}

void Unit1PlotTest::plotStaysAfterRepaint() {
    QVERIFY(ShowMain());
    SetTexts("3", "20", "1", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    form_->hide();
    QVERIFY(ShowMain());
    for (int round = 0; round < 2; ++round) {
        const QImage screen = OnScreen(*form_);
        const QImage client = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QImage& image : {screen, client}) {
            QVERIFY(IsBlack(image, 0, 0));
            QVERIFY(IsBlack(image, 684, 439));
            QVERIFY(IsBlack(image, 684, 0));
            QVERIFY(IsWhite(image, 300, 200));
            QVERIFY(IsBlack(image, 300, 30));
            QVERIFY(IsBlack(image, 300, 400));
            QCOMPARE(image.pixelColor(685, 200), TApplication::ButtonFaceColor());
        }
        form_->Client()->repaint();
    }
}

void Unit1PlotTest::screenShowsPlotAtOnceLabelsAndChartAfterTheRun() {
    QVERIFY(ShowMain());
    const QImage before = OnScreen(*form_);
    SetTexts("4", "20", "1", "8");
    QCoreApplication::processEvents();
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // Nothing has run the event loop since the click: the plot is on the
    // screen, the labels and the chart still look as before.
    const QImage during = OnScreen(*form_);
    QVERIFY(IsBlack(during, 0, 0));
    QVERIFY(IsBlack(during, 300, 30));
    QVERIFY(IsWhite(during, 300, 200));
    const QRect generation(88, 496, 20, 13);
    QCOMPARE(during.copy(generation), before.copy(generation));
    QCOMPARE(during.copy(form_->Chart1->geometry()), before.copy(form_->Chart1->geometry()));
    QCOMPARE(CountColour(during, form_->Chart1->geometry(), kRed), 0);
    // Once the event loop runs they show the last generation.
    QTRY_VERIFY(CountColour(OnScreen(*form_), generation, kBlack) > 0);
    QTRY_VERIFY(CountColour(OnScreen(*form_), form_->Chart1->geometry(), kRed) > 100);
    QVERIFY(IsBlack(OnScreen(*form_), 300, 30));
}

KIRVO_WINDOW_TEST_MAIN(Unit1PlotTest)
#include "Unit1PlotTest.moc"
