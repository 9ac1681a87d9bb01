// Help and the keyboard: one help window where it was left, and the keys
// that press the focused button.
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "PixelChecks.h"
#include "Unit1Fixture.h"
#include "PlatformTestMain.h"

// Drives Form1 with mouse and keys and checks how Form2 and the focused control answer. One test
// takes a single help window through opening, moving, closing and reopening, with a run in
// between. The other is data-driven: keys_data names a control, a key and the expected effect, and
// keys plays one row on fresh forms. Both call ShowMain first, because focus and activation need
// an active window.
class Unit1HelpAndKeysTest : public Unit1Fixture {
    Q_OBJECT
private slots:
    void helpShowsOneHelpWindowWhereItWasLeft();
    void keys_data();
    void keys();
};

void Unit1HelpAndKeysTest::helpShowsOneHelpWindowWhereItWasLeft() {
    QVERIFY(ShowMain());
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QVERIFY(help_->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help_.get()));
    QCOMPARE(help_->pos(), QPoint(166, 152));
    QCOMPARE(help_->windowTitle(), QStringLiteral("Help"));
    // Not modal: the main window still runs.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The limit is one generation, so Label1 must read "1" whatever the demes do.
    SetTexts("3", "20", "1.5", "1");
    ClickRun();
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    QVERIFY(help_->isVisible());

    // Differs from the starting place (166, 152), so the check after reopening can tell a kept
    // position from a reset one.
    help_->move(300, 210);
    QTest::mouseClick(help_->Button1, Qt::LeftButton);
    QVERIFY(!help_->isVisible());
    QVERIFY(form_->isVisible());

    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QVERIFY(help_->isVisible());
    QCOMPARE(help_->pos(), QPoint(300, 210));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help_.get()));

    // Help again while it is up only brings it to the front.
    form_->activateWindow();
    // Waits until Form1 is really active; otherwise the wait for Form2 below could pass on the old
    // state.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help_.get()));
    QCOMPARE(help_->pos(), QPoint(300, 210));
    // The cast gives null for windows of other classes, so a second visible TForm2 would make this
    // 2.
    int helpWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        helpWindows += qobject_cast<TForm2*>(window) != nullptr && window->isVisible() ? 1 : 0;
    }
    QCOMPARE(helpWindows, 1);
    QVERIFY(boxes_->Seen.empty());
}

void Unit1HelpAndKeysTest::keys_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("helps");
    QTest::newRow("Return in No of Demes") << "Edit1" << int(Qt::Key_Return) << false << false;
    QTest::newRow("Enter in Generation") << "Edit4" << int(Qt::Key_Enter) << false << false;
    QTest::newRow("Escape on Run") << "Button1" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Space on Run") << "Button1" << int(Qt::Key_Space) << true << false;
    QTest::newRow("Return on Run") << "Button1" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter on Run") << "Button1" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Space on Help") << "Button2" << int(Qt::Key_Space) << false << true;
    QTest::newRow("Escape on Help") << "Button2" << int(Qt::Key_Escape) << false << false;
}

void Unit1HelpAndKeysTest::keys() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, runs);
    QFETCH(bool, helps);
    QVERIFY(ShowMain());
    SetTexts("3", "20", "1.5", "1");
    // at() throws for an unlisted name, so a new target in keys_data needs an entry here too.
    const std::map<QString, QWidget*> byName{
        {"Edit1", form_->Edit1}, {"Edit4", form_->Edit4}, {"Button1", form_->Button1}, {"Button2", form_->Button2}};
    QWidget* control = byName.at(target);
    // Focus is set directly because a click on a button would already press it.
    control->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCoreApplication::processEvents();
    // The caption is empty until a run fills it, so an empty one shows that the key started
    // nothing.
    QCOMPARE(form_->Label1->Caption(), runs ? QStringLiteral("1") : QString());
    // Pixel (0, 0) is the corner of the plot box's frame, which is black only once a run has
    // drawn.
    QCOMPARE(IsBlack(form_->Canvas().Image(), 0, 0), runs);
    QCOMPARE(help_->isVisible(), helps);
    QVERIFY(boxes_->Seen.empty());
}

KIRVO_WINDOW_TEST_MAIN(Unit1HelpAndKeysTest)
#include "Unit1HelpAndKeysTest.moc"
