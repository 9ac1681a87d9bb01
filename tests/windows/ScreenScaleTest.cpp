// The windows on a scaled screen (ctest runs this suite at QT_SCALE_FACTOR 1,
// 1.25, 1.5, 1.75, 2 and 3): the designed layout in logical pixels, every text
// enlarged with the screen and fitting its control, a sharp plot whose frame
// has four edges of one width, and a printed image as large as the window.
// At ratio 1 the bitmap font keeps its exact widths. The class and the code
// windows' texts fit their controls too, and the setup code is pure black on
// white, every module edge on whole device pixels, for a projector.
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ErrorBoxWatcher.h"
#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TextInk.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit5.h"
#include "Unit6.h"
#include "WindowPrint.h"

using kirvo::TForm1;
using kirvo::TForm2;
using kirvo::platform::TApplication;
using kirvo::platform::TLabel;

namespace {

// Share by which an enlarged text's ink may differ from the 96-dpi ink times the ratio.
constexpr double kInkTolerance = 0.15;
// Share by which a label on a scaled screen may differ from its designed width.
constexpr double kWidthTolerance = 0.10;

// caption as a label at ratio 1 shows it: the bitmap font on the button face, one pixel per pixel.
QImage AtRatioOne(const QString& caption, QSize labelSize) {
    const QFont font = TApplication::WindowFontAt(1.0);
    QImage image(labelSize, QImage::Format_RGB32);
    image.fill(TApplication::ButtonFaceColor());
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(TApplication::WindowTextColor());
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), caption);
    return image;
}

QRect WholeImage(const QImage& image) { return image.rect(); }

// The first device pixel of logical pixel v at ratio.
int Device(int v, qreal ratio) { return static_cast<int>(std::lround(v * ratio)); }

}  // namespace

class ScreenScaleTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void labelInkGrowsWithTheScreen_data();
    void labelInkGrowsWithTheScreen();
    void labelsKeepTheirDesignedWidths_data();
    void labelsKeepTheirDesignedWidths();
    void textsFitTheirControls();
    void classAndCodeTextsFit();
    void codeIsCrispBlackOnWhite();
    void plotIsSharp();
    void plotFrameEdgesAreEquallyWide();
    void printedImageIsTheWindowAtScreenResolution();
    void figureAtThisScaleIsTheWindowsImage_data();
    void figureAtThisScaleIsTheWindowsImage();

private:
    void RunDefaults();
    QMap<QString, TLabel*> MainLabels() const;

    std::unique_ptr<ErrorBoxWatcher> boxes_;  // presses OK on any error box
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> help_;
    qreal ratio_ = 1;  // the screen's device-pixel ratio in this run of the suite
};

void ScreenScaleTest::init() {
    boxes_ = std::make_unique<ErrorBoxWatcher>();
    form_ = std::make_unique<TForm1>();
    help_ = std::make_unique<TForm2>();
    form_->UseHelpWindow(*help_);
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    ratio_ = form_->devicePixelRatioF();
}

void ScreenScaleTest::cleanup() {
    help_.reset();
    form_.reset();
    boxes_.reset();
}

void ScreenScaleTest::RunDefaults() {
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(boxes_->Seen.empty());
}

QMap<QString, TLabel*> ScreenScaleTest::MainLabels() const {
    const TForm1& f = *form_;
    return {{"Input Parameters", f.Label5}, {"No of Demes", f.Label7}, {"Deme size", f.Label9},
            {"Result Summary", f.Label10}, {"Fix Demes", f.Label12}, {"Fst", f.Label14}};
}

void ScreenScaleTest::labelInkGrowsWithTheScreen_data() {
    QTest::addColumn<QString>("caption");
    for (const char* caption : {"Input Parameters", "No of Demes", "Deme size", "Result Summary", "Fix Demes", "Fst"}) {
        QTest::newRow(caption) << QString::fromLatin1(caption);
    }
}

void ScreenScaleTest::labelInkGrowsWithTheScreen() {
    QFETCH(QString, caption);
    TLabel* label = MainLabels().value(caption);
    QVERIFY(label != nullptr);
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), (QSizeF(label->size()) * ratio_).toSize());
    const QRect ink = InkBox(shown, WholeImage(shown));
    const QImage reference = AtRatioOne(caption, label->size());
    const QRect inkAtOne = InkBox(reference, WholeImage(reference));
    QVERIFY(!ink.isEmpty() && !inkAtOne.isEmpty());
    if (ratio_ == 1.0) {
        QCOMPARE(shown, reference);
        return;
    }
    const double wide = ink.width() / (inkAtOne.width() * ratio_);
    const double tall = ink.height() / (inkAtOne.height() * ratio_);
    QVERIFY2(std::abs(wide - 1) <= kInkTolerance && std::abs(tall - 1) <= kInkTolerance,
             qPrintable(QString("ink %1x%2 at ratio %3, %4x%5 at 1").arg(ink.width()).arg(ink.height()).arg(ratio_)
                            .arg(inkAtOne.width()).arg(inkAtOne.height())));
}

void ScreenScaleTest::labelsKeepTheirDesignedWidths_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("designed");
    QTest::newRow("Input Parameters") << "Input Parameters" << 80;
    QTest::newRow("No of Demes") << "No of Demes" << 62;
    QTest::newRow("Deme size") << "Deme size" << 49;
    QTest::newRow("Result Summary") << "Result Summary" << 76;
    QTest::newRow("Fix Demes") << "Fix Demes" << 49;
    QTest::newRow("Fst") << "Fst" << 14;
}

void ScreenScaleTest::labelsKeepTheirDesignedWidths() {
    QFETCH(QString, caption);
    QFETCH(int, designed);
    const TLabel* label = MainLabels().value(caption);
    QCOMPARE(label->height(), 13);
    if (ratio_ == 1.0) {
        QCOMPARE(label->width(), designed);
    } else {
        QVERIFY2(std::abs(label->width() - designed) <= std::max(1.0, designed * kWidthTolerance),
                 qPrintable(QString("%1 pixels wide, designed %2").arg(label->width()).arg(designed)));
    }
}

void ScreenScaleTest::textsFitTheirControls() {
    // The layout stays in logical pixels whatever the screen.
    QCOMPARE(form_->size(), QSize(963, 621));
    QCOMPARE(form_->Edit4->geometry(), QRect(808, 592, 73, 21));
    QCOMPARE(form_->Chart1->geometry(), QRect(704, 40, 257, 385));
    for (const auto* button : {form_->Button1, form_->Button2, form_->Button3, help_->Button1}) {
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 16, qPrintable(button->text()));
        QVERIFY(button->fontMetrics().height() <= button->height() - 6);
    }
    for (const auto* box : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4}) {
        QVERIFY(box->fontMetrics().height() <= box->height() - 4);
    }
    // Every line of help ends within the help window's designed client area.
    for (const TLabel* line : help_->findChildren<TLabel*>()) {
        QVERIFY2(line->geometry().right() < 722, qPrintable(line->Caption()));
        QCOMPARE(line->width(), line->fontMetrics().horizontalAdvance(line->Caption()));
    }
}

void ScreenScaleTest::classAndCodeTextsFit() {
    // The note under the code says the most: an address other devices cannot open.
    qputenv("KIRVO_WEB_ADDRESS", "file:///usr/share/kirvo-simulation/kirvo-simulation.html");
    kirvo::TForm6& code = form_->CodeWindow();
    code.ShowSettings();
    qunsetenv("KIRVO_WEB_ADDRESS");
    kirvo::TForm5& pool = form_->ClassWindow();
    for (kirvo::platform::TForm* window : {static_cast<kirvo::platform::TForm*>(&pool), static_cast<kirvo::platform::TForm*>(&code)}) {
        window->ShowAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const auto* button : window->Client()->findChildren<kirvo::platform::TButton*>()) {
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 16, qPrintable(button->text()));
            QVERIFY(button->fontMetrics().height() <= button->height() - 6);
        }
        // Every label ends within the window's designed client area.
        for (const TLabel* label : window->Client()->findChildren<TLabel*>()) {
            QVERIFY2(label->geometry().right() < window->Client()->minimumWidth() - 4, qPrintable(label->Caption()));
        }
    }
    QVERIFY(!code.Label1->Caption().isEmpty());
    QVERIFY(pool.Table1->verticalHeader()->defaultSectionSize() >= pool.Table1->fontMetrics().height());
    QVERIFY(code.Edit1->fontMetrics().height() <= code.Edit1->height() - 4);
}

void ScreenScaleTest::codeIsCrispBlackOnWhite() {
    kirvo::TForm6& code = form_->CodeWindow();
    code.ShowSettings();
    code.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&code));
    const QImage shown = code.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), (QSizeF(code.Image1->size()) * ratio_).toSize());
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            QVERIFY2(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255),
                     qPrintable(QString("%1 at %2,%3").arg(QColor(pixel).name()).arg(x).arg(y)));
            dark += pixel == qRgb(0, 0, 0);
        }
    }
    QVERIFY(dark > shown.width() * shown.height() / 8);
}

void ScreenScaleTest::plotIsSharp() {
    RunDefaults();
    const QImage& kept = form_->Canvas().Image();
    QCOMPARE(kept.devicePixelRatio(), ratio_);
    QCOMPARE(kept.deviceIndependentSize().toSize(), form_->Client()->size());
    const QImage screen = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The x axis from (40, 400) to (660, 400), at device rows from 400·r up to 401·r.
    const int top = Device(400, ratio_);
    const int bottom = Device(401, ratio_);
    const int column = Device(60, ratio_);
    for (int y = top - 1; y <= bottom; ++y) {
        const QRgb expected = y >= top && y < bottom ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        QCOMPARE(screen.pixel(column, y) | 0xff000000u, expected);
    }
    // Lines are drawn with whole image pixels: nothing but black and white in the box under the texts.
    const QRect box(QPoint(Device(41, ratio_), Device(31, ratio_)), QPoint(Device(660, ratio_) - 1, Device(400, ratio_) - 1));
    for (int y = box.top(); y <= box.bottom(); y += 3) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = screen.pixel(x, y) | 0xff000000u;
            QVERIFY2(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255),
                     qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(QColor(pixel).name())));
        }
    }
}

void ScreenScaleTest::plotFrameEdgesAreEquallyWide() {
    RunDefaults();
    const QImage& kept = form_->Canvas().Image();
    auto black = [&kept](int x, int y) { return kept.pixel(x, y) == qRgb(0, 0, 0); };
    // Black pixels in a row from (x, y) in steps of (dx, dy): one edge of the
    // 685 x 440 frame, measured across it where no axis or text touches it.
    auto width = [&black](int x, int y, int dx, int dy) {
        int count = 0;
        for (; black(x, y); x += dx, y += dy) ++count;
        return count;
    };
    const int right = Device(685, ratio_) - 1;
    const int bottom = Device(440, ratio_) - 1;
    const int column = Device(200, ratio_);
    const int row = Device(100, ratio_);
    // Every edge as wide as the pen at this ratio, however the frame's last
    // column and row fall on the image's pixels.
    const int pen = std::max(1, Device(1, ratio_));
    const std::pair<const char*, int> edges[] = {{"top", width(column, 0, 0, 1)},
                                                 {"bottom", width(column, bottom, 0, -1)},
                                                 {"left", width(0, row, 1, 0)},
                                                 {"right", width(right, row, -1, 0)}};
    for (const auto& [edge, pixels] : edges) {
        QVERIFY2(pixels == pen, qPrintable(QString("%1 edge %2 image pixels wide, pen %3, ratio %4")
                                               .arg(edge).arg(pixels).arg(pen).arg(ratio_)));
    }
}

void ScreenScaleTest::printedImageIsTheWindowAtScreenResolution() {
    RunDefaults();
    const QImage image = WindowImage(*form_);
    QCOMPARE(image.deviceIndependentSize().toSize(), form_->size());
    QCOMPARE(image.size(), (QSizeF(form_->size()) * ratio_).toSize());
    // The summary line is in it, drawn at the screen's resolution.
    const QRect label = form_->Label10->geometry().translated(form_->Client()->mapTo(form_.get(), QPoint()));
    const QRect device(QPoint(Device(label.left(), ratio_), Device(label.top(), ratio_)), (QSizeF(label.size()) * ratio_).toSize());
    QCOMPARE(InkBox(image.convertToFormat(QImage::Format_RGB32), device).size(),
             InkBox(form_->Label10->grab().toImage().convertToFormat(QImage::Format_RGB32),
                    QRect(QPoint(), device.size())).size());
}

void ScreenScaleTest::figureAtThisScaleIsTheWindowsImage_data() {
    QTest::addColumn<QString>("part");
    for (const char* part : {"window", "plot", "chart"}) QTest::newRow(part) << QString(part);
}

void ScreenScaleTest::figureAtThisScaleIsTheWindowsImage() {
    QFETCH(QString, part);
    const int scale = static_cast<int>(ratio_);
    if (scale != ratio_ || scale > 4) QSKIP("kirvo --image-scale takes whole scales of 1 to 4");
    form_->UseSeed(7);
    form_->Edit1->setText("12");
    form_->Edit2->setText("15");
    form_->Edit3->setText("0.5");
    form_->Edit4->setText("90");
    RunDefaults();
    // kirvo draws on a screen of its own scale, whatever scaling this suite's environment sets.
    QTemporaryDir dir;
    const QString path = dir.filePath("figure.png");
    QProcess kirvo;
    kirvo.start(KIRVO_PATH, {"--seed", "7", "--demes", "12", "--size", "15", "--initial-q", "0.5", "--generations",
                             "90", "--image-scale", QString::number(scale), "--image-part", part, "--image", path});
    QVERIFY(kirvo.waitForFinished(60000));
    QVERIFY2(kirvo.exitCode() == 0, kirvo.readAllStandardError().constData());
    // The plot box is the white box at the client area's corner; the chart where it lies.
    QRect area(QPoint(), form_->size());
    if (part == "plot") area = QRect(0, 0, 685, 440);
    if (part == "chart") area = form_->Chart1->geometry().translated(form_->Client()->mapTo(form_.get(), QPoint()));
    const QImage expected = WindowImage(*form_).copy(QRect(area.topLeft() * scale, area.size() * scale));
    const QImage written(path);
    QCOMPARE(written.size(), area.size() * scale);
    QVERIFY(written.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32));
}

KIRVO_WINDOW_TEST_MAIN(ScreenScaleTest)
#include "ScreenScaleTest.moc"
