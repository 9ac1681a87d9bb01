// The "Repeat Run" window: Run repeats the main window's boxes' run as kirvo
// --replicates does, on a thread of its own, and gives kirvo's summary and
// CSV exactly; the progress bar and its words advance to the end; Stop
// leaves the replicates 1..k done and nothing else; Enter runs; a count or a
// text that kirvo or the main window would refuse is refused in their words
// and the last results stay; the window answers while the experiment's
// theory is worked out; closing the window or the program while an
// experiment goes stops it; the copies are the experiment's CSV, link and
// command.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "AbsorptionHistogram.h"
#include "KirvoOptions.h"
#include "PlatformTestMain.h"
#include "ReplicateCsv.h"
#include "ReplicateDrawing.h"
#include "ReplicateExperiment.h"
#include "ReplicateReport.h"
#include "ReplicateTally.h"
#include "StallWatch.h"
#include "Unit1Fixture.h"
#include "Unit4.h"

using kirvo::TForm4;

namespace {

// An experiment's texts (demes, size, Initial Q, generations), seed and count.
struct Experiment {
    QString Demes, Size, Q, Generations;
    std::uint64_t Seed;
    std::uint32_t Count;

    kirvo::ParameterTexts Texts() const {
        return {Demes.toStdString(), Size.toStdString(), Q.toStdString(), Generations.toStdString()};
    }
};

// Long enough replicates that the progress shows several steps on the way.
const Experiment kSteps{"100", "100", "0.5", "2000", 1234, 200};
// An experiment whose exact-chain theory (2N = 500, to absorption) takes a
// second or more to work out.
const Experiment kSlowTheory{"10", "250", "0.5", "30000", 3, 20};
// Short replicates, many more than a test waits for: Stop ends them.
const Experiment kMany{"10", "20", "0.5", "100", 99, 1000000};

// What the same experiment gives run directly through the core.
struct Direct {
    std::string Report;  // the summary text
    std::string Csv;     // header and lines
};

Direct RunDirectly(const Experiment& e, std::uint32_t count) {
    const kirvo::ReplicateExperiment experiment(e.Texts(), ".", e.Seed, count, 2);
    kirvo::ReplicateTally tally(experiment.CheckedParameters());
    std::string csv = kirvo::ReplicateCsvHeader();
    experiment.Run([&](const kirvo::ReplicateResult& result) {
        tally.Add(result);
        csv += kirvo::ReplicateCsvLine(result);
    });
    return {kirvo::drawing::ReplicateReportText(tally), csv};
}

// The core's description of the first `done` replicates of e, running or not.
QString DirectDescription(const Experiment& e, std::uint32_t done, bool running) {
    const kirvo::ReplicateExperiment experiment(e.Texts(), ".", e.Seed, done, 2);
    kirvo::ReplicateTally tally(experiment.CheckedParameters());
    kirvo::AbsorptionHistogram histogram(experiment.CheckedParameters());
    experiment.Run([&](const kirvo::ReplicateResult& result) {
        tally.Add(result);
        histogram.Add(result);
    });
    return QString::fromStdString(kirvo::drawing::ReplicateDescription(tally, histogram, e.Count, running));
}

// One picture the window showed.
struct Shown {
    QString Description;  // its description
    std::uint32_t Done;   // replicates in the tally then
    bool Running;         // whether the experiment went on
};

// kirvo's message for a --replicates text; empty when it takes the text.
QString KirvoRefusal(const QString& count) {
    try {
        kirvo::cli::ParseOptions({"--replicates", count.toStdString()});
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// The lines of a CSV text.
int Lines(const std::string& csv) { return static_cast<int>(std::count(csv.begin(), csv.end(), '\n')); }

}  // namespace

class Unit4Test : public Unit1Fixture {
    Q_OBJECT
private slots:
    void runGivesKirvosSummaryAndCsv();
    void progressAdvancesToTheEnd();
    void windowAnswersWhileTheoryIsWorkedOut();
    void stopLeavesTheReplicatesDoneAndNothingElse();
    void enterInTheBoxRuns();
    void refusedCountKeepsTheLastResults_data();
    void refusedCountKeepsTheLastResults();
    void refusedTextsSayWhatRunSays();
    void closingTheWindowStopsTheExperiment();
    void closingTheProgramWhileItGoesEndsCleanly();
    void copiesAreTheExperiments();

private:
    // The replicate window with e's texts in the main window's boxes, its count typed and its seed fixed.
    TForm4& Prepare(const Experiment& e);
    // Runs with a click on Run; whether the experiment ended within a minute.
    bool RunToTheEnd(TForm4& repeat);
};

TForm4& Unit4Test::Prepare(const Experiment& e) {
    if (!ShowMain()) qWarning() << "the main window never became active";
    SetTexts(e.Demes, e.Size, e.Q, e.Generations);
    TForm4& repeat = form_->RepeatWindow();
    repeat.UseSeed(e.Seed);
    repeat.ShowAndActivate();
    if (!QTest::qWaitForWindowActive(&repeat)) qWarning() << "the replicate window never became active";
    Type(repeat.Edit1, QString::number(e.Count));
    return repeat;
}

bool Unit4Test::RunToTheEnd(TForm4& repeat) {
    QSignalSpy ended(&repeat, &TForm4::ExperimentEnded);
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    return !ended.isEmpty() || ended.wait(60000);
}

void Unit4Test::runGivesKirvosSummaryAndCsv() {
    TForm4& repeat = Prepare(kSteps);
    QVERIFY(RunToTheEnd(repeat));
    QVERIFY(boxes_->Seen.empty());
    QVERIFY(repeat.Tally().has_value());
    const std::string report = kirvo::drawing::ReplicateReportText(*repeat.Tally());
    const Direct direct = RunDirectly(kSteps, kSteps.Count);
    QCOMPARE(report, direct.Report);
    QCOMPARE(repeat.Csv(), direct.Csv);
    // kirvo itself: the CSV on its standard output, the summary on its standard error.
    QProcess kirvo;
    kirvo.start(KIRVO_PATH, {"--demes", kSteps.Demes, "--size", kSteps.Size, "--initial-q", kSteps.Q, "--generations",
                             kSteps.Generations, "--seed", QString::number(kSteps.Seed), "--replicates",
                             QString::number(kSteps.Count)});
    QVERIFY(kirvo.waitForFinished(60000));
    QCOMPARE(kirvo.exitCode(), 0);
    QCOMPARE(kirvo.readAllStandardOutput().toStdString(), repeat.Csv());
    QCOMPARE(kirvo.readAllStandardError().toStdString(), report);
}

void Unit4Test::progressAdvancesToTheEnd() {
    TForm4& repeat = Prepare(kSteps);
    std::vector<int> values;
    std::vector<QString> said;
    std::vector<QString> pictured;
    connect(repeat.Progress1, &QProgressBar::valueChanged, this, [&](int value) {
        values.push_back(value);
        said.push_back(repeat.Label2->Caption());
        pictured.push_back(repeat.Image1->accessibleDescription());
    });
    QVERIFY(RunToTheEnd(repeat));
    QVERIFY(!values.empty());
    QCOMPARE(values.back(), static_cast<int>(kSteps.Count));
    QCOMPARE(repeat.Progress1->maximum(), static_cast<int>(kSteps.Count));
    // It grew on the way, step by step, and never went back.
    int between = 0;
    for (std::size_t i = 1; i < values.size(); ++i) QVERIFY(values[i] > values[i - 1]);
    for (int value : values) between += value > 0 && value < static_cast<int>(kSteps.Count);
    QVERIFY2(between >= 2, qPrintable(QString::number(between)));
    // The words beside the bar, and what a screen reader hears of it, name the replicates done.
    QCOMPARE(repeat.Progress1->accessibleName(), repeat.Label2->Caption());
    for (std::size_t i = 0; i < values.size(); ++i) {
        QVERIFY2(said[i].startsWith(QString("%1 of %2 replicates").arg(values[i]).arg(kSteps.Count)), qPrintable(said[i]));
        // Once replicates are done the picture no longer waits for the theory.
        if (values[i] > 0) QVERIFY(pictured[i] != QString(TForm4::kPreparing));
    }
    QVERIFY(repeat.Button1->isEnabled());
    QVERIFY(!repeat.Button2->isEnabled());
}

void Unit4Test::windowAnswersWhileTheoryIsWorkedOut() {
    TForm4& repeat = Prepare(kSlowTheory);
    // The longest the window's thread went without answering a 10 ms timer, from the click to the end.
    QSignalSpy ended(&repeat, &TForm4::ExperimentEnded);
    StallWatch stalls;
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    stalls.CallReturned();
    // Until the theory is there the picture says it is being worked out.
    QCOMPARE(repeat.Image1->accessibleDescription(), QString(TForm4::kPreparing));
    QVERIFY(!ended.isEmpty() || ended.wait(120000));
    stalls.Stop();
    QVERIFY2(stalls.Longest() < 500, qPrintable(QString("the window did not answer for %1 ms").arg(stalls.Longest())));
    QCOMPARE(repeat.Tally()->Replicates(), std::uint64_t{kSlowTheory.Count});
    QVERIFY(repeat.Tally()->HasExactTimes());
    QVERIFY(repeat.Image1->accessibleDescription() != QString(TForm4::kPreparing));
}

void Unit4Test::stopLeavesTheReplicatesDoneAndNothingElse() {
    TForm4& repeat = Prepare(kMany);
    std::vector<Shown> pictures;
    connect(&repeat, &TForm4::PictureShown, this, [&](const QString& description) {
        if (repeat.Tally()) pictures.push_back({description, std::uint32_t(repeat.Tally()->Replicates()), repeat.Running()});
    });
    QSignalSpy ended(&repeat, &TForm4::ExperimentEnded);
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    QVERIFY(repeat.Running());
    // Run gives way to Stop while it goes.
    QVERIFY(!repeat.Button1->isEnabled());
    QVERIFY(repeat.Button2->isEnabled());
    // Stopped once a picture of the replicates so far was shown.
    QTRY_VERIFY_WITH_TIMEOUT(!pictures.empty() && repeat.Progress1->value() >= 1000, 30000);
    QTest::mouseClick(repeat.Button2, Qt::LeftButton);
    QVERIFY(!ended.isEmpty() || ended.wait(30000));
    QVERIFY(!repeat.Running());
    const auto done = static_cast<std::uint32_t>(repeat.Tally()->Replicates());
    QVERIFY2(done >= 1000 && done < kMany.Count, qPrintable(QString::number(done)));
    // Exactly the replicates 1..done: the experiment of done replicates from the same seed.
    const Direct direct = RunDirectly(kMany, done);
    QCOMPARE(kirvo::drawing::ReplicateReportText(*repeat.Tally()), direct.Report);
    QCOMPARE(repeat.Csv(), direct.Csv);
    QCOMPARE(Lines(repeat.Csv()), static_cast<int>(done) + 1);
    QCOMPARE(repeat.Progress1->value(), static_cast<int>(done));
    QVERIFY(repeat.Label2->Caption().startsWith(QString("%1 of %2 replicates").arg(done).arg(kMany.Count)));
    // Every picture, while it went and at the end, was the core's of the replicates done then.
    QVERIFY(pictures.size() >= 2);
    QVERIFY(pictures.front().Running);
    QVERIFY(!pictures.back().Running);
    QCOMPARE(pictures.back().Done, done);
    for (const Shown& picture : pictures) {
        QCOMPARE(picture.Description, DirectDescription(kMany, picture.Done, picture.Running));
    }
    QCOMPARE(repeat.Image1->accessibleDescription(), pictures.back().Description);
    QVERIFY(repeat.Button1->isEnabled());
    QVERIFY(!repeat.Button2->isEnabled());
    // Stop had the focus and is disabled now: Run takes it, so Enter or Space runs again.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(repeat.Button1));
    QVERIFY(boxes_->Seen.empty());
}

void Unit4Test::enterInTheBoxRuns() {
    TForm4& repeat = Prepare(kSteps);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(repeat.Edit1));
    QSignalSpy ended(&repeat, &TForm4::ExperimentEnded);
    QTest::keyClick(repeat.Edit1, Qt::Key_Return);
    QVERIFY(!ended.isEmpty() || ended.wait(60000));
    QCOMPARE(repeat.Tally()->Replicates(), std::uint64_t{kSteps.Count});
    QVERIFY(boxes_->Seen.empty());
}

void Unit4Test::refusedCountKeepsTheLastResults_data() {
    QTest::addColumn<QString>("count");
    QTest::newRow("zero") << "0";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("over kirvo's most") << "1000001";
    QTest::newRow("negative") << "-5";
}

void Unit4Test::refusedCountKeepsTheLastResults() {
    QFETCH(QString, count);
    const QString refusal = KirvoRefusal(count);
    QVERIFY2(!refusal.isEmpty(), "kirvo takes this count");
    Experiment small = kSteps;
    small.Count = 20;
    TForm4& repeat = Prepare(small);
    QVERIFY(RunToTheEnd(repeat));
    const std::string csv = repeat.Csv();
    Type(repeat.Edit1, count);
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    QCOMPARE(boxes_->Seen[0].Text.remove(QChar(0x200B)), TApplication::BoxText(refusal).remove(QChar(0x200B)));
    QVERIFY(!repeat.Running());
    QCOMPARE(repeat.Csv(), csv);
    QCOMPARE(repeat.Begun()->Count, small.Count);
}

void Unit4Test::refusedTextsSayWhatRunSays() {
    Experiment bad = kSteps;
    bad.Size = "0";
    TForm4& repeat = Prepare(bad);
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    QVERIFY(!repeat.Running());
    QVERIFY(!repeat.Begun().has_value());
    // The same box, word for word, as the main window's Run shows.
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t{2});
    QCOMPARE(boxes_->Seen[0].Text, boxes_->Seen[1].Text);
    QCOMPARE(boxes_->Seen[0].Title, boxes_->Seen[1].Title);
}

void Unit4Test::closingTheWindowStopsTheExperiment() {
    TForm4& repeat = Prepare(kMany);
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(repeat.Progress1->value() >= 100, 30000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!repeat.isVisible());
    // Stopped and taken in at once: the window shows the replicates done when it opens again.
    QVERIFY(!repeat.Running());
    const auto done = static_cast<std::uint32_t>(repeat.Tally()->Replicates());
    QVERIFY(done >= 100 && done < kMany.Count);
    QCOMPARE(repeat.Progress1->value(), static_cast<int>(done));
    QCOMPARE(repeat.Csv(), RunDirectly(kMany, done).Csv);
    QTest::qWait(3 * TForm4::kTakeInterval);
    QCOMPARE(repeat.Tally()->Replicates(), std::uint64_t{done});
}

void Unit4Test::closingTheProgramWhileItGoesEndsCleanly() {
    TForm4& repeat = Prepare(kMany);
    QTest::mouseClick(repeat.Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(repeat.Progress1->value() >= 100, 30000);
    QVERIFY(repeat.Running());
    // The program ends: the main window and with it the replicate window go, the experiment's thread is joined.
    QElapsedTimer clock;
    clock.start();
    form_.reset();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(qobject_cast<TForm4*>(window) == nullptr);
}

void Unit4Test::copiesAreTheExperiments() {
    Experiment comma = kSteps;
    comma.Count = 30;
    TForm4& repeat = Prepare(comma);
    // Before the first experiment there is nothing to copy.
    for (const TButton* copy : {repeat.Button5, repeat.Button6, repeat.Button7}) QVERIFY(!copy->isEnabled());
    QVERIFY(RunToTheEnd(repeat));
    for (const TButton* copy : {repeat.Button5, repeat.Button6, repeat.Button7}) QVERIFY(copy->isEnabled());
    QTest::mouseClick(repeat.Button5, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), repeat.Csv());
    QTest::mouseClick(repeat.Button6, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString(KIRVO_WEB_ADDRESS) + "#demes=100&size=100&initial-q=0.5&generations=2000&seed=1234&replicates=30");
    QTest::mouseClick(repeat.Button7, Qt::LeftButton);
    const QString command = QGuiApplication::clipboard()->text();
    QCOMPARE(command,
             QString("LC_ALL=C kirvo --demes 100 --size 100 --initial-q 0.5 --generations 2000 --seed 1234 --replicates 30"));
    // Copy Picture: the picture's pixels as the window shows them.
    QTest::mouseClick(repeat.Button3, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32),
             repeat.Image1->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    // Changing the boxes afterwards does not change what the experiment was.
    Type(form_->Edit1, "7");
    QTest::mouseClick(repeat.Button7, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), command);
}

KIRVO_WINDOW_TEST_MAIN(Unit4Test)
#include "Unit4Test.moc"
