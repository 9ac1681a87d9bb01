// The "Class Experiment" window: the links pasted into it are replayed on a
// thread of its own and pooled exactly as the core pools them, with a row
// per line in the table (a bad line's with its reason, a duplicate's with
// its first line); Stop keeps the runs 1..k and nothing else; closing the
// window or the program stops the replay; a file dropped on the box lands
// in it, and Open File… puts a file's links in place of its text; Enter in
// the box starts a line and Ctrl+Enter replays; lines that all name no run
// still fill the table.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

#include "ClassPool.h"
#include "PlatformTestMain.h"
#include "PoolCsv.h"
#include "PoolDrawing.h"
#include "PoolReport.h"
#include "RunLink.h"
#include "StallWatch.h"
#include "Unit1Fixture.h"
#include "Unit5.h"

using kirvo::ClassPool;
using kirvo::TForm5;

namespace {

// A parameter set of a class's runs, and how many seeds of it the class ran.
struct Setting {
    kirvo::ParameterTexts Texts;
    int Runs;
};

// The links of settings' runs, seeds 1, 2, … in turn, one per line, on a
// class's page.
std::string Links(const std::vector<Setting>& settings) {
    std::string text;
    std::uint64_t seed = 1;
    for (const Setting& setting : settings) {
        for (int i = 0; i < setting.Runs; ++i) {
            text += "https://class.example/kirvo/" + kirvo::LinkFragment(setting.Texts, seed++, ".") + "\n";
        }
    }
    return text;
}

// 28 runs of two parameter sets after a comment (lines 2 to 29), a blank
// line, a bad line (31) and the second run again (32, the same as line 3):
// 30 link lines.
std::string ClassText() {
    const std::string runs = Links({{{"10", "20", "0.5", "100"}, 16}, {{"5", "50", "0.3", "200"}, 12}});
    const std::size_t second = runs.find('\n') + 1;
    return "# period 3\n" + runs + "\nhello, not a link\n" + runs.substr(second, runs.find('\n', second) + 1 - second);
}

// Many runs long enough that a replay is still going when the test stops it.
std::string ManyRuns() { return Links({{{"100", "200", "0.5", "1000"}, 1000}}); }

// The same links replayed directly through the core, the first `runs` of them (all: -1).
ClassPool Direct(const std::string& text, int runs = -1) {
    ClassPool pool(text, ".");
    pool.ExpectTheory();
    if (runs < 0) {
        pool.Run(1);
    } else {
        for (std::uint32_t k = 1; k <= static_cast<std::uint32_t>(runs); ++k) pool.Add(pool.RunOne(k));
    }
    return pool;
}

}  // namespace

class Unit5Test : public Unit1Fixture {
    Q_OBJECT
private slots:
    void replayPoolsAsTheCoreDoes();
    void stopKeepsTheRunsOneToK();
    void windowAnswersWhileTheoryIsWorkedOut();
    void badLinesAloneFillTheTable();
    void closingTheWindowStopsTheReplay();
    void closingTheProgramWhileItGoesEndsCleanly();
    void droppedFileLandsInTheBox();
    void openFileReplacesTheBoxsText();
    void enterStartsALineCtrlEnterReplays();

private:
    // The class window, shown, with text pasted into its empty box.
    TForm5& Prepare(const std::string& text);
    // Replays with a click; whether the replay ended within two minutes.
    bool ReplayToTheEnd(TForm5& window);
    // Every cell of the window's table against the core's rows of pool.
    void CompareTable(TForm5& window, const ClassPool& pool);
};

TForm5& Unit5Test::Prepare(const std::string& text) {
    if (!ShowMain()) qWarning() << "the main window never became active";
    TForm5& window = form_->ClassWindow();
    window.ShowAndActivate();
    if (!QTest::qWaitForWindowActive(&window)) qWarning() << "the class window never became active";
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    window.Memo1->setFocus();
    QTest::keyClick(window.Memo1, Qt::Key_V, Qt::ControlModifier);
    if (window.Memo1->toPlainText() != QString::fromStdString(text)) qWarning() << "the paste did not land";
    return window;
}

bool Unit5Test::ReplayToTheEnd(TForm5& window) {
    QSignalSpy ended(&window, &TForm5::ReplayEnded);
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    return !ended.isEmpty() || ended.wait(120000);
}

void Unit5Test::CompareTable(TForm5& window, const ClassPool& pool) {
    const auto rows = kirvo::drawing::PoolTableRows(pool);
    QCOMPARE(window.Table1->rowCount(), static_cast<int>(rows.size()));
    QCOMPARE(window.Table1->columnCount(), static_cast<int>(kirvo::drawing::PoolTableHeadings().size()));
    for (int row = 0; row < window.Table1->rowCount(); ++row) {
        for (int column = 0; column < window.Table1->columnCount(); ++column) {
            QCOMPARE(window.Table1->Cell(row, column).toStdString(), rows[row][column]);
        }
    }
}

void Unit5Test::replayPoolsAsTheCoreDoes() {
    const std::string text = ClassText();
    TForm5& window = Prepare(text);
    QVERIFY(!window.Button6->isEnabled());
    QVERIFY(ReplayToTheEnd(window));
    QVERIFY(boxes_->Seen.empty());
    QVERIFY(window.Pool().has_value());
    const ClassPool direct = Direct(text);
    QCOMPARE(direct.Links().size(), std::size_t{30});
    QCOMPARE(direct.ReplayCount(), 28u);
    QCOMPARE(window.Pool()->Done(), 28u);
    QCOMPARE(kirvo::PoolCsv(*window.Pool()), kirvo::PoolCsv(direct));
    CompareTable(window, direct);
    // One row per line: the bad line says why, the duplicate names its first line.
    QList<QTableWidgetItem*> bad = window.Table1->findItems(kirvo::kNotARunLink, Qt::MatchExactly);
    QCOMPARE(bad.size(), 1);
    QCOMPARE(window.Table1->Cell(bad[0]->row(), 0), QString("31"));
    QCOMPARE(window.Table1->findItems("the same run as line 3", Qt::MatchContains).size(), 1);
    // The picture, the bar and the words beside it are the core's of the whole pool.
    QCOMPARE(window.Image1->accessibleDescription().toStdString(), kirvo::drawing::PoolDescription(direct));
    QCOMPARE(window.Progress1->value(), 28);
    QCOMPARE(window.Progress1->maximum(), 28);
    QVERIFY2(window.Label2->Caption().startsWith("28 of 28 runs"), qPrintable(window.Label2->Caption()));
    QCOMPARE(window.Progress1->accessibleName(), window.Label2->Caption());
    // Copy CSV gives the same text.
    QVERIFY(window.Button6->isEnabled());
    QTest::mouseClick(window.Button6, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), kirvo::PoolCsv(direct));
    QVERIFY(window.Button2->isEnabled());
    QVERIFY(!window.Button3->isEnabled());
}

void Unit5Test::stopKeepsTheRunsOneToK() {
    const std::string text = ManyRuns();
    TForm5& window = Prepare(text);
    std::vector<int> values;
    connect(window.Progress1, &QProgressBar::valueChanged, this, [&](int value) { values.push_back(value); });
    QSignalSpy ended(&window, &TForm5::ReplayEnded);
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QVERIFY(window.Running());
    QVERIFY(!window.Button2->isEnabled());
    QVERIFY(window.Button3->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(window.Progress1->value() >= 20, 60000);
    // The table filled in as the runs came, before the end.
    QVERIFY(!window.Table1->Cell(0, 6).isEmpty());
    QTest::mouseClick(window.Button3, Qt::LeftButton);
    QVERIFY(!ended.isEmpty() || ended.wait(60000));
    QVERIFY(!window.Running());
    const std::uint32_t done = window.Pool()->Done();
    QVERIFY2(done >= 20 && done < 1000, qPrintable(QString::number(done)));
    const ClassPool direct = Direct(text, static_cast<int>(done));
    QCOMPARE(kirvo::PoolCsv(*window.Pool()), kirvo::PoolCsv(direct));
    CompareTable(window, direct);
    QCOMPARE(window.Image1->accessibleDescription().toStdString(), kirvo::drawing::PoolDescription(direct));
    QCOMPARE(window.Progress1->value(), static_cast<int>(done));
    QVERIFY(window.Label2->Caption().startsWith(QString("%1 of 1000 runs").arg(done)));
    // The bar went up on the way and never back.
    QVERIFY(values.size() >= 2);
    for (std::size_t i = 1; i < values.size(); ++i) QVERIFY(values[i] > values[i - 1]);
    // Stop had the focus and is disabled now: Replay takes it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Button2));
    QVERIFY(boxes_->Seen.empty());
}

void Unit5Test::windowAnswersWhileTheoryIsWorkedOut() {
    // The exact chain of 2N = 500 to absorption takes a second or more.
    const std::string text = Links({{{"10", "250", "0.5", "30000"}, 3}});
    TForm5& window = Prepare(text);
    QSignalSpy ended(&window, &TForm5::ReplayEnded);
    StallWatch stalls;
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    stalls.CallReturned();
    QVERIFY(!ended.isEmpty() || ended.wait(120000));
    stalls.Stop();
    QVERIFY2(stalls.Longest() < 500, qPrintable(QString("the window did not answer for %1 ms").arg(stalls.Longest())));
    QCOMPARE(window.Pool()->Done(), 3u);
    QVERIFY(window.Pool()->Groups()[0].Expected.has_value());
    QCOMPARE(window.Image1->accessibleDescription().toStdString(), kirvo::drawing::PoolDescription(Direct(text)));
}

void Unit5Test::badLinesAloneFillTheTable() {
    const std::string text = "hello\n\nhttps://class.example/kirvo/#demes=10&size=20\n"
                             "https://class.example/kirvo/#demes=10&size=0&initial-q=0.5&generations=100&seed=1\n";
    TForm5& window = Prepare(text);
    QVERIFY(ReplayToTheEnd(window));
    QVERIFY(!window.Running());
    const ClassPool direct = Direct(text);
    QCOMPARE(direct.ReplayCount(), 0u);
    QCOMPARE(window.Table1->rowCount(), 3);
    CompareTable(window, direct);
    for (int row = 0; row < 3; ++row) {
        QStringList cells;
        for (int column = 1; column < window.Table1->columnCount(); ++column) cells << window.Table1->Cell(row, column);
        QVERIFY2(cells.join("").contains(QString::fromStdString(direct.Links()[std::size_t(row)].Error)),
                 qPrintable(cells.join("|")));
    }
    QCOMPARE(window.Table1->Cell(2, 0), QString("4"));
    QVERIFY(window.Button2->isEnabled());
    QVERIFY(window.Button6->isEnabled());
    QVERIFY(boxes_->Seen.empty());
}

void Unit5Test::closingTheWindowStopsTheReplay() {
    const std::string text = ManyRuns();
    TForm5& window = Prepare(text);
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window.Progress1->value() >= 5, 60000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Running());
    const std::uint32_t done = window.Pool()->Done();
    QVERIFY(done >= 5 && done < 1000);
    QCOMPARE(kirvo::PoolCsv(*window.Pool()), kirvo::PoolCsv(Direct(text, static_cast<int>(done))));
    QTest::qWait(3 * TForm5::kTakeInterval);
    QCOMPARE(window.Pool()->Done(), done);
}

void Unit5Test::closingTheProgramWhileItGoesEndsCleanly() {
    TForm5& window = Prepare(ManyRuns());
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window.Progress1->value() >= 5, 60000);
    QVERIFY(window.Running());
    QElapsedTimer clock;
    clock.start();
    form_.reset();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(qobject_cast<TForm5*>(top) == nullptr);
}

void Unit5Test::droppedFileLandsInTheBox() {
    const std::string text = Links({{{"10", "20", "0.5", "100"}, 3}});
    TForm5& window = Prepare("# typed first\n");
    QTemporaryDir folder;
    QFile file(folder.filePath("class.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    QWidget* surface = window.Memo1->viewport();
    const QPoint at(30, 30);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &drop);
    QCOMPARE(window.Memo1->toPlainText().toStdString(), "# typed first\n" + text);
    QVERIFY(ReplayToTheEnd(window));
    QCOMPARE(window.Pool()->Done(), 3u);
}

void Unit5Test::openFileReplacesTheBoxsText() {
    const std::string text = Links({{{"5", "50", "0.3", "200"}, 2}});
    TForm5& window = Prepare("typed, to be replaced\n");
    QTemporaryDir folder;
    QFile file(folder.filePath("class.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
    file.close();
    // The dialog is modal: answer it from a timer once it shows, typing the
    // whole path as a user would; one still open seconds later is rejected,
    // so that a dialog that refuses the answer fails the test, not hangs it.
    bool answered = false;
    QElapsedTimer since;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            if (answered) {
                if (since.elapsed() > 5000) {
                    qWarning() << "the open dialog did not take" << file.fileName();
                    dialog->reject();
                    answer.stop();
                }
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr || dialog->acceptMode() != QFileDialog::AcceptOpen) {
                qWarning() << "not an open dialog with a file name box";
                dialog->reject();
                answer.stop();
                return;
            }
            name->setText(file.fileName());
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
            since.start();
        }
    });
    answer.start(20);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    answer.stop();
    QVERIFY(answered);
    QCOMPARE(window.Memo1->toPlainText().toStdString(), text);
    QVERIFY(boxes_->Seen.empty());
}

void Unit5Test::enterStartsALineCtrlEnterReplays() {
    const std::string text = Links({{{"10", "20", "0.5", "100"}, 2}});
    TForm5& window = Prepare(text.substr(0, text.size() - 1));
    QSignalSpy ended(&window, &TForm5::ReplayEnded);
    QTest::keyClick(window.Memo1, Qt::Key_Return);
    QCOMPARE(window.Memo1->toPlainText().toStdString(), text);
    QVERIFY(ended.isEmpty() && !window.Pool().has_value());
    QTest::keyClick(window.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!ended.isEmpty() || ended.wait(60000));
    QCOMPARE(window.Pool()->Done(), 2u);
    QCOMPARE(window.Memo1->toPlainText().toStdString(), text);
}

KIRVO_WINDOW_TEST_MAIN(Unit5Test)
#include "Unit5Test.moc"
