// The edit box's cursor while the box has the focus and the window is idle:
// it blinks over a short text; over a very long one it stays lit, since every
// blink repaints the box and QLineEdit lays out its whole text for each paint.
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include "PlatformTestMain.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TButton;
using kirvo::platform::TEdit;
using kirvo::platform::TForm;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int Paints = 0;  // paint events seen

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// Time watched for repaints, ms: three blinks at Qt's default flash time of 1000 ms.
constexpr int kIdleWatch = 1600;

}  // namespace

class TEditBlinkTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idleFocusedBox_data();
    void idleFocusedBox();
    void blinkingComesBackWithAShortTextOrWithoutFocus();

private:
    // Paint events edit_ gets while the window stays idle for kIdleWatch ms.
    int IdlePaints();

    TForm* form_ = nullptr;   // window of the current test
    TButton* run_ = nullptr;  // the other focus stop
    TEdit* edit_ = nullptr;   // the box under test, with the focus
    int flashTime_ = 0;       // the application's cursor flash time before the test, ms
};

void TEditBlinkTest::init() {
    flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(flashTime_ >= 2);
    form_ = new TForm(FormLayout{"Edits", 30, 30, 400, 200, QSize(300, 100)});
    run_ = new TButton(form_->Client(), QRect(24, 36, 75, 25), "Run");
    edit_ = new TEdit(form_->Client(), QRect(108, 36, 73, 21), "10");
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    edit_->setFocus();
    QVERIFY(edit_->hasFocus());
}

void TEditBlinkTest::cleanup() {
    delete form_;
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime_);
}

int TEditBlinkTest::IdlePaints() {
    // Let the paints of the last change through first.
    QTest::qWait(300);
    PaintCounter counter;
    edit_->installEventFilter(&counter);
    QTest::qWait(kIdleWatch);
    edit_->removeEventFilter(&counter);
    return counter.Paints;
}

void TEditBlinkTest::idleFocusedBox_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("blinks");
    QTest::newRow("short") << qsizetype{2} << true;
    QTest::newRow("longest blinking") << TEdit::kLongestBlinkingText << true;
    QTest::newRow("one longer") << TEdit::kLongestBlinkingText + 1 << false;
    QTest::newRow("1 MB pasted") << qsizetype{1000000} << false;
}

void TEditBlinkTest::idleFocusedBox() {
    QFETCH(qsizetype, length);
    QFETCH(bool, blinks);
    const QString text(length, QLatin1Char('7'));
    edit_->selectAll();
    edit_->insert(text);
    const int paints = IdlePaints();
    if (blinks) {
        QVERIFY2(paints >= 2, qPrintable(QString("%1 paints in %2 ms").arg(paints).arg(kIdleWatch)));
    } else {
        QCOMPARE(paints, 0);
    }
    // Only the painting differs: the box holds what was pasted.
    QCOMPARE(edit_->text(), text);
}

void TEditBlinkTest::blinkingComesBackWithAShortTextOrWithoutFocus() {
    edit_->setText(QString(1000000, QLatin1Char('7')));
    QCOMPARE(IdlePaints(), 0);
    edit_->setText(QStringLiteral("10"));
    QVERIFY(IdlePaints() >= 2);
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime_);

    // Leaving the box gives the application its flash time back.
    edit_->setText(QString(1000000, QLatin1Char('7')));
    QCOMPARE(IdlePaints(), 0);
    run_->setFocus();
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime_);
    edit_->setFocus();
    QCOMPARE(IdlePaints(), 0);
}

KIRVO_WINDOW_TEST_MAIN(TEditBlinkTest)
#include "TEditBlinkTest.moc"
