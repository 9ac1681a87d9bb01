// Pictures of the core: the drawing painted on a white sheet in the fonts of
// the screen's device-pixel ratio, whole device pixels at every ratio, the
// same pixels on the screen and in Image(); a sentence centred while there
// is nothing to draw; read as a graphic named and described.
#include <QAccessible>
#include <QPainter>
#include <QTest>

#include <optional>
#include <utility>

#include "PainterDrawing.h"
#include "PixelChecks.h"
#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TChart.h"
#include "TForm.h"
#include "TImage.h"

using kirvo::platform::FormLayout;
using kirvo::platform::QtTextMeasure;
using kirvo::platform::TApplication;
using kirvo::platform::TForm;
using kirvo::platform::TImage;

namespace {

FormLayout PictureLayout() { return {"Pictures", 30, 30, 340, 260, QSize(320, 220)}; }

// Where the picture lies on its form, client pixels.
const QRect kPlace(8, 8, 300, 200);
// The red square of the test drawing, picture pixels.
const kirvo::drawing::Box kSquare{10, 12, 20, 20};

// A word in face, its box as wide as measured, its right edge at right.
kirvo::drawing::Text Word(const kirvo::drawing::TextMeasure& measure, kirvo::drawing::Face face, int right, int top) {
    kirvo::drawing::Text text;
    text.Words = face == kirvo::drawing::Face::Window ? "Drift" : "Heterozygosity, expected";
    const int width = measure.Advance(face, text.Words);
    text.Area = {right - width, top, width, measure.LineHeight(face)};
    text.Font = face;
    text.Ink = kirvo::drawing::kBlack;
    return text;
}

// A drawing whose layout depends on the measure, as the core's do: a red
// square, and in each face a black word ending at the same column.
kirvo::drawing::Drawing TestDrawing(const kirvo::drawing::TextMeasure& measure) {
    const int right = kPlace.width() - 4;
    return {kirvo::drawing::FillRect{kSquare, kirvo::drawing::kRed},
            Word(measure, kirvo::drawing::Face::Window, right, 40),
            Word(measure, kirvo::drawing::Face::Chart, right, 60)};
}

// TestDrawing painted by hand on a white sheet at ratio, in that ratio's fonts.
QImage ExpectedPicture(qreal ratio) {
    QImage image(kPlace.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QtTextMeasure fonts = TImage::FontsAt(ratio);
    kirvo::platform::PaintDrawing(painter, TestDrawing(fonts), fonts);
    return image;
}

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The bounding box of the pixels of image that are not white.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kWhite) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

class TImageTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheDrawingInItsRatiosFonts();
    void fillsCoverWholeDevicePixels();
    void sheetStaysWhiteInADarkPalette();
    void pictureIsTheSameWhateverItsWindowsFont();
    void sentenceIsCentredAndDescribed();
    void readAsAGraphicNamedAndDescribed();
};

void TImageTest::showsTheDrawingInItsRatiosFonts() {
    TForm form(PictureLayout());
    auto* picture = new TImage(form.Client(), kPlace);
    // The fonts of the last layout made; none before the first.
    std::optional<std::pair<QFont, QFont>> measured;
    picture->SetPicture(
        [&measured](const kirvo::drawing::TextMeasure& measure) {
            const auto* fonts = dynamic_cast<const QtTextMeasure*>(&measure);
            if (fonts != nullptr) {
                measured.emplace(fonts->FontOf(kirvo::drawing::Face::Window), fonts->FontOf(kirvo::drawing::Face::Chart));
            }
            return TestDrawing(measure);
        },
        "A red square");
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal ratio = picture->devicePixelRatioF();
    const QImage expected = Argb(ExpectedPicture(ratio));
    // What the screen shows and what Image() gives are the drawing as painted by hand.
    QCOMPARE(Argb(picture->grab().toImage()), expected);
    QCOMPARE(Argb(picture->Image()), expected);
    QCOMPARE(picture->Image().devicePixelRatio(), ratio);
    // The layout was made with the fonts the words are written in.
    QVERIFY(measured.has_value());
    QCOMPARE(measured->first, TApplication::WindowFontAt(ratio));
    QCOMPARE(measured->second, kirvo::platform::TChart::ChartFont());
}

void TImageTest::fillsCoverWholeDevicePixels() {
    TForm form(PictureLayout());
    auto* picture = new TImage(form.Client(), kPlace);
    picture->SetPicture(TestDrawing, "A red square");
    const QImage image = Argb(picture->Image());
    const qreal ratio = image.devicePixelRatio();
    // Exactly the square's pixels, no blended edge, at every ratio.
    const QRect square(qRound(kSquare.Left * ratio), qRound(kSquare.Top * ratio), qRound(kSquare.Width * ratio),
                       qRound(kSquare.Height * ratio));
    QCOMPARE(CountColour(image, image.rect(), kRed), square.width() * square.height());
    QCOMPARE(CountColour(image, square, kRed), square.width() * square.height());
}

void TImageTest::sheetStaysWhiteInADarkPalette() {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) dark.setColor(role, QColor(40, 40, 40));
    QApplication::setPalette(dark);
    TForm form(PictureLayout());
    auto* picture = new TImage(form.Client(), kPlace);
    picture->SetPicture({}, QString());
    const QImage image = Argb(picture->Image());
    QApplication::setPalette(before);
    QCOMPARE(CountColour(image, image.rect(), kWhite), image.width() * image.height());
}

void TImageTest::pictureIsTheSameWhateverItsWindowsFont() {
    TForm form(PictureLayout());
    // A window font that leaves much open and narrows what it writes, as the
    // scalable face on a scaled screen does.
    QFont narrow = TApplication::ScalableFace();
    narrow.setStretch(80);
    narrow.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    form.setFont(narrow);
    auto* inWindow = new TImage(form.Client(), kPlace);
    TImage alone(nullptr, QRect(QPoint(0, 0), kPlace.size()));
    for (TImage* picture : {inWindow, &alone}) picture->SetPicture(TestDrawing, "Two words");
    QCOMPARE(Argb(inWindow->Image()), Argb(alone.Image()));
    QCOMPARE(Argb(inWindow->Image()), Argb(ExpectedPicture(inWindow->devicePixelRatioF())));
}

void TImageTest::sentenceIsCentredAndDescribed() {
    TForm form(PictureLayout());
    auto* picture = new TImage(form.Client(), kPlace);
    picture->SetSentence("No run yet.");
    QCOMPARE(picture->accessibleDescription(), QString("No run yet."));
    const QImage image = Argb(picture->Image());
    const QRect ink = InkBox(image);
    QVERIFY(!ink.isEmpty());
    const qreal ratio = image.devicePixelRatio();
    // The words' ink: the advance's width at most, centred on the sheet within a few pixels.
    QVERIFY(ink.width() <= QFontMetrics(TApplication::WindowFontAt(ratio)).horizontalAdvance("No run yet.") * ratio + 1);
    QVERIFY2(qAbs(ink.center().x() - image.width() / 2) <= 3 * ratio, qPrintable(QString::number(ink.center().x())));
    QVERIFY2(qAbs(ink.center().y() - image.height() / 2) <= 4 * ratio, qPrintable(QString::number(ink.center().y())));
}

void TImageTest::readAsAGraphicNamedAndDescribed() {
    TForm form(PictureLayout());
    auto* picture = new TImage(form.Client(), kPlace);
    picture->setAccessibleName("Compare with Theory");
    picture->SetPicture(TestDrawing, "Fst 0.1 observed, 0.09 expected.");
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Graphic);
    QCOMPARE(face->text(QAccessible::Name), QString("Compare with Theory"));
    QCOMPARE(face->text(QAccessible::Description), QString("Fst 0.1 observed, 0.09 expected."));
    QCOMPARE(face->rect(), QRect(picture->mapToGlobal(QPoint(0, 0)), kPlace.size()));
    // The focus passes it by.
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    picture->SetPicture(TestDrawing, "Fst 0.2 observed, 0.18 expected.");
    QCOMPARE(face->text(QAccessible::Description), QString("Fst 0.2 observed, 0.18 expected."));
}

KIRVO_WINDOW_TEST_MAIN(TImageTest)
#include "TImageTest.moc"
