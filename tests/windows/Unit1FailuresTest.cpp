// A run that fails: the error box, what the window keeps, and the decimal
// separator the boxes and texts follow.
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "NumberTexts.h"
#include "PixelChecks.h"
#include "TApplication.h"
#include "Unit1Fixture.h"
#include "PlatformTestMain.h"

// Each test function and each data row starts on the windows and the empty error box watcher that
// the fixture's init makes anew, so the box counts below begin at zero and grow only by what the
// test itself clicks.
class Unit1FailuresTest : public Unit1Fixture {
    Q_OBJECT
private slots:
    void failingRun_data();
    void failingRun();
    void decimalComma_data();
    void decimalComma();
};

void Unit1FailuresTest::failingRun_data() {
    QTest::addColumn<QStringList>("texts");   // No of Demes, Deme size, Initial Q, Generation
    QTest::addColumn<QString>("message");     // as the error box shows it
    QTest::addColumn<bool>("drawsFrame");     // true: the box and the chart are set up before it fails
    // Packs the four texts into a QStringList, the exact type of the first column; loose string
    // literals would not match it when streamed into the row.
    const auto texts = [](const char* a, const char* b, const char* c, const char* d) {
        return QStringList{a, b, c, d};
    };
    QTest::newRow("letters for demes") << texts("abc", "20", "0.5", "100") << "'abc' is not a valid integer value." << false;
    // All four texts are bad, yet the message quotes only 'abc': the first text that does not
    // convert ends the run, and the later ones raise no box of their own.
    QTest::newRow("first failing box wins") << texts("abc", "x", "?", "-") << "'abc' is not a valid integer value." << false;
    QTest::newRow("empty deme size") << texts("10", "", "0.5", "100") << "'' is not a valid integer value." << false;
    // The blank is neither trimmed nor ignored, and the message quotes it inside the marks.
    QTest::newRow("blank after digits") << texts("10", "20", "0.5", "100 ") << "'100 ' is not a valid integer value."
                                        << false;
    QTest::newRow("empty initial Q") << texts("10", "20", "", "100") << "'' is not a valid floating point value." << false;
    // The fixture's init sets the point locale, so here a comma is no separator; decimalComma
    // tests the opposite case.
    QTest::newRow("comma under a point") << texts("10", "20", "0,5", "100")
                                         << "'0,5' is not a valid floating point value." << false;
    // A double ends near 1.8e308, so 1e400 is a well-formed number that overflows, with a message
    // other than that for unreadable text.
    QTest::newRow("Q beyond double") << texts("10", "20", "1e400", "100") << "Floating point overflow." << false;
    QTest::newRow("deme size 0") << texts("10", "0", "0.5", "100") << "Floating point division by zero." << false;
    QTest::newRow("generation 0") << texts("10", "20", "0.5", "0") << "Invalid floating point operation." << false;
    // Both values fail with the same message, so the last column tells them apart: generation 0
    // stops the run before anything is drawn, while no demes alone, in the next row, fails only
    // after the frame and the chart are set up.
    QTest::newRow("generation 0 and no demes") << texts("0", "20", "0.5", "0") << "Invalid floating point operation."
                                               << false;
    QTest::newRow("no demes") << texts("0", "20", "0.5", "100") << "Invalid floating point operation." << true;
    // 101 is the first value past the limit of 100.
    QTest::newRow("more demes than the tables hold")
        << texts("101", "20", "0.5", "100") << "No of Demes must be from 1 to 100; '101' is out of range." << false;
    QTest::newRow("negative generation limit")
        << texts("10", "20", "0.5", "-1") << "Generation must be from 1 to 32767; '-1' is out of range." << false;
    // The message is about the range, not about an invalid integer, so the text did pass as a
    // number; it is still quoted with its $ and not as the converted value.
    QTest::newRow("hexadecimal out of range, quoted as typed")
        << texts("$FFFFFFFF", "20", "0.5", "100") << "No of Demes must be from 1 to 100; '$FFFFFFFF' is out of range."
        << false;
}

// Runs the same bad texts twice, on the bare window and again after a sound run, as a failure has
// to leave different things behind in each case. A last sound run shows that neither failure
// lingers.
void Unit1FailuresTest::failingRun() {
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(bool, drawsFrame);
    QVERIFY(ShowMain());
    // A failed check inside a lambda leaves only the lambda, so the code after each call asks
    // currentTestFailed before going on.
    const auto fail = [&] {
        SetTexts(texts[0], texts[1], texts[2], texts[3]);
        // Counting from the present size lets the same steps serve both calls: the first takes the
        // count from 0 to 1, the second from 1 to 2.
        const std::size_t seen = boxes_->Seen.size();
        ClickRun();
        QCOMPARE(boxes_->Seen.size(), seen + 1);
        const SeenErrorBox& box = boxes_->Seen.back();
        // The program file's name gives the caption: here the test's own.
        QCOMPARE(box.Title, TApplication::Title());
        QCOMPARE(box.Title, QStringLiteral("Unit1failurestest"));
        QCOMPARE(box.Text, message);
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.Modality, Qt::ApplicationModal);
        QCOMPARE(box.FloatingPointFlags, 0);
        QCOMPARE(QStringList({form_->Edit1->text(), form_->Edit2->text(), form_->Edit3->text(), form_->Edit4->text()}),
                 texts);
        // The window becomes active again through the event loop some time after the modal box has
        // closed, so this retries instead of comparing once.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    };
    const QStringList zeros(11, "0");
    // What a run leaves when it fails after the setup: the frame, the generation limit written at
    // its right end and a chart of eleven empty bars, but no curve or other black in the areas
    // checked.
    const auto checkDrawnFrameOnly = [&] {
        const QImage& image = form_->Canvas().Image();
        QVERIFY(IsBlack(image, 0, 0));
        QVERIFY(IsBlack(image, 684, 439));
        QVERIFY(IsBlack(image, 40, 30));
        QVERIFY(ShowsText(image, {650, 405}, texts[3]));
        // QRect made from two points includes both, so these areas stop one pixel short of the
        // frame pixels tested above: x from 41 to 683 lies between 40 and 684, and y ends at 29,
        // before 30.
        QCOMPARE(CountColour(image, QRect(QPoint(41, 1), QPoint(683, 29)), kBlack), 0);
        QCOMPARE(CountColour(image, QRect(QPoint(46, 31), QPoint(683, 394)), kBlack), 0);
        QCOMPARE(CountColour(image, QRect(QPoint(0, 440), QPoint(700, 620)), kBlack), 0);
        QCOMPARE(ChartValues(), std::vector<double>(11, 0.0));
        QCOMPARE(ChartLabels(), QStringList({"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
    };

    // Before the first run: the bare window stays bare.
    fail();
    if (QTest::currentTestFailed()) return;
    if (drawsFrame) {
        checkDrawnFrameOnly();
    } else {
        QVERIFY(NothingDrawn(form_->Canvas().Image()));
        QCOMPARE(form_->Series1->Count(), 0);
    }
    // Four empty captions joined by three bars: even a run that got as far as drawing wrote no
    // results.
    QCOMPARE(Labels(), QStringLiteral("|||"));

    // After a sound run: its picture stays, or only the box is drawn anew.
    SetTexts("7", "20", "1.5", "8");
    ClickRun();
    // With an initial Q of 1.5 the captions are known beforehand: Label1 reads 1 although the
    // limit typed is 8, and the average Q in Label3 is 1.
    QCOMPARE(Labels(), QStringLiteral("1|7|1|0"));
    // A deep copy, so that whatever the failing run paints cannot reach the picture it is compared
    // with.
    const QImage picture = form_->Canvas().Image().copy();
    const std::vector<double> bars = ChartValues();
    fail();
    if (QTest::currentTestFailed()) return;
    // The captions of the sound run survive in both cases, even where the picture is drawn anew.
    QCOMPARE(Labels(), QStringLiteral("1|7|1|0"));
    if (drawsFrame) {
        checkDrawnFrameOnly();
    } else {
        QVERIFY(form_->Canvas().Image() == picture);
        QCOMPARE(ChartValues(), bars);
    }

    // The next sound run computes normally.
    SetTexts("10", "20", "0.5", "1");
    ClickRun();
    // Still the two boxes of the two failures; this run added none.
    QCOMPARE(boxes_->Seen.size(), std::size_t(2));
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    // The expected text comes from the run's own summary, so the check does not depend on which
    // average the run arrives at.
    QCOMPARE(form_->Label3->Caption(),
             QString::fromStdString(kirvo::RealToText(form_->Simulation().Summary.AverageQ, ".")));
    QVERIFY(IsBlack(form_->Canvas().Image(), 0, 0));
}

void Unit1FailuresTest::decimalComma_data() {
    QTest::addColumn<bool>("atStart");  // true: the locale is set before the window is made
    QTest::newRow("read when the window is made") << true;
    QTest::newRow("read again when the settings change") << false;
}

void Unit1FailuresTest::decimalComma() {
    QFETCH(bool, atStart);
    QLocale::setDefault(kCommaLocale);
    if (atStart) {
        // init has already made windows under the point locale; they are dropped and made again so
        // that the new ones start under the comma.
        help_.reset();
        form_.reset();
        form_ = std::make_unique<TForm1>();
        help_ = std::make_unique<TForm2>();
        form_->UseHelpWindow(*help_);
    } else {
        // Changing the default locale alone does not reach a window that already exists; it keeps
        // the point until the event arrives.
        QCOMPARE(form_->DecimalSeparator(), QStringLiteral("."));
        QEvent changed(QEvent::LocaleChange);
        // sendEvent handles the event before it returns, so the separator can be checked at once
        // and the event may live on the stack.
        QCoreApplication::sendEvent(form_.get(), &changed);
    }
    QCOMPARE(form_->DecimalSeparator(), QStringLiteral(","));
    QVERIFY(ShowMain());

    // The starting text no longer reads.
    SetTexts("10", "20", "0.5", "1");
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t(1));
    QCOMPARE(boxes_->Seen.back().Text, QStringLiteral("'0.5' is not a valid floating point value."));
    QCOMPARE(Labels(), QStringLiteral("|||"));

    // Only this box is retyped; the others keep 10, 20 and 1, so the separator alone decides that
    // the run now succeeds.
    Type(form_->Edit3, "0,5");
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t(1));
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    QCOMPARE(form_->Label3->Caption(),
             QString::fromStdString(kirvo::RealToText(form_->Simulation().Summary.AverageQ, ",")));
    QVERIFY(!form_->Label3->Caption().contains(QLatin1Char('.')));
    QCOMPARE(ChartLabels(), QStringList({"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1"}));
    // Makes the next check meaningful: if both texts looked the same in pixels, finding "0,5" in
    // the picture would not rule out a point.
    QVERIFY(WrittenText("0,5") != WrittenText("0.5"));
    QVERIFY(ShowsText(form_->Canvas().Image(), {15, 205}, "0,5"));

    // Back to a point: the comma text now fails, and the point text reads again.
    QLocale::setDefault(kPointLocale);
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form_.get(), &changed);
    QCOMPARE(form_->DecimalSeparator(), QStringLiteral("."));
    // Edit3 still holds "0,5" from the run above, which is what makes this one fail and brings the
    // count to 2.
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t(2));
    QCOMPARE(boxes_->Seen.back().Text, QStringLiteral("'0,5' is not a valid floating point value."));
    Type(form_->Edit3, "0.5");
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t(2));
    QVERIFY(ShowsText(form_->Canvas().Image(), {15, 205}, "0.5"));
    // Index 1 is the second bar, labelled "0,1" under the comma: the chart's labels are written
    // anew too.
    QCOMPARE(form_->Series1->Label(1), QStringLiteral("0.1"));
}

KIRVO_WINDOW_TEST_MAIN(Unit1FailuresTest)
#include "Unit1FailuresTest.moc"
