// Print: one page on the system's default printer with the main window's
// image (plot included) at its physical size, or shrunk into the printable
// area when it is larger; and the three ways a Print is refused.
//
// The printing cases print for real on the test setup's cups-pdf queue
// Kirvo_PDF (scripts/lib/services.sh) and read the PDF it writes with
// poppler's tools. This program makes the queue its own default through the
// PRINTER and LPDEST variables, which CUPS reads before the machine's default,
// so the machine's default printer is left alone.
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "ErrorBoxWatcher.h"
#include "PrintOutput.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowPrint.h"

using kirvo::TForm1;
using kirvo::TForm2;
using kirvo::platform::TApplication;

namespace {

// In the environment of a run of this program that only builds the window,
// presses Print once and writes every error box it saw to standard output.
constexpr auto kPressPrintOnly = "KIRVO_PRINT_TEST_PRESS_PRINT_ONLY";

// Pages are rendered at this resolution, where each window pixel covers about
// two page pixels or more, so that 1-pixel lines stay whole.
constexpr int kRenderDpi = 240;
// Colour levels a printed pixel may differ from the window's.
constexpr int kColourTolerance = 6;
// Highest level of the darkest page pixel next to a 1-pixel black line, which
// the rendering blurs over two or three page pixels.
constexpr int kBlurredLineLevel = 64;
// Page pixels the printed image's edges may lie off their expected place.
constexpr double kEdgeTolerance = 2.0;
// How long the queue may take to finish one job, milliseconds.
constexpr int kJobTimeout = 60000;
// The cups-pdf queue the test setup adds; this program's default printer.
constexpr auto kPdfQueue = "Kirvo_PDF";

// Builds the windows as the program does and shows the main window.
struct ProgramWindows {
    ProgramWindows() {
        Form1.UseHelpWindow(Form2);
        Form1.ShowAndActivate();
    }
    TForm1 Form1;  // created first: the main window
    TForm2 Form2;  // the help window
};

int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

bool IsPureRed(QRgb pixel) { return ChannelDistance(pixel, qRgb(255, 0, 0)) <= kColourTolerance; }

// The default printer's page as the program's printer object sees it.
struct Paper {
    QSize Dpi;          // dots per inch, horizontal and vertical
    QRect Printable;    // printable area on the page, dots
    QSizeF PagePoints;  // whole page, points
};

Paper DefaultPaper() {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const QPageLayout layout = printer.pageLayout();
    return {QSize(printer.logicalDpiX(), printer.logicalDpiY()), layout.paintRectPixels(printer.resolution()),
            layout.fullRectPoints().size()};
}

// Dots on paper for pixels on a screen of screenDpi: nearest dot, halves upward.
double PhysicalDots(int pixels, int printerDpi, int screenDpi) {
    return std::floor(pixels * static_cast<double>(printerDpi) / screenDpi + 0.5);
}

// Where the printed image lies on a page rendered at kRenderDpi, page pixels.
QRectF ExpectedPlace(QSize imagePixels, QSize screenDpi, const Paper& paper) {
    const double width = PhysicalDots(imagePixels.width(), paper.Dpi.width(), screenDpi.width());
    const double height = PhysicalDots(imagePixels.height(), paper.Dpi.height(), screenDpi.height());
    const double shrink = std::min({1.0, paper.Printable.width() / width, paper.Printable.height() / height});
    const double toPageX = static_cast<double>(kRenderDpi) / paper.Dpi.width();
    const double toPageY = static_cast<double>(kRenderDpi) / paper.Dpi.height();
    return {paper.Printable.x() * toPageX, paper.Printable.y() * toPageY, width * shrink * toPageX,
            height * shrink * toPageY};
}

// The smallest rectangle holding every page pixel that is not white paper.
QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (ChannelDistance(line[x], qRgb(255, 255, 255)) > kColourTolerance) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Maps window pixels to the page pixels that show them.
class PageMapping {
public:
    PageMapping(QSize window, const QRectF& place)
        : origin_(place.topLeft()), scaleX_(place.width() / window.width()), scaleY_(place.height() / window.height()) {}

    // The page pixel under the centre of window pixel (x, y).
    QPoint Centre(int x, int y) const {
        return {static_cast<int>(std::floor(origin_.x() + (x + 0.5) * scaleX_)),
                static_cast<int>(std::floor(origin_.y() + (y + 0.5) * scaleY_))};
    }
    // The page pixels covering window rectangle area.
    QRect Covering(const QRect& area) const {
        const QPoint topLeft(static_cast<int>(std::ceil(origin_.x() + area.left() * scaleX_)),
                             static_cast<int>(std::ceil(origin_.y() + area.top() * scaleY_)));
        const QPoint bottomRight(static_cast<int>(std::floor(origin_.x() + (area.right() + 1) * scaleX_)) - 1,
                                 static_cast<int>(std::floor(origin_.y() + (area.bottom() + 1) * scaleY_)) - 1);
        return {topLeft, bottomRight};
    }

private:
    QPointF origin_;
    double scaleX_;
    double scaleY_;
};

// How closely the page shows the window image, over the window pixels whose
// eight neighbours have their colour (edges blur when the image is scaled).
struct Likeness {
    int Compared = 0;   // window pixels compared
    int Different = 0;  // of them, shown in a colour off by more than the tolerance
    int Worst = 0;      // largest channel difference seen
};

Likeness Compare(const QImage& window, const QImage& page, const PageMapping& mapping) {
    Likeness likeness;
    for (int y = 1; y + 1 < window.height(); ++y) {
        for (int x = 1; x + 1 < window.width(); ++x) {
            const QRgb colour = window.pixel(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy) {
                for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = window.pixel(x + dx, y + dy) == colour;
            }
            if (!uniform) continue;
            const int distance = ChannelDistance(page.pixel(mapping.Centre(x, y)), colour);
            ++likeness.Compared;
            if (distance > kColourTolerance) ++likeness.Different;
            likeness.Worst = std::max(likeness.Worst, distance);
        }
    }
    return likeness;
}

// Window pixels of the plot box's frame as the run draws it: the box's
// outline (0, 0)-(684, 439), the generation axis on row 400 from column 40 to
// 659 and the Q axis on column 40 from row 31 to 400.
QList<QPoint> PlotFramePixels() {
    QList<QPoint> pixels;
    for (int x = 0; x <= 684; x += 57) pixels << QPoint(x, 0) << QPoint(x, 439);
    for (int y = 0; y <= 439; y += 73) pixels << QPoint(0, y) << QPoint(684, y);
    for (int x = 40; x <= 659; x += 62) pixels << QPoint(x, 400);
    for (int y = 31; y <= 400; y += 41) pixels << QPoint(40, y);
    return pixels;
}

// Checks the run's picture in picture, which shows the window through
// mapping: the plot's frame dark (the darkest pixel within blur of each frame
// pixel's place at most lineLevel), the plot box white, the window colour
// beside it, and the chart's bar red when it is in view.
void CheckWindowPicture(const QImage& picture, const PageMapping& mapping, const QRect& chart, bool redBarShown, int blur,
                        int lineLevel) {
    for (const QPoint& pixel : PlotFramePixels()) {
        const QPoint centre = mapping.Centre(pixel.x(), pixel.y());
        int darkest = 255;
        for (int dy = -blur; dy <= blur; ++dy) {
            for (int dx = -blur; dx <= blur; ++dx) {
                darkest = std::min(darkest, ChannelDistance(picture.pixel(centre + QPoint(dx, dy)), qRgb(0, 0, 0)));
            }
        }
        QVERIFY2(darkest <= lineLevel,
                 qPrintable(QStringLiteral("plot frame at (%1, %2): level %3").arg(pixel.x()).arg(pixel.y()).arg(darkest)));
    }
    QVERIFY2(ChannelDistance(picture.pixel(mapping.Centre(300, 300)), qRgb(255, 255, 255)) <= kColourTolerance,
             "the plot box is not white");
    QVERIFY2(ChannelDistance(picture.pixel(mapping.Centre(694, 200)), TApplication::ButtonFaceColor().rgb()) <=
                 kColourTolerance,
             "beside the plot box is not the window colour");
    const QRect area = mapping.Covering(chart) & picture.rect();
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) red += IsPureRed(picture.pixel(x, y)) ? 1 : 0;
    }
    if (redBarShown) {
        QVERIFY2(red >= 1000, qPrintable(QStringLiteral("%1 red pixels in the chart").arg(red)));
    } else {
        QCOMPARE(red, 0);
    }
}

// The child run: presses Print on a freshly built window and reports each
// error box as "title<TAB>text<TAB>icon" on a line of its own.
int PressPrintOnce() {
    ProgramWindows windows;
    if (!QTest::qWaitForWindowExposed(&windows.Form1)) return 2;
    ErrorBoxWatcher watcher;
    QTest::mouseClick(windows.Form1.Button3, Qt::LeftButton);
    for (const SeenErrorBox& box : watcher.Seen) {
        std::printf("%s\t%s\t%d\n", qPrintable(box.Title), qPrintable(box.Text), static_cast<int>(box.Icon));
    }
    return 0;
}

// Clicks a button the first time the watched widget paints after Arm().
class PressWhilePainting : public QObject {
public:
    explicit PressWhilePainting(QAbstractButton& button) : button_(button) {}
    void Arm() { armed_ = true; }
    bool Pressed = false;  // whether the button was pressed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (armed_ && event->type() == QEvent::Paint) {
            armed_ = false;
            Pressed = true;
            button_.click();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton& button_;
    bool armed_ = false;
};

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void printAfterRun_data();
    void printAfterRun();
    void refusedWithoutJob_data();
    void refusedWithoutJob();
    void printDuringPrintRefused();

private:
    // Presses Print (whilePressed runs between the button's press and its
    // release, which prints) and waits for the queue to finish the one job it
    // gives; pdf: the file the job wrote.
    void PrintOnePage(QString& pdf, const std::function<void()>& whilePressed = {});
    // Checks that pdf holds one page showing image, the window as it paints
    // itself, at the image's place on paper.
    void CheckPage(const QString& pdf, const QImage& image, bool redBarShown);

    QString queue_;                       // the default queue; empty: none
    std::unique_ptr<QLockFile> printer_;  // keeps other runs of this suite off the queue meanwhile
    std::unique_ptr<ProgramWindows> windows_;
};

void PrintTest::initTestCase() {
    queue_ = DefaultQueue();
    if (queue_.isEmpty()) return;
    printer_ = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("kirvo-default-printer.lock")));
    printer_->setStaleLockTime(0);
    QVERIFY2(printer_->tryLock(240000), "another run kept the default printer for four minutes");
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue_);
}

void PrintTest::cleanup() { windows_.reset(); }

void PrintTest::printAfterRun_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("fitsAtPhysicalSize");
    QTest::addColumn<bool>("redBarShown");
    // 963 x 621 pixels are about 10 x 6.5 inches: wider than an upright page.
    QTest::newRow("designed size: shrunk to the printable width") << QSize() << false << true;
    // 740 x 560 pixels, about 7.7 x 5.8 inches, with the chart mostly scrolled out of view.
    QTest::newRow("narrow window: physical size") << QSize(740, 560) << true << false;
}

void PrintTest::printAfterRun() {
    QFETCH(QSize, windowSize);
    QFETCH(bool, fitsAtPhysicalSize);
    QFETCH(bool, redBarShown);
    if (queue_.isEmpty()) QSKIP("no CUPS queue Kirvo_PDF (scripts/test adds it)");
    windows_ = std::make_unique<ProgramWindows>();
    TForm1& form = windows_->Form1;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (windowSize.isValid()) {
        form.resize(windowSize);
        // Smaller than the controls' extent: the scroll bars come and are printed with the rest.
        auto* scroller = form.findChild<QScrollArea*>();
        QVERIFY(scroller != nullptr);
        QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible() && scroller->verticalScrollBar()->isVisible());
    }
    ErrorBoxWatcher watcher;
    // Every deme starts fixed: all lines on the row of Q = 1, one bar of 10 demes at Q = 1.
    form.Edit3->setText(QStringLiteral("1"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(watcher.Seen.empty());
    QCOMPARE(form.Simulation().State.Generation, 100);

    const Paper paper = DefaultPaper();
    const QSize screenDpi(form.logicalDpiX(), form.logicalDpiY());
    const QSize physical(static_cast<int>(PhysicalDots(form.width(), paper.Dpi.width(), screenDpi.width())),
                         static_cast<int>(PhysicalDots(form.height(), paper.Dpi.height(), screenDpi.height())));
    QCOMPARE(physical.width() <= paper.Printable.width() && physical.height() <= paper.Printable.height(),
             fitsAtPhysicalSize);
    qInfo("window %dx%d px at %dx%d dpi; printer %dx%d dpi, printable %d,%d %dx%d dots; physical %dx%d dots",
          form.width(), form.height(), screenDpi.width(), screenDpi.height(), paper.Dpi.width(), paper.Dpi.height(),
          paper.Printable.x(), paper.Printable.y(), paper.Printable.width(), paper.Printable.height(), physical.width(),
          physical.height());

    QString pdf;
    PrintOnePage(pdf);
    if (QTest::currentTestFailed()) return;
    QVERIFY(watcher.Seen.empty());
    CheckPage(pdf, form.grab().toImage(), redBarShown);
}

void PrintTest::PrintOnePage(QString& pdf, const std::function<void()>& whilePressed) {
    TForm1& form = windows_->Form1;
    const QSet<int> jobsBefore = JobIds(queue_);
    const PdfFiles pdfsBefore = ListPdfs();
    QTest::mousePress(form.Button3, Qt::LeftButton);
    if (whilePressed) whilePressed();
    QTest::mouseRelease(form.Button3, Qt::LeftButton);
    // Print returns once the page is with the scheduler: its one job is there already.
    const QSet<int> newJobs = JobIds(queue_) - jobsBefore;
    QCOMPARE(newJobs.size(), 1);
    const int job = *newJobs.cbegin();
    QTRY_VERIFY_WITH_TIMEOUT(JobCompleted(queue_, job), kJobTimeout);
    QCOMPARE(JobName(queue_, job), QString());
    QTRY_COMPARE_WITH_TIMEOUT(NewOrChanged(pdfsBefore, ListPdfs()).size(), 1, 10000);
    pdf = NewOrChanged(pdfsBefore, ListPdfs()).constFirst();
}

void PrintTest::CheckPage(const QString& pdf, const QImage& image, bool redBarShown) {
    TForm1& form = windows_->Form1;
    const Paper paper = DefaultPaper();
    const PdfInfo info = ReadPdfInfo(pdf);
    QCOMPARE(info.Pages, 1);
    QVERIFY2(std::abs(info.PageSize.width() - paper.PagePoints.width()) < 1.0 &&
                 std::abs(info.PageSize.height() - paper.PagePoints.height()) < 1.0,
             qPrintable(QStringLiteral("page %1 x %2 pt").arg(info.PageSize.width()).arg(info.PageSize.height())));

    // The window's pixels go to paper as they are: one image of the window's size...
    const QList<PdfImage> images = ListPdfImages(pdf);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].Type, QStringLiteral("image"));
    const QImage printed = ExtractFirstImage(pdf);
    QCOMPARE(printed.size(), image.size());
    // ...showing the run's plot, the chart's bar and the window colour...
    const QRect chart = form.Chart1->geometry();
    CheckWindowPicture(printed, PageMapping(image.size(), QRectF(QPointF(0, 0), QSizeF(image.size()))), chart, redBarShown,
                       0, kColourTolerance);
    if (QTest::currentTestFailed()) return;
    // ...and everything else the window paints, pixel for pixel.
    int different = 0;
    int worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int distance = ChannelDistance(printed.pixel(x, y), image.pixel(x, y));
            different += distance > 0 ? 1 : 0;
            worst = std::max(worst, distance);
        }
    }
    qInfo("embedded image %dx%d px at %dx%d ppi: %d pixels differ from the window's, by at most %d levels",
          printed.width(), printed.height(), images[0].XPpi, images[0].YPpi, different, worst);
    QCOMPARE(different, 0);

    // On the page: at the top-left of the printable area, at its size on paper.
    const QSize screenDpi(form.logicalDpiX(), form.logicalDpiY());
    const QRectF place = ExpectedPlace(image.size(), screenDpi, paper);
    const QImage page = RenderFirstPage(pdf, kRenderDpi);
    QVERIFY(!page.isNull());
    const QRect ink = InkBounds(page);
    qInfo("page %.0fx%.0f pt; rendered at %d dpi the ink spans (%d,%d) %dx%d px, expected (%.1f,%.1f) %.1fx%.1f px",
          info.PageSize.width(), info.PageSize.height(), kRenderDpi, ink.x(), ink.y(), ink.width(), ink.height(),
          place.x(), place.y(), place.width(), place.height());
    QVERIFY2(std::abs(ink.left() - place.left()) <= kEdgeTolerance && std::abs(ink.top() - place.top()) <= kEdgeTolerance &&
                 std::abs(ink.right() + 1 - place.right()) <= kEdgeTolerance &&
                 std::abs(ink.bottom() + 1 - place.bottom()) <= kEdgeTolerance,
             "the printed image is not where its size on paper puts it");
    // The right way round: the features where the window has them, its pixels in their places.
    const PageMapping mapping(image.size(), place);
    CheckWindowPicture(page, mapping, chart, redBarShown, 1, kBlurredLineLevel);
    if (QTest::currentTestFailed()) return;
    const Likeness likeness = Compare(image, page, mapping);
    qInfo("rendered page: %d window pixels compared, %d off by more than %d levels, worst %d", likeness.Compared,
          likeness.Different, kColourTolerance, likeness.Worst);
    QVERIFY(likeness.Compared > image.width() * image.height() / 2);
    QVERIFY(likeness.Different * 1000 <= likeness.Compared);
}

void PrintTest::refusedWithoutJob_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString noDefault = QStringLiteral("There is no default printer currently selected.");
    // The printer is there, but the user's default names a queue that is not.
    QTest::newRow("default names no queue") << QStringLiteral("PRINTER") << QStringLiteral("Kirvo_No_Such_Queue") << noDefault;
    QTest::newRow("no print service") << QStringLiteral("CUPS_SERVER") << QStringLiteral("/nonexistent/kirvo/cups.sock")
                                      << noDefault;
    // The default printer is there, but its spool file cannot be made.
    QTest::newRow("printer cannot be opened") << QStringLiteral("TMPDIR") << QStringLiteral("/nonexistent/kirvo")
                                              << QStringLiteral("Printer selected is not valid.");
}

void PrintTest::refusedWithoutJob() {
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, message);
    if (queue_.isEmpty()) QSKIP("no CUPS queue Kirvo_PDF (scripts/test adds it)");
    // The print system reads these once per process: the case runs in a child
    // process, whose default is the queue through PRINTER alone, so that a
    // case's own PRINTER replaces it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LPDEST"));
    environment.insert(QStringLiteral("PRINTER"), queue_);
    environment.insert(QString::fromLatin1(kPressPrintOnly), QStringLiteral("1"));
    environment.insert(variable, value);
    const QSet<int> jobsBefore = JobIds(queue_);
    const PdfFiles pdfsBefore = ListPdfs();
    const ToolRun child = RunTool(QCoreApplication::applicationFilePath(), {}, environment);
    QVERIFY2(child.Finished && child.ExitCode == 0, child.Errors.constData());
    QCOMPARE(JobIds(queue_) - jobsBefore, QSet<int>());
    QCOMPARE(NewOrChanged(pdfsBefore, ListPdfs()), QStringList());
    const QString box = QStringLiteral("%1\t%2\t%3\n").arg(TApplication::Title(), message).arg(static_cast<int>(QMessageBox::Critical));
    QCOMPARE(QString::fromLocal8Bit(child.Output), box);
}

void PrintTest::printDuringPrintRefused() {
    if (queue_.isEmpty()) QSKIP("no CUPS queue Kirvo_PDF (scripts/test adds it)");
    windows_ = std::make_unique<ProgramWindows>();
    TForm1& form = windows_->Form1;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ErrorBoxWatcher watcher;
    form.Edit3->setText(QStringLiteral("1"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    // While Print paints the window's image, the chart's painting presses Print again.
    PressWhilePainting presser(*form.Button3);
    form.Chart1->installEventFilter(&presser);
    QString pdf;
    // Armed once the press has repainted the window: the next chart painting is Print's.
    PrintOnePage(pdf, [&presser] { presser.Arm(); });
    form.Chart1->removeEventFilter(&presser);
    if (QTest::currentTestFailed()) return;
    QVERIFY(presser.Pressed);
    QCOMPARE(watcher.Seen.size(), std::size_t{1});
    QCOMPARE(watcher.Seen[0].Text, QStringLiteral("Printing in progress."));
    QCOMPARE(watcher.Seen[0].Icon, QMessageBox::Critical);
    // The first Print went on: its one page shows the window.
    CheckPage(pdf, form.grab().toImage(), true);
    if (QTest::currentTestFailed()) return;

    // Once that page is out, Print prints again.
    QString next;
    PrintOnePage(next);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(watcher.Seen.size(), std::size_t{1});
}

int main(int argc, char** argv) {
    // Before the application object: Qt's CUPS support reads the default printer
    // once. A child run of a refused case keeps the default its parent gave it.
    if (!qEnvironmentVariableIsSet(kPressPrintOnly)) {
        qputenv("PRINTER", kPdfQueue);
        qputenv("LPDEST", kPdfQueue);
    }
    TApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kPressPrintOnly)) return PressPrintOnce();
    PrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PrintTest.moc"
