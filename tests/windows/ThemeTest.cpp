// The main window under a light, a dark and a high-contrast palette (Fusion
// style): the system colours come from the palette and follow its changes,
// every text outside the chart stands out from what is behind it by a
// contrast ratio of at least 4.5:1 in real pixels, every box and button has
// an outline that stands out from the window by at least 3:1, and the focused
// button and box show their focus. The lesson windows (the class window's
// box of links and table too, and the setup code's) follow the palette
// around their white pictures, with the same outlines and legible texts.
#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "ErrorBoxWatcher.h"
#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TextInk.h"
#include "TImage.h"
#include "TMemo.h"
#include "TProgressBar.h"
#include "TTable.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

using kirvo::TForm1;
using kirvo::TForm2;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TEdit;
using kirvo::platform::TLabel;

Q_DECLARE_METATYPE(QPalette)

namespace {

// Least contrast of a text with what is behind it.
constexpr double kTextContrast = 4.5;
// Least contrast of a focus mark with the button face.
constexpr double kMarkContrast = 3.0;
// Least contrast of a control's outline with the window around it.
constexpr double kOutlineContrast = 3.0;
// Image pixels at each end of a side not checked: a style may round the corners.
constexpr int kCornerSkip = 4;

QPalette LightPalette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor face(53, 53, 53);
    const QColor base(42, 42, 42);
    dark.setColor(QPalette::Window, face);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, face);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Light, QColor(90, 90, 90));
    dark.setColor(QPalette::Midlight, QColor(70, 70, 70));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(30, 30, 30));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

QPalette HighContrastPalette() {
    QPalette contrast;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
        contrast.setColor(role, Qt::black);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Light}) {
        contrast.setColor(role, Qt::white);
    }
    contrast.setColor(QPalette::Highlight, QColor(26, 235, 255));
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    contrast.setColor(QPalette::Midlight, QColor(200, 200, 200));
    contrast.setColor(QPalette::Mid, QColor(160, 160, 160));
    contrast.setColor(QPalette::Dark, QColor(128, 128, 128));
    return contrast;
}

void AddPalettes() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << LightPalette();
    QTest::newRow("dark") << DarkPalette();
    QTest::newRow("high contrast") << HighContrastPalette();
}

// Where text of width advance and a line's height stands centred in rect.
QRect CentredText(const QRect& rect, int advance, int height) {
    return {rect.center().x() - advance / 2, rect.center().y() - height / 2, advance + 1, height + 1};
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyTextStandsOut_data();
    void everyTextStandsOut();
    void everyControlHasAnOutline_data();
    void everyControlHasAnOutline();
    void systemColoursFollowThePalette_data();
    void systemColoursFollowThePalette();
    void focusedButtonShowsItsMark_data();
    void focusedButtonShowsItsMark();
    void focusedBoxShowsItsState_data();
    void focusedBoxShowsItsState();
    void lessonWindowsFollowThePalette_data();
    void lessonWindowsFollowThePalette();

private:
    QImage Client() const;
    void CheckText(const QImage& client, const QRect& area, const QString& what) const;
    // Whether control's edge stands out from the window around it by kOutlineContrast all round.
    void CheckOutline(const QImage& client, const QWidget* control) const;
    // The lesson window named window ("theory", "repeat", "class", "code"), made through the main window.
    kirvo::platform::TForm& Lesson(const QString& window);

    std::unique_ptr<ErrorBoxWatcher> boxes_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> help_;
};

void ThemeTest::initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

void ThemeTest::init() {
    boxes_ = std::make_unique<ErrorBoxWatcher>();
    form_ = std::make_unique<TForm1>();
    help_ = std::make_unique<TForm2>();
    form_->UseHelpWindow(*help_);
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void ThemeTest::cleanup() {
    help_.reset();
    form_.reset();
    boxes_.reset();
    QApplication::setPalette(LightPalette());
}

QImage ThemeTest::Client() const {
    QCoreApplication::processEvents();
    return form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ThemeTest::CheckText(const QImage& client, const QRect& area, const QString& what) const {
    const Ink ink = StrongestInk(client, area);
    QVERIFY2(ink.Contrast >= kTextContrast,
             qPrintable(QString("%1: %2 on %3, contrast %4").arg(what, QColor(ink.Colour).name(), QColor(ink.Behind).name())
                            .arg(ink.Contrast, 0, 'f', 2)));
}

void ThemeTest::everyTextStandsOut_data() { AddPalettes(); }

void ThemeTest::everyTextStandsOut() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(boxes_->Seen.empty());
    const QImage client = Client();
    for (const TLabel* label : form_->Client()->findChildren<TLabel*>()) {
        CheckText(client, label->geometry(), label->Caption());
    }
    for (const TButton* button : {form_->Button1, form_->Button2, form_->Button3}) {
        const QFontMetrics metrics(button->font());
        CheckText(client, CentredText(button->geometry(), metrics.horizontalAdvance(button->text()), metrics.height()),
                  button->text());
    }
    for (const TEdit* box : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4}) {
        CheckText(client, box->geometry().adjusted(3, 3, -3, -3), box->accessibleName());
    }
    // The plot's texts stand on its white box: black whatever the theme.
    const QFontMetrics plotFont(TApplication::WindowFont());
    const std::pair<QPoint, QString> plotTexts[] = {{{25, 405}, "0"},   {{650, 405}, "100"}, {{340, 405}, "50"},
                                                    {{340, 425}, "Generations"}, {{15, 25}, "1"}, {{15, 205}, "0.5"},
                                                    {{5, 205}, "Q"}};
    for (const auto& [at, text] : plotTexts) {
        const QRect cell(at, QSize(plotFont.horizontalAdvance(text), plotFont.height()));
        CheckText(client, cell, text);
        QCOMPARE(StrongestInk(client, cell).Colour | 0xff000000u, qRgb(0, 0, 0));
    }
}

void ThemeTest::everyControlHasAnOutline_data() { AddPalettes(); }

void ThemeTest::everyControlHasAnOutline() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    const QList<QWidget*> controls{form_->Edit1,   form_->Edit2,   form_->Edit3,  form_->Edit4,
                                   form_->Button1, form_->Button2, form_->Button3};
    for (QWidget* control : controls) {
        // Not focused: a focus mark is no outline.
        QWidget* other = control == form_->Button1 ? form_->Button2 : form_->Button1;
        other->setFocus(Qt::OtherFocusReason);
        CheckOutline(Client(), control);
    }
}

void ThemeTest::CheckOutline(const QImage& client, const QWidget* control) const {
    const QRect box = control->geometry();
    // Each side, point by point: the outermost two pixels of the control
    // against the window pixel just outside it.
    struct Side {
        const char* Name;
        QPoint From, Step, Out;  // first point on the side, step along it, step outwards
        int Length;
    };
    const Side sides[] = {{"top", box.topLeft(), {1, 0}, {0, -1}, box.width()},
                          {"bottom", box.bottomLeft(), {1, 0}, {0, 1}, box.width()},
                          {"left", box.topLeft(), {0, 1}, {-1, 0}, box.height()},
                          {"right", box.topRight(), {0, 1}, {1, 0}, box.height()}};
    for (const Side& side : sides) {
        for (int i = kCornerSkip; i < side.Length - kCornerSkip; ++i) {
            const QPoint edge = side.From + side.Step * i;
            const QRgb around = client.pixel(edge + side.Out);
            const double outline = std::max(ContrastRatio(client.pixel(edge), around),
                                            ContrastRatio(client.pixel(edge - side.Out), around));
            QVERIFY2(outline >= kOutlineContrast,
                     qPrintable(QString("%1, %2 side at %3,%4: outline %5 against %6, contrast %7")
                                    .arg(control->objectName(), side.Name).arg(edge.x()).arg(edge.y())
                                    .arg(QColor(client.pixel(edge)).name(), QColor(around).name())
                                    .arg(outline, 0, 'f', 2)));
        }
    }
}

void ThemeTest::lessonWindowsFollowThePalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("window");
    const std::pair<const char*, QPalette> palettes[] = {
        {"light", LightPalette()}, {"dark", DarkPalette()}, {"high contrast", HighContrastPalette()}};
    for (const auto& [name, palette] : palettes) {
        for (const char* window : {"theory", "repeat", "class", "code"}) {
            QTest::newRow(qPrintable(QString("%1, %2").arg(window, name))) << palette << QString(window);
        }
    }
}

void ThemeTest::lessonWindowsFollowThePalette() {
    QFETCH(QPalette, palette);
    QFETCH(QString, window);
    QApplication::setPalette(palette);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    kirvo::platform::TForm& lesson = Lesson(window);
    lesson.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&lesson));
    // Every control that takes a click or a text, and the progress bar
    // (empty before an experiment), has an outline; without the focus, for a
    // focus mark is no outline.
    if (QWidget* focused = lesson.focusWidget()) focused->clearFocus();
    QCoreApplication::processEvents();
    const QImage plain = lesson.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QWidget* control : lesson.Client()->findChildren<QWidget*>()) {
        const bool outlined = qobject_cast<const TButton*>(control) != nullptr ||
                              qobject_cast<const TEdit*>(control) != nullptr ||
                              qobject_cast<const kirvo::platform::TProgressBar*>(control) != nullptr ||
                              qobject_cast<const kirvo::platform::TMemo*>(control) != nullptr ||
                              qobject_cast<const kirvo::platform::TTable*>(control) != nullptr;
        if (outlined) CheckOutline(plain, control);
    }
    // The empty box of links says what goes into it, legibly.
    if (auto* memo = lesson.Client()->findChild<kirvo::platform::TMemo*>()) {
        const QRect viewport(memo->viewport()->mapTo(lesson.Client(), QPoint(0, 0)), memo->viewport()->size());
        CheckText(plain, viewport, memo->placeholderText());
    }
    if (QTest::currentTestFailed()) return;
    if (window == "repeat") {
        kirvo::TForm4& repeat = form_->RepeatWindow();
        repeat.Edit1->setText("50");
        QSignalSpy ended(&repeat, &kirvo::TForm4::ExperimentEnded);
        repeat.Button1Click();
        QVERIFY(!ended.isEmpty() || ended.wait(60000));
    }
    if (window == "class") {
        kirvo::TForm5& pool = form_->ClassWindow();
        pool.Memo1->setPlainText("#demes=10&size=20&initial-q=0.5&generations=100&seed=1\nnot a link\n");
        QSignalSpy ended(&pool, &kirvo::TForm5::ReplayEnded);
        pool.Button2Click();
        QVERIFY(!ended.isEmpty() || ended.wait(60000));
    }
    QVERIFY(boxes_->Seen.empty());
    QCoreApplication::processEvents();
    const QImage client = lesson.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Around the picture the window follows the palette; the picture is a white sheet in every one.
    const QWidget* picture = lesson.Client()->findChild<kirvo::platform::TImage*>("Image1");
    QVERIFY(picture != nullptr);
    QCOMPARE(client.pixel(2, 2), palette.color(QPalette::Button).rgb());
    QCOMPARE(client.pixel(picture->geometry().topLeft() + QPoint(2, 2)), qRgb(255, 255, 255));
    QCOMPARE(client.pixel(picture->geometry().bottomRight() - QPoint(2, 2)), qRgb(255, 255, 255));
    // Every label's text (the progress in words too) and every enabled button's text stands out.
    for (const TLabel* label : lesson.Client()->findChildren<TLabel*>()) {
        if (!label->Caption().isEmpty()) CheckText(client, label->geometry(), label->Caption());
    }
    for (const TButton* button : lesson.Client()->findChildren<TButton*>()) {
        if (!button->isEnabled()) continue;
        const QFontMetrics metrics(button->font());
        CheckText(client, CentredText(button->geometry(), metrics.horizontalAdvance(button->text()), metrics.height()),
                  button->text());
    }
}

kirvo::platform::TForm& ThemeTest::Lesson(const QString& window) {
    if (window == "theory") return form_->TheoryWindow();
    if (window == "class") return form_->ClassWindow();
    if (window == "code") {
        // The note's two lines show under the code for the installed file's address.
        qputenv("KIRVO_WEB_ADDRESS", "file:///usr/share/kirvo-simulation/kirvo-simulation.html");
        form_->CodeWindow().ShowSettings();
        qunsetenv("KIRVO_WEB_ADDRESS");
        return form_->CodeWindow();
    }
    return form_->RepeatWindow();
}

void ThemeTest::systemColoursFollowThePalette_data() { AddPalettes(); }

void ThemeTest::systemColoursFollowThePalette() {
    QFETCH(QPalette, palette);
    // Changed while the window is up, as a desktop's theme switch does.
    QApplication::setPalette(palette);
    const QImage client = Client();
    const QRgb face = palette.color(QPalette::Button).rgb();
    QCOMPARE(TApplication::ButtonFaceColor().rgb(), face);
    QCOMPARE(client.pixel(300, 200), face);
    QCOMPARE(Background(client, form_->Label7->geometry()), face);
    QCOMPARE(StrongestInk(client, form_->Label7->geometry()).Colour, palette.color(QPalette::WindowText).rgb());
    QCOMPARE(Background(client, form_->Edit1->geometry().adjusted(3, 3, -3, -3)), palette.color(QPalette::Base).rgb());
    // Fixed colours stay: the chart's plotting area is white.
    QCOMPARE(client.pixel(form_->Chart1->geometry().center()), qRgb(255, 255, 255));
}

void ThemeTest::focusedButtonShowsItsMark_data() { AddPalettes(); }

void ThemeTest::focusedButtonShowsItsMark() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    // At start Run has the focus, given by the program, not by a key.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->Button1));
    const QImage focused = form_->Button1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    form_->Button2->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = form_->Button1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double strongest = 1;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                strongest = std::max(strongest, ContrastRatio(focused.pixel(x, y), unfocused.pixel(x, y)));
            }
        }
    }
    QVERIFY2(strongest >= kMarkContrast, qPrintable(QString("focus mark contrast %1").arg(strongest)));
}

void ThemeTest::focusedBoxShowsItsState_data() { AddPalettes(); }

void ThemeTest::focusedBoxShowsItsState() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    form_->Edit2->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = form_->Edit1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    form_->Edit1->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(form_->Edit1->hasFocus());
    const QImage focused = form_->Edit1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The box's frame, not only its blinking cursor, shows the focus: its top row changes.
    int changed = 0;
    for (int x = 0; x < focused.width(); ++x) {
        changed += focused.pixel(x, 0) != unfocused.pixel(x, 0) || focused.pixel(x, 1) != unfocused.pixel(x, 1) ? 1 : 0;
    }
    QVERIFY2(changed > focused.width() / 2, qPrintable(QString("%1 of the top row's pixels changed").arg(changed)));
}

KIRVO_WINDOW_TEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
