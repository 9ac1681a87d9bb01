// Forms: placement, scrolling client area, colour, tab order, and what
// closing the main form and other forms does.
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TEdit;
using kirvo::platform::TForm;

namespace {

FormLayout SmallLayout(const QString& caption, int left) { return {caption, left, 40, 300, 200, QSize(200, 100)}; }

// Runs the event loop until something ends it, or until it is clearly stuck.
int RunEventLoop() {
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(5000);
    return QCoreApplication::exec();
}

}  // namespace

class TFormTest : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void scrollsWhileSmallerThanExtent();
    void backgroundIsButtonFace();
    void firstFormCreatedIsMain();
    void tabOrderCyclesThroughStops();
    void closingMainFormEndsEventLoop();
    void closingOtherFormOnlyHidesIt();
    void escapeClosesAFormThatAsksForIt_data();
    void escapeClosesAFormThatAsksForIt();
};

void TFormTest::placement_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QSize>("extent");
    QTest::addColumn<QSize>("client");
    QTest::newRow("main window") << "Kirvo Simulation " << QRect(77, 67, 971, 648) << QSize(961, 613) << QSize(963, 621);
    QTest::newRow("help window") << "Help" << QRect(166, 152, 741, 593) << QSize(722, 481) << QSize(733, 566);
}

void TFormTest::placement() {
    QFETCH(QString, caption);
    QFETCH(QRect, outer);
    QFETCH(QSize, extent);
    QFETCH(QSize, client);
    TForm form({caption, outer.left(), outer.top(), outer.width(), outer.height(), extent});
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.pos(), outer.topLeft());
    QCOMPARE(form.frameGeometry().topLeft(), outer.topLeft());
    QCOMPARE(form.size(), client);
    QCOMPARE(form.Client()->size(), client);
    QVERIFY(!form.windowIcon().isNull());
}

void TFormTest::scrollsWhileSmallerThanExtent() {
    TForm form({"Small", 40, 40, 971, 648, QSize(961, 613)});
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(500, 300);
    auto* scroller = form.findChild<QScrollArea*>();
    QVERIFY(scroller != nullptr);
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    QCOMPARE(form.Client()->size(), QSize(961, 613));
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    QVERIFY(form.Client()->mapTo(&form, QPoint(0, 613)).y() <= 300);
}

void TFormTest::backgroundIsButtonFace() {
    TForm form(SmallLayout("Colour", 40));
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Client()->grab().toImage().pixelColor(150, 50), TApplication::ButtonFaceColor());
}

void TFormTest::firstFormCreatedIsMain() {
    auto first = std::make_unique<TForm>(SmallLayout("First", 40));
    const TForm second(SmallLayout("Second", 400));
    QVERIFY(first->IsMainForm());
    QVERIFY(!second.IsMainForm());
    first.reset();
    const TForm third(SmallLayout("Third", 40));
    QVERIFY(!second.IsMainForm());
    QVERIFY(third.IsMainForm());
}

void TFormTest::tabOrderCyclesThroughStops() {
    TForm form(SmallLayout("Tabs", 40));
    auto* a = new TButton(form.Client(), QRect(10, 10, 50, 25), "A");
    auto* b = new TButton(form.Client(), QRect(70, 10, 50, 25), "B");
    auto* c = new TButton(form.Client(), QRect(130, 10, 50, 25), "C");
    form.SetTabOrder({c, a, b});
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), c);
    QTest::keyClick(c, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c);
    QTest::keyClick(c, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), b);
}

void TFormTest::closingMainFormEndsEventLoop() {
    TForm mainForm(SmallLayout("Main", 40));
    TForm other(SmallLayout("Other", 400));
    mainForm.ShowAndActivate();
    other.ShowAndActivate();
    QTimer::singleShot(0, &mainForm, [&mainForm] { mainForm.close(); });
    QCOMPARE(RunEventLoop(), 0);
    QVERIFY(!mainForm.isVisible());
}

void TFormTest::closingOtherFormOnlyHidesIt() {
    TForm mainForm(SmallLayout("Main", 40));
    TForm other(SmallLayout("Other", 400));
    mainForm.ShowAndActivate();
    other.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.move(300, 250);
    other.resize(260, 150);
    QTimer::singleShot(0, &other, [&other] { other.close(); });
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    QCOMPARE(RunEventLoop(), 7);
    QVERIFY(!other.isVisible());
    QVERIFY(mainForm.isVisible());

    other.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QCOMPARE(other.pos(), QPoint(300, 250));
    QCOMPARE(other.size(), QSize(260, 150));
}

void TFormTest::escapeClosesAFormThatAsksForIt_data() {
    QTest::addColumn<bool>("asks");      // whether the form called CloseOnEscape
    QTest::addColumn<QString>("focus");  // the control with the focus when Escape is pressed
    QTest::newRow("asks, on a button") << true << "button";
    QTest::newRow("asks, in an edit box with a selection") << true << "box";
    QTest::newRow("does not ask") << false << "button";
}

void TFormTest::escapeClosesAFormThatAsksForIt() {
    QFETCH(bool, asks);
    QFETCH(QString, focus);
    TForm mainForm(SmallLayout("Main", 40));
    TForm other(SmallLayout("Other", 400));
    auto* button = new TButton(other.Client(), QRect(10, 10, 50, 25), "A");
    auto* box = new TEdit(other.Client(), QRect(70, 10, 73, 21), "100");
    other.SetTabOrder({focus == "box" ? static_cast<QWidget*>(box) : button});
    if (asks) other.CloseOnEscape();
    mainForm.ShowAndActivate();
    other.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    box->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(other.isVisible(), !asks);
    // Only the form that asked goes; the main form stays.
    QVERIFY(mainForm.isVisible());
}

KIRVO_WINDOW_TEST_MAIN(TFormTest)
#include "TFormTest.moc"
