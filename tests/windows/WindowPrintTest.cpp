// The page arithmetic of Print, which needs no printer: the window image's
// physical size on paper, and shrinking it into the printable area.
#include <QTest>

#include "PlatformTestMain.h"
#include "WindowPrint.h"

// Qt Test calls physicalSize and fitWithin once for each row of the slot of the same name ending
// in _data, so a new case is one more row.
class WindowPrintTest : public QObject {
    Q_OBJECT
private slots:
    void physicalSize_data();
    void physicalSize();
    void fitWithin_data();
    void fitWithin();
};

// Each axis is worked out alone as pixels x printerDpi / screenDpi, to the nearest dot: 963 x 600
// / 96 = 6018.75 gives 6019, 621 x 600 / 96 = 3881.25 gives 3881.
void WindowPrintTest::physicalSize_data() {
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSize>("printerDpi");
    QTest::addColumn<QSize>("screenDpi");
    QTest::addColumn<QSize>("dots");
    QTest::newRow("client area at 600 dpi") << QSize(963, 621) << QSize(600, 600) << QSize(96, 96) << QSize(6019, 3881);
    // 12037.5 and 7762.5 are exact halves, so rounding down or to even would fail here on at least
    // one axis.
    QTest::newRow("client area at 1200 dpi, both halves up")
        << QSize(963, 621) << QSize(1200, 1200) << QSize(96, 96) << QSize(12038, 7763);
    QTest::newRow("12.5 up, 9.375 down") << QSize(4, 3) << QSize(300, 300) << QSize(96, 96) << QSize(13, 9);
    QTest::newRow("resolutions differ by axis") << QSize(100, 100) << QSize(600, 300) << QSize(96, 120) << QSize(625, 250);
    QTest::newRow("same resolution") << QSize(963, 621) << QSize(96, 96) << QSize(96, 96) << QSize(963, 621);
    QTest::newRow("coarser printer") << QSize(963, 621) << QSize(72, 72) << QSize(96, 96) << QSize(722, 466);
    // 50000 x 50000 = 2.5e9 and 46341 x 46341 = 2147488281 both pass the signed 32-bit limit of
    // 2147483647, though the quotients fit.
    QTest::newRow("product beyond 32 bits") << QSize(50000, 46341) << QSize(50000, 46341) << QSize(25000, 46341)
                                            << QSize(100000, 46341);
    QTest::newRow("empty") << QSize(0, 0) << QSize(600, 600) << QSize(96, 96) << QSize(0, 0);
}

// The names fetched must match the column names of the data slot, and so must the types.
void WindowPrintTest::physicalSize() {
    QFETCH(QSize, pixels);
    QFETCH(QSize, printerDpi);
    QFETCH(QSize, screenDpi);
    QFETCH(QSize, dots);
    QCOMPARE(PhysicalSize(pixels, printerDpi, screenDpi), dots);
}

void WindowPrintTest::fitWithin_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("fits: unchanged") << QSize(6019, 3881) << QSize(9583, 13699) << QSize(6019, 3881);
    QTest::newRow("exactly the area") << QSize(9583, 13699) << QSize(9583, 13699) << QSize(9583, 13699);
    QTest::newRow("small: never enlarged") << QSize(10, 5) << QSize(9583, 13699) << QSize(10, 5);
    // The other side is cut, not rounded: 7763 x 9583 / 12038 = 6179.8 gives 6179.
    QTest::newRow("too wide") << QSize(12038, 7763) << QSize(9583, 13699) << QSize(9583, 6179);
    QTest::newRow("too tall") << QSize(1000, 4000) << QSize(2000, 2000) << QSize(500, 2000);
    QTest::newRow("too wide and too tall, width binds") << QSize(4000, 3000) << QSize(1000, 2000) << QSize(1000, 750);
    // The smaller ratio rules: 1000 / 3000 is below 2000 / 4000, so the width becomes 4000 / 3 =
    // 1333.
    QTest::newRow("too wide and too tall, height binds") << QSize(4000, 3000) << QSize(2000, 1000) << QSize(1333, 1000);
    QTest::newRow("one dot too wide") << QSize(9584, 6000) << QSize(9583, 13699) << QSize(9583, 5999);
}

void WindowPrintTest::fitWithin() {
    QFETCH(QSize, size);
    QFETCH(QSize, area);
    QFETCH(QSize, fitted);
    QCOMPARE(FitWithin(size, area), fitted);
}

KIRVO_WINDOW_TEST_MAIN(WindowPrintTest)
#include "WindowPrintTest.moc"
