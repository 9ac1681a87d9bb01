// The main window before and around its first run: place, size, controls,
// tab order and the box that a click does not select into.
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "PixelChecks.h"
#include "TApplication.h"
#include "Unit1Fixture.h"
#include "PlatformTestMain.h"

// Checks Form1's geometry, captions, stacking and focus handling without ever starting a run, so
// each test sees the state the form was created with. Some checks come before ShowMain on purpose,
// to compare the hidden form with the shown one. The table in controls_data feeds controls, which
// looks up each control by name; the remaining tests stand alone and use real key and mouse events
// where focus matters.
class Unit1LayoutTest : public Unit1Fixture {
    Q_OBJECT
private slots:
    void windowAtStart();
    void controls_data();
    void controls();
    void laterLabelCoversEarlierOne();
    void tabOrder();
    void clickIntoBoxSelectsNothing();
};

// Both forms already exist here but are hidden, so the visibility checks have to come before
// ShowMain.
void Unit1LayoutTest::windowAtStart() {
    QVERIFY(!form_->isVisible());
    QVERIFY(!help_->isVisible());
    QVERIFY(form_->IsMainForm());
    QVERIFY(!help_->IsMainForm());
    QVERIFY(ShowMain());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Kirvo Simulation "));
    QCOMPARE(form_->pos(), QPoint(77, 67));
    // No frame is reported offscreen: the 4-pixel frame and 19-pixel caption bar are assumed.
    QCOMPARE(form_->size(), QSize(963, 621));
    // This is just the extent of the controls: Chart1 ends at 704 + 257 = 961 and Edit4 at 592 +
    // 21 = 613.
    QCOMPARE(form_->Client()->minimumSize(), QSize(961, 613));
    QCOMPARE(form_->DecimalSeparator(), QStringLiteral("."));
    // No plot box before the first run: bare window colour where it will be.
    QVERIFY(NothingDrawn(form_->Canvas().Image()));
    // Renders the client area as a widget, apart from the canvas image checked above. Both points
    // belong to the later plot box: (300, 200) inside it, (0, 0) on its frame.
    const QImage client = form_->Client()->grab().toImage();
    QCOMPARE(client.pixelColor(300, 200), TApplication::ButtonFaceColor());
    QCOMPARE(client.pixelColor(0, 0), TApplication::ButtonFaceColor());
    QCOMPARE(form_->Series1->Count(), 0);
    // Four empty captions joined by "|" leave just the three bars.
    QCOMPARE(Labels(), QStringLiteral("|||"));
}

// Places are x, y, width and height within the client area. The text column is a label's caption,
// a button's text or a box's content; for Chart1 it is not compared.
void Unit1LayoutTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // The summary labels are 3 pixels wide while empty. A caption changes the width, so these four
    // rows hold only before a run.
    QTest::newRow("Label1") << "Label1" << QRect(88, 496, 3, 13) << "";
    QTest::newRow("Label2") << "Label2" << QRect(208, 496, 3, 13) << "";
    QTest::newRow("Label3") << "Label3" << QRect(352, 496, 3, 13) << "";
    QTest::newRow("Label4") << "Label4" << QRect(456, 496, 3, 13) << "";
    QTest::newRow("Label5") << "Label5" << QRect(704, 472, 80, 13) << "Input Parameters";
    QTest::newRow("Label6") << "Label6" << QRect(704, 592, 52, 13) << "Generation";
    QTest::newRow("Label7") << "Label7" << QRect(704, 496, 62, 13) << "No of Demes";
    QTest::newRow("Label8") << "Label8" << QRect(704, 560, 35, 13) << "Initial Q";
    QTest::newRow("Label9") << "Label9" << QRect(704, 528, 49, 13) << "Deme size";
    QTest::newRow("Label10") << "Label10" << QRect(24, 472, 76, 13) << "Result Summary";
    QTest::newRow("Label11") << "Label11" << QRect(24, 496, 52, 13) << "Generation";
    QTest::newRow("Label12") << "Label12" << QRect(152, 496, 49, 13) << "Fix Demes";
    QTest::newRow("Label13") << "Label13" << QRect(288, 496, 51, 13) << "Average Q";
    QTest::newRow("Label14") << "Label14" << QRect(432, 496, 14, 13) << "Fst";
    QTest::newRow("Button1") << "Button1" << QRect(24, 536, 75, 25) << "Run";
    QTest::newRow("Chart1") << "Chart1" << QRect(704, 40, 257, 385) << "";
    QTest::newRow("Edit1") << "Edit1" << QRect(808, 496, 73, 21) << "10";
    QTest::newRow("Edit2") << "Edit2" << QRect(808, 528, 73, 21) << "20";
    QTest::newRow("Edit3") << "Edit3" << QRect(808, 560, 73, 21) << "0.5";
    QTest::newRow("Edit4") << "Edit4" << QRect(808, 592, 73, 21) << "100";
    QTest::newRow("Button2") << "Button2" << QRect(152, 536, 75, 25) << "Help";
    QTest::newRow("Button3") << "Button3" << QRect(280, 536, 75, 25) << "Print";
}

void Unit1LayoutTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    TForm1& f = *form_;
    const std::map<QString, QWidget*> byName{
        {"Label1", f.Label1},   {"Label2", f.Label2},   {"Label3", f.Label3},   {"Label4", f.Label4},
        {"Label5", f.Label5},   {"Label6", f.Label6},   {"Label7", f.Label7},   {"Label8", f.Label8},
        {"Label9", f.Label9},   {"Label10", f.Label10}, {"Label11", f.Label11}, {"Label12", f.Label12},
        {"Label13", f.Label13}, {"Label14", f.Label14}, {"Button1", f.Button1}, {"Chart1", f.Chart1},
        {"Edit1", f.Edit1},     {"Edit2", f.Edit2},     {"Edit3", f.Edit3},     {"Edit4", f.Edit4},
        {"Button2", f.Button2}, {"Button3", f.Button3}};
    // at() throws for a name missing from the map, so every row of controls_data needs an entry
    // above.
    QWidget* control = byName.at(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), f.Client());
    // Compared both before and after showing, so a layout pass that moves or resizes a control
    // when the window appears is caught.
    QCOMPARE(control->geometry(), place);
    QVERIFY(ShowMain());
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(), place);
    // The casts pick the checks by the control's class. Whatever is no label, button or box must
    // be Chart1, so a control of another class fails in the last branch until it gets its own.
    if (auto* label = qobject_cast<TLabel*>(control)) {
        QCOMPARE(label->Caption(), text);
    } else if (auto* button = qobject_cast<TButton*>(control)) {
        QCOMPARE(button->text(), text);
        // Neither flag may be set, as Return pressed in a box must not start a run or open the
        // help; only a focused button answers it.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* box = qobject_cast<TEdit*>(control)) {
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isReadOnly());
    } else {
        QCOMPARE(control, static_cast<QWidget*>(f.Chart1));
        // Keeps the chart out of the Tab cycle that tabOrder walks through.
        QCOMPARE(f.Chart1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.Chart1->Title.Text, QStringList{"Deme distribution of Q"});
        // Compares addresses: Series1 must point at the chart's own series, not at a copy.
        QCOMPARE(f.Series1, &f.Chart1->Series());
    }
}

void Unit1LayoutTest::laterLabelCoversEarlierOne() {
    QVERIFY(ShowMain());
    // An average with 15 digits runs under the "Fst" caption, which is painted after it.
    form_->Label3->SetCaption(QStringLiteral("0.333333333333333"));
    // Makes sure the labels really overlap, or the checks below would prove nothing. Label14
    // covers columns 432 to 445, so Label3, starting at 352, must be at least 95 pixels wide.
    QVERIFY(form_->Label3->geometry().right() > form_->Label14->geometry().right());
    // childAt returns the topmost child at a point: Label14 where both labels lie, and Label3
    // three pixels to the left, at column 429.
    QCOMPARE(form_->Client()->childAt(form_->Label14->geometry().center()), form_->Label14);
    QCOMPARE(form_->Client()->childAt(QPoint(form_->Label14->x() - 3, 500)), form_->Label3);
    QCoreApplication::processEvents();
    // Both images get the same format, since images of different formats do not compare equal. The
    // match also needs Label14 to fill its whole rectangle; a transparent background would let
    // Label3's digits through.
    const QImage client = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(client.copy(form_->Label14->geometry()),
             form_->Label14->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void Unit1LayoutTest::tabOrder() {
    QVERIFY(ShowMain());
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    struct Stop {
        QWidget* control;
        QString selected;  // what entering it with Tab selects (boxes only)
    };
    // Starts after Button1, which has the focus at first, and ends on it again, so the loop also
    // proves that the cycle closes after seven stops.
    const std::vector<Stop> stops{{form_->Edit1, "10"}, {form_->Edit2, "20"}, {form_->Edit3, "0.5"},
                                  {form_->Edit4, "100"}, {form_->Button2, ""}, {form_->Button3, ""},
                                  {form_->Button1, ""}};
    for (const Stop& stop : stops) {
        // The key goes to whatever has the focus now, so each step depends on the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop.control);
        if (auto* box = qobject_cast<TEdit*>(stop.control)) {
            QCOMPARE(box->selectedText(), stop.selected);
            QVERIFY(box->hasSelectedText());
        }
    }
    // Back from Button1 the order reverses across the wrap. Entering Edit4 this way selects its
    // text too, just as Tab does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Button3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Edit4);
    QCOMPARE(form_->Edit4->selectedText(), QStringLiteral("100"));
}

void Unit1LayoutTest::clickIntoBoxSelectsNothing() {
    QVERIFY(ShowMain());
    // The point is relative to the box and well inside its 73 by 21 pixels. Unlike entry with Tab,
    // a click must leave the text unselected, so that typing does not replace it.
    QTest::mouseClick(form_->Edit3, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(QApplication::focusWidget(), form_->Edit3);
    QVERIFY(!form_->Edit3->hasSelectedText());
    QCOMPARE(form_->Edit3->text(), QStringLiteral("0.5"));
}

// The .moc include below is needed because the Q_OBJECT class is defined in a source file, not in
// a header.
KIRVO_WINDOW_TEST_MAIN(Unit1LayoutTest)
#include "Unit1LayoutTest.moc"
