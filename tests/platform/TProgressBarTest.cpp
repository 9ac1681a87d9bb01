// Progress bars: the work done of the work asked for, read by assistive
// technology as the progress text, no percentage of its own, and an outline
// that stands out from the window in every palette.
#include <QAccessible>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "Contrast.h"
#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TForm.h"
#include "TProgressBar.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TApplication;
using kirvo::platform::TForm;
using kirvo::platform::TProgressBar;

namespace {

FormLayout BarLayout() { return {"Progress", 30, 30, 400, 120, QSize(360, 60)}; }

}  // namespace

// Qt Test runs each test slot once for every row of the slot with the same name plus _data. QFETCH
// finds a column by name and type, so the two slots must change together.
class TProgressBarTest : public QObject {
    Q_OBJECT
private slots:
    void progress_data();
    void progress();
    void outlineStandsOut_data();
    void outlineStandsOut();
};

void TProgressBarTest::progress_data() {
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("value");    // the bar's value
    QTest::addColumn<int>("maximum");  // the bar's maximum
    QTest::newRow("none yet") << 0 << 100 << 0 << 100;
    QTest::newRow("part") << 37 << 100 << 37 << 100;
    QTest::newRow("all") << 1000000 << 1000000 << 1000000 << 1000000;
    // The value is held at the total, 120 of 100 giving 100, while the text built in progress()
    // keeps the raw 120.
    QTest::newRow("more than asked") << 120 << 100 << 100 << 100;
    // The maximum must be 1 here, because Qt shows a bar whose minimum and maximum are both 0 as a
    // busy indicator instead of an empty bar.
    QTest::newRow("nothing asked") << 0 << 0 << 0 << 1;
}

void TProgressBarTest::progress() {
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, value);
    QFETCH(int, maximum);
    TForm form(BarLayout());
    auto* bar = new TProgressBar(form.Client(), QRect(8, 8, 324, 21));
    const QString text = QString("%1 of %2 replicates").arg(done).arg(total);
    bar->SetProgress(done, total, text);
    QCOMPARE(bar->value(), value);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->minimum(), 0);
    QVERIFY(!bar->isTextVisible());
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::ProgressBar);
    QCOMPARE(face->text(QAccessible::Name), text);
}

void TProgressBarTest::outlineStandsOut_data() {
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(239, 239, 239) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(53, 53, 53) << QColor(Qt::white);
    QTest::newRow("high contrast") << QColor(Qt::black) << QColor(Qt::white);
}

void TProgressBarTest::outlineStandsOut() {
    QFETCH(QColor, face);
    QFETCH(QColor, text);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) palette.setColor(role, face);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, text);
    // The palette is set before the form exists, so the form and its bar are built under the row's
    // colors.
    QApplication::setPalette(palette);
    TForm form(BarLayout());
    auto* bar = new TProgressBar(form.Client(), QRect(8, 8, 324, 21));
    // Half done puts both looks of the bar under test: the top point at a quarter of the width
    // lies over the filled part, the bottom one at three quarters over the empty part.
    bar->SetProgress(1, 2, "1 of 2");
    const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The palette belongs to the whole application and a failing QVERIFY2 returns at once, so it
    // is put back before the checks. Otherwise one failure would carry its colors into later rows.
    QApplication::setPalette(before);
    const qreal ratio = image.devicePixelRatio();
    // Along every side, away from the corners a style may round.
    const int w = image.width();
    const int h = image.height();
    // These are image pixels, not widget units. At a device pixel ratio of 1 the 324 by 21 bar
    // gives (81, 0), (243, 20), (0, 10) and (323, 10).
    const QPoint sides[] = {{w / 4, 0}, {3 * w / 4, h - 1}, {0, h / 2}, {w - 1, h / 2}};
    for (const QPoint& side : sides) {
        const QColor edge = image.pixelColor(side);
        QVERIFY2(kirvo::platform::ContrastRatio(edge, face) >= kirvo::platform::kLeastOutlineContrast - 1e-9,
                 qPrintable(QString("%1 at (%2, %3), ratio %4").arg(edge.name()).arg(side.x()).arg(side.y()).arg(ratio)));
    }
}

KIRVO_WINDOW_TEST_MAIN(TProgressBarTest)
#include "TProgressBarTest.moc"
