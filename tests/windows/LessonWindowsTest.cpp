// The lesson windows "Compare with Theory", "Repeat Run", "Class
// Experiment" and "Code for These Settings" as windows: the
// main window's menu opens each (always, run or no run), one of each, in
// front; their controls stand where the layout tables put them, the focus
// goes round in the tables' tab order, screen readers find every control by
// its caption or text, and Escape or Close hides a window and nothing else.
#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <string_view>
#include <vector>

#include "PictureMenu.h"
#include "PlatformTestMain.h"
#include "TImage.h"
#include "TMemo.h"
#include "TProgressBar.h"
#include "TTable.h"
#include "Unit1Fixture.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "WindowLayouts.h"

using kirvo::TForm3;
using kirvo::TForm4;
using kirvo::TForm5;
using kirvo::TForm6;
using kirvo::drawing::ControlKind;
using kirvo::drawing::ControlLayout;
using kirvo::drawing::WindowLayout;

namespace {

// Passes the length along, since a string_view need not end in a null character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The window's caption is the key of nearly every test: Window() and Layout() turn it into the
// form and its table, so one test body serves all four windows. The main window, the help window
// and the error box watcher come from the fixture.
class LessonWindowsTest : public Unit1Fixture {
    Q_OBJECT
private slots:
    void menuOpensTheWindow_data();
    void menuOpensTheWindow();
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void focusGoesRoundInTheTablesOrder_data();
    void focusGoesRoundInTheTablesOrder();
    void screenReadersFindEveryControl_data();
    void screenReadersFindEveryControl();
    void escapeAndCloseHideTheWindowAlone_data();
    void escapeAndCloseHideTheWindowAlone();

private:
    // The lesson window of caption, made through the main window.
    kirvo::platform::TForm& Window(const QString& caption);
    // Its layout table.
    static const WindowLayout& Layout(const QString& caption);
    // Opens the main window's menu as a right click does and chooses item with the keyboard.
    void Choose(const QString& item);
    void AddWindows();
};

// Any caption not listed falls through to the repeat window, so a mistyped one does not fail here.
// In menuOpensTheWindow() the title comparison would show it.
kirvo::platform::TForm& LessonWindowsTest::Window(const QString& caption) {
    if (caption == "Compare with Theory") return form_->TheoryWindow();
    if (caption == "Class Experiment") return form_->ClassWindow();
    if (caption == "Code for These Settings") return form_->CodeWindow();
    return form_->RepeatWindow();
}

// Must tell the captions apart just as Window() does, or a window would be compared with another
// window's table.
const WindowLayout& LessonWindowsTest::Layout(const QString& caption) {
    if (caption == "Compare with Theory") return kirvo::drawing::TheoryWindowLayout();
    if (caption == "Class Experiment") return kirvo::drawing::ClassWindowLayout();
    if (caption == "Code for These Settings") return kirvo::drawing::CodeWindowLayout();
    return kirvo::drawing::RepeatWindowLayout();
}

// A failing check in here ends only this helper, by default, and the calling test goes on with the
// failure recorded.
void LessonWindowsTest::Choose(const QString& item) {
    auto* menu = form_->findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    const QPoint at = form_->Label10->mapToGlobal(QPoint(5, 5));
    // The event carries the same point twice, in the label's coordinates and on the screen. Sent
    // directly, it is handled before sendEvent returns, so the menu can be checked at once.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), at);
    QCoreApplication::sendEvent(form_->Label10, &click);
    QMenu& shown = menu->Menu();
    QVERIFY(shown.isVisible());
    QAction* chosen = nullptr;
    for (QAction* action : shown.actions()) {
        // The whole text has to match, including the single ellipsis character in items such as
        // "Repeat Run…".
        if (action->text() == item) chosen = action;
    }
    QVERIFY2(chosen != nullptr, qPrintable(item));
    QVERIFY(chosen->isEnabled());
    // Return triggers the highlighted item, so the item is highlighted first. Choosing it also
    // closes the menu, which the last check confirms.
    shown.setActiveAction(chosen);
    QTest::keyClick(&shown, Qt::Key_Return);
    QVERIFY(!shown.isVisible());
}

// One row for each window, shared by the tests that need nothing but the caption.
void LessonWindowsTest::AddWindows() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("theory") << "Compare with Theory";
    QTest::newRow("repeat") << "Repeat Run";
    QTest::newRow("class") << "Class Experiment";
    QTest::newRow("code") << "Code for These Settings";
}

// Item and caption are separate columns because they can differ: "Show Code for These Settings"
// opens "Code for These Settings". Each window is tried with and without a run before it.
void LessonWindowsTest::menuOpensTheWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("runFirst");
    QTest::newRow("theory before a run") << "Compare with Theory" << "Compare with Theory" << false;
    QTest::newRow("theory after a run") << "Compare with Theory" << "Compare with Theory" << true;
    QTest::newRow("repeat before a run") << "Repeat Run…" << "Repeat Run" << false;
    QTest::newRow("repeat after a run") << "Repeat Run…" << "Repeat Run" << true;
    QTest::newRow("class before a run") << "Class Experiment…" << "Class Experiment" << false;
    QTest::newRow("class after a run") << "Class Experiment…" << "Class Experiment" << true;
    QTest::newRow("code before a run") << "Show Code for These Settings" << "Code for These Settings" << false;
    QTest::newRow("code after a run") << "Show Code for These Settings" << "Code for These Settings" << true;
}

void LessonWindowsTest::menuOpensTheWindow() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(bool, runFirst);
    QVERIFY(ShowMain());
    if (runFirst) ClickRun();
    Choose(item);
    // Fetched only after the menu choice. If the menu had opened some other window, the one
    // returned here would not be visible.
    kirvo::platform::TForm& window = Window(caption);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(!window.IsMainForm());
    // The window system activates windows in its own time, so this polls instead of comparing
    // once.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    // Again while it is up: the same window in front, not a second one.
    form_->activateWindow();
    // The main window must really be in front first, or the next check could pass without the menu
    // having raised anything.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    Choose(item);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    int shown = 0;
    // Each true condition adds 1, so this counts the visible top-level windows with this title. A
    // second copy would make it 2.
    for (QWidget* top : QApplication::topLevelWidgets()) shown += top->isVisible() && top->windowTitle() == caption;
    QCOMPARE(shown, 1);
    // Not modal: the main window still runs.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(boxes_->Seen.empty());
}

void LessonWindowsTest::controlsStandAsDesigned_data() { AddWindows(); }

// Compares the geometry without calling ShowAndActivate(), so no window manager has had a chance
// to move the window.
void LessonWindowsTest::controlsStandAsDesigned() {
    QFETCH(QString, caption);
    kirvo::platform::TForm& window = Window(caption);
    const WindowLayout& layout = Layout(caption);
    QCOMPARE(window.windowTitle(), Text(layout.Caption));
    QCOMPARE(window.pos(), QPoint(layout.Left, layout.Top));
    QCOMPARE(window.Client()->minimumSize(), QSize(layout.ClientWidth, layout.ClientHeight));
    for (const ControlLayout& row : layout.Controls) {
        // Only direct children are searched, because a widget's position is relative to its parent
        // and the table's positions are compared as relative to the client area.
        auto* control = window.Client()->findChild<QWidget*>(Text(row.Name), Qt::FindDirectChildrenOnly);
        QVERIFY2(control != nullptr, row.Name.data());
        QCOMPARE(control->pos(), QPoint(row.Left, row.Top));
        // For labels only the position is compared, not the size in the table.
        if (row.Kind != ControlKind::Label) QCOMPARE(control->size(), QSize(row.Width, row.Height));
        if (row.Kind == ControlKind::Picture) QVERIFY(qobject_cast<kirvo::platform::TImage*>(control) != nullptr);
        if (row.Kind == ControlKind::Progress) QVERIFY(qobject_cast<kirvo::platform::TProgressBar*>(control) != nullptr);
        // A memo's text in the table is the hint shown while it is empty, not its content.
        if (row.Kind == ControlKind::Memo) {
            auto* memo = qobject_cast<kirvo::platform::TMemo*>(control);
            QVERIFY(memo != nullptr);
            QCOMPARE(memo->placeholderText(), Text(row.Text));
        }
        if (row.Kind == ControlKind::Table) QVERIFY(qobject_cast<kirvo::platform::TTable*>(control) != nullptr);
        if (row.Kind == ControlKind::Button) QCOMPARE(static_cast<QAbstractButton*>(control)->text(), Text(row.Text));
    }
}

void LessonWindowsTest::focusGoesRoundInTheTablesOrder_data() { AddWindows(); }

void LessonWindowsTest::focusGoesRoundInTheTablesOrder() {
    QFETCH(QString, caption);
    kirvo::platform::TForm& window = Window(caption);
    // Holds pointers into the layout table, not copies, so the table has to stay in place for the
    // whole test. A TabStop of 0 marks a control that Tab does not reach.
    std::vector<const ControlLayout*> stops;
    for (const ControlLayout& row : Layout(caption).Controls) {
        if (row.TabStop != 0) stops.push_back(&row);
    }
    // The rows of the table may stand in another order than their tab numbers.
    std::sort(stops.begin(), stops.end(), [](const auto* a, const auto* b) { return a->TabStop < b->TabStop; });
    // Buttons that wait for an experiment are left out while disabled, so every control is enabled here.
    for (QWidget* control : window.Client()->findChildren<QWidget*>()) control->setEnabled(true);
    window.ShowAndActivate();
    // Until the window is active, QApplication::focusWidget() may be null or belong to another
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Goes one step further than there are stops to check that the focus comes round: with four
    // stops, i = 4 gives index 0, the first control again.
    for (std::size_t i = 0; i <= stops.size(); ++i) {
        const ControlLayout& expected = *stops[i % stops.size()];
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), Text(expected.Name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

void LessonWindowsTest::screenReadersFindEveryControl_data() { AddWindows(); }

void LessonWindowsTest::screenReadersFindEveryControl() {
    QFETCH(QString, caption);
    kirvo::platform::TForm& window = Window(caption);
    window.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // What each window says before its first run, experiment or replay.
    const QString none = caption == "Repeat Run"         ? QString(TForm4::kNoExperiment)
                         : caption == "Class Experiment" ? QString(TForm5::kNoReplay)
                                                         : QString(TForm3::kNoRun);
    for (const ControlLayout& row : Layout(caption).Controls) {
        auto* control = window.Client()->findChild<QWidget*>(Text(row.Name));
        QVERIFY(control != nullptr);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        QVERIFY(face != nullptr);
        const QString name = face->text(QAccessible::Name);
        switch (row.Kind) {
            case ControlKind::Button: QCOMPARE(name, Text(row.Text)); break;
            case ControlKind::Edit:
                // Outside the repeat window, an edit box is expected to carry the link name,
                // whichever window it is in.
                QCOMPARE(name, caption == "Repeat Run" ? QString("Replicates") : QString(TForm6::kLinkName));
                break;
            case ControlKind::Memo:
                QCOMPARE(face->role(), QAccessible::EditableText);
                QCOMPARE(name, QString("Run links, one per line"));
                break;
            case ControlKind::Table:
                QCOMPARE(face->role(), QAccessible::Table);
                QCOMPARE(name, QString(TForm5::kTableName));
                break;
            case ControlKind::Picture:
                QCOMPARE(face->role(), QAccessible::Graphic);
                QCOMPARE(name, caption);
                // For the code window only the picture's role and name are checked, not its
                // description.
                if (caption == "Code for These Settings") break;
                QCOMPARE(face->text(QAccessible::Description), none);
                break;
            // A progress bar is named by its state, so before any experiment it reads the same
            // text as the picture's description.
            case ControlKind::Progress: QCOMPARE(name, none); break;
            // Labels and charts need only have an accessible interface, which is checked before
            // the switch.
            case ControlKind::Label:
            case ControlKind::Chart: break;
        }
    }
}

void LessonWindowsTest::escapeAndCloseHideTheWindowAlone_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("escape");  // Escape; otherwise a click on Close
    QTest::newRow("theory, Escape") << "Compare with Theory" << true;
    QTest::newRow("theory, Close") << "Compare with Theory" << false;
    QTest::newRow("repeat, Escape") << "Repeat Run" << true;
    QTest::newRow("repeat, Close") << "Repeat Run" << false;
    QTest::newRow("class, Escape") << "Class Experiment" << true;
    QTest::newRow("class, Close") << "Class Experiment" << false;
    QTest::newRow("code, Escape") << "Code for These Settings" << true;
    QTest::newRow("code, Close") << "Code for These Settings" << false;
}

// The main window is shown first so that the end of the test can tell whether it stayed open when
// the lesson window was hidden.
void LessonWindowsTest::escapeAndCloseHideTheWindowAlone() {
    QFETCH(QString, caption);
    QFETCH(bool, escape);
    QVERIFY(ShowMain());
    kirvo::platform::TForm& window = Window(caption);
    window.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (escape) {
        // Sent to the control that has the focus, as a real key press would be, so Escape has to
        // work from inside the window's controls.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QAbstractButton* close = nullptr;
        // Looks for the button by the text a user sees, so the test does not depend on its object
        // name.
        for (auto* button : window.Client()->findChildren<QAbstractButton*>()) {
            if (button->text() == "Close") close = button;
        }
        QVERIFY(close != nullptr);
        QCOMPARE(close->text(), QString("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
    }
    QVERIFY(!window.isVisible());
    QVERIFY(form_->isVisible());
    // The help window was not opened here, so it must still be hidden: closing a lesson window
    // must not bring it up.
    QVERIFY(help_ != nullptr && !help_->isVisible());
}

// As the class with Q_OBJECT is declared in this .cpp file, the generated .moc file has to be
// included after it.
KIRVO_WINDOW_TEST_MAIN(LessonWindowsTest)
#include "LessonWindowsTest.moc"
