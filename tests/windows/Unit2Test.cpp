// The help window: its layout and text, what assistive technology reads of
// it, and Close hiding it for Help to show it again where it was.
#include <QAccessible>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

#include "PlatformTestMain.h"
#include "TApplication.h"
#include "TForm.h"
#include "Unit2.h"

using kirvo::TForm2;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TForm;
using kirvo::platform::TLabel;

// Each test works on a fresh help window built in init and dropped in cleanup, while one plain
// main form lives through the whole run. The window is built hidden, so tests that need a real
// position, focus or accessibility tree show it and wait for it first. Layout and wording are
// checked against fixed design figures, the joined text through the accessibility interface, and
// closing through the button, the close request and the keyboard. Closing must only hide the
// window, because the same object is shown again afterwards.
class Unit2Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowPlace();
    void lines_data();
    void lines();
    void elevenLinesTopToBottom();
    void textbookFiguresCited();
    void textReadsAsOneDocument();
    void closeButton();
    void closeHidesAndHelpShowsItWhereItWas();
    void closeBoxHidesAndProgramGoesOn();
    void enterOnCloseClosesEscapeDoesNot();

private:
    std::unique_ptr<TForm> mainForm_;  // stands in for the main window, created first as in the program
    std::unique_ptr<TForm2> form_;     // the help window under test
};

// Runs once before the first init, so the main form exists before any help window is built. It
// also stays visible, which lets the closing test check that only the help window went away.
void Unit2Test::initTestCase() {
    mainForm_ = std::make_unique<TForm>(kirvo::platform::FormLayout{"Kirvo Simulation ", 77, 67, 971, 648, QSize(961, 613)});
    mainForm_->ShowAndActivate();
}

// Called before each test function and before each data row, so a move, resize or close in one
// test can't leak into the next. Building the window must neither show it nor make it the main
// form.
void Unit2Test::init() {
    form_ = std::make_unique<TForm2>();
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->IsMainForm());
}

void Unit2Test::cleanup() { form_.reset(); }

// The position is read only after the window is exposed, since the window system may not have
// placed it earlier. The client's minimum size, 722 x 481, is separate from the window's own size.
void Unit2Test::windowPlace() {
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(form_->pos(), QPoint(166, 152));
    QCOMPARE(form_->size(), QSize(733, 566));
    QCOMPARE(form_->Client()->minimumSize(), QSize(722, 481));
}

// One row for each label with fixed text; Label11 has no row because textbookFiguresCited checks
// its pattern instead. Texts are compared exactly, so the double spaces, the trailing spaces and
// "rtje" must stay as they are.
void Unit2Test::lines_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("designWidth");  // width of the designed text; 0 where our text differs
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << 48 << 152 << "WHAT THE PROGRAM DOES:";
    QTest::newRow("Label2") << "Label2" << 80 << 0
        << "KIRVO was written to demonstrate random genetic drift of gene frequencies with varying numbers of populations, and varying initial";
    QTest::newRow("Label3") << "Label3" << 104 << 636
        << "population sizes and gene frequencies.  The model simulates random genetic drift in populations (demes) of the chosen size \"exactly\"; it";
    QTest::newRow("Label4") << "Label4" << 128 << 658
        << "uses a random number generator based on the current gene frequency to choose whether to make each gene A or a in the next generation.";
    QTest::newRow("Label5") << "Label5" << 184 << 578
        << "Q is the freq. of the A allele in the picture on the y-axis. Nos. of generations is shown on the x-axis.  Initial gene frequencies,";
    QTest::newRow("Label6") << "Label6" << 208 << 512
        << "numbers of diploid individuals in each population (deme), and numbers of populations are set up by the user.  ";
    QTest::newRow("Label7") << "Label7" << 256 << 342 << "Please press run to simulate genetic drift. Press print to print out rtje result";
    QTest::newRow("Label10") << "Label10" << 304 << 617
        << "In the inset diagram, there is a histogram of the numbers of populations with different gene frequencies for comparison with standard";
    QTest::newRow("Label12") << "Label12" << 384 << 609
        << "The bottom line gives some numerical results: the numbers of generations (Gen), the numbers of demes that have reached fixation";
    QTest::newRow("Label13") << "Label13" << 408 << 571
        << "(FixdDemes), the average gene frequency over all populations (AvQ), and the value of Fst over the whole population (F).  ";
}

// Runs once per row and finds the label by object name, so a renamed label fails at the null
// check. All lines share the left edge 64 and the height 13.
void Unit2Test::lines() {
    QFETCH(QString, name);
    QFETCH(int, top);
    QFETCH(int, designWidth);
    QFETCH(QString, text);
    const auto* line = form_->findChild<TLabel*>(name);
    QVERIFY(line != nullptr);
    QCOMPARE(line->Caption(), text);
    QCOMPARE(line->pos(), QPoint(64, top));
    QCOMPARE(line->height(), 13);
    // The label must be exactly as wide as its text in the window font, trailing spaces included,
    // so nothing is cut off or padded.
    QCOMPARE(line->width(), QFontMetrics(TApplication::WindowFont()).horizontalAdvance(text));
    // A second, absolute check that the font measures as the design did: Label4 must come to 658
    // pixels. Label2 has 0 and is held only to the measured width above.
    if (designWidth != 0) {
        QCOMPARE(line->width(), designWidth);
    }
}

void Unit2Test::elevenLinesTopToBottom() {
    const std::vector<TLabel*> lines{form_->Label1,  form_->Label2,  form_->Label3,  form_->Label4,
                                     form_->Label5,  form_->Label6,  form_->Label7,  form_->Label10,
                                     form_->Label11, form_->Label12, form_->Label13};
    // Counts the labels in the window itself, so one added there but not listed above makes the
    // test fail.
    QCOMPARE(form_->findChildren<TLabel*>().size(), qsizetype(11));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i] != nullptr);
        // The names skip 8 and 9: index 6 gives Label7, index 7 gives Label10 and index 10 gives
        // Label13.
        QCOMPARE(lines[i]->objectName(), i < 7 ? QString("Label%1").arg(i + 1) : QString("Label%1").arg(i + 3));
        QVERIFY(i == 0 || lines[i]->y() > lines[i - 1]->y());
        QVERIFY(!lines[i]->Caption().startsWith(QLatin1Char(' ')));
    }
}

void Unit2Test::textbookFiguresCited() {
    const QString text = form_->Label11->Caption();
    QCOMPARE(form_->Label11->pos(), QPoint(64, 328));
    QVERIFY(text.startsWith(QStringLiteral("textbook figures (e.g. ")));
    QVERIFY(text.endsWith(QStringLiteral(").")));
    // The opening words checked above are 23 characters and the closing ").” is 2, so taking 25
    // off the length leaves just the citations, which are then split at the comma and space.
    const QString citations = text.mid(23, text.size() - 25);
    const QStringList figures = citations.split(QStringLiteral(", "));
    QCOMPARE(figures.size(), qsizetype(2));
    // One or two capitalised names joined by " & ", a year from 1900 to 2099, then "p." and a page
    // number, with nothing before or after.
    const QRegularExpression figure(QStringLiteral("^[A-Z][a-z]+( & [A-Z][a-z]+)? (19|20)\\d\\d p\\. \\d+$"));
    for (const QString& one : figures) {
        QVERIFY2(figure.match(one).hasMatch(), qPrintable(one));
    }
}

void Unit2Test::textReadsAsOneDocument() {
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form_->Client());
    QAccessibleInterface* document = nullptr;
    QRect lines;
    // Collects the document node and the union of the text lines' rectangles in one pass over the
    // client's direct children. The union starts from a null rectangle, which adds nothing to it.
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        if (child->role() == QAccessible::Document) document = child;
        if (child->role() == QAccessible::StaticText) lines |= child->rect();
    }
    QVERIFY(document != nullptr);
    QCOMPARE(document->text(QAccessible::Name), QStringLiteral("Help"));
    QCOMPARE(document->rect(), lines);
    const QString text = document->text(QAccessible::Description);
    // Lines of a paragraph run on; paragraphs start on a line of their own.
    for (const char* part : {"WHAT THE PROGRAM DOES:\nKIRVO was written",
                             "varying initial population sizes and gene frequencies.",
                             "by the user.\nPlease press run", "rtje result\nIn the inset diagram",
                             "standard textbook figures (e.g. Hartl & Clark 1997 p. 274, Hedrick 2005 p. 297).\nThe bottom",
                             "reached fixation (FixdDemes)"}) {
        QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(part + QStringLiteral(" not in: ") + text));
    }
    QVERIFY(text.endsWith(QStringLiteral("(F).")));
    // Five breaks make six paragraphs. Four are pinned by the parts above; the fifth has to lie
    // elsewhere in the text. A line break inside a paragraph would raise the count.
    QCOMPARE(text.count(QLatin1Char('\n')), 5);
}

// The button is not the default one, yet it must hold the focus once the window is active. The
// wait is needed because the application's focus widget belongs to the active window.
void Unit2Test::closeButton() {
    QCOMPARE(form_->Button1->geometry(), QRect(600, 456, 75, 25));
    QCOMPARE(form_->Button1->text(), QStringLiteral("Close"));
    QVERIFY(!form_->Button1->isDefault());
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
}

void Unit2Test::closeHidesAndHelpShowsItWhereItWas() {
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Both values differ from the design's 166, 152 and 733 x 566, so a window that went back to
    // its designed place on the second showing would be caught. The size is also below the
    // client's minimum, so the window itself is not held to that.
    form_->move(250, 120);
    form_->resize(600, 400);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
    QVERIFY(mainForm_->isVisible());

    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(form_->pos(), QPoint(250, 120));
    QCOMPARE(form_->size(), QSize(600, 400));
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("WHAT THE PROGRAM DOES:"));
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
}

// Closes the window from inside a running event loop, as a user would. If closing ended the loop,
// exec would return early with another code; 7 comes back only when the loop is still running 50
// ms later.
void Unit2Test::closeBoxHidesAndProgramGoesOn() {
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Both timers are set before exec, which blocks until the loop ends. The window is this
    // timer's context, so the call is dropped if the window is gone.
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(!form_->isVisible());
}

void Unit2Test::enterOnCloseClosesEscapeDoesNot() {
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Escape has to be tried first: Return hides the window, and after that the visibility check
    // could no longer tell what Escape did.
    QTest::keyClick(form_->Button1, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QTest::keyClick(form_->Button1, Qt::Key_Return);
    QVERIFY(!form_->isVisible());
}

KIRVO_WINDOW_TEST_MAIN(Unit2Test)
#include "Unit2Test.moc"
