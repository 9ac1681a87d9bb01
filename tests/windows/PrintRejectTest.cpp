// Print on a default queue that refuses jobs (a CUPS queue after cupsreject):
// an error box names the printer and CUPS's answer, no job is queued, and the
// next Print is refused the same way, not as "Printing in progress".
//
// The queue is the test setup's Kirvo_Reject (scripts/lib/services.sh); this
// program makes it its own default through the PRINTER variable, which CUPS
// reads before its own default, so the shared default queue is left alone.
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

#include "ErrorBoxWatcher.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

using kirvo::TForm1;
using kirvo::TForm2;

namespace {

// The refusing queue the test setup adds.
constexpr auto kRefusingQueue = "Kirvo_Reject";

// lpstat's output for arguments in the C locale; empty when it fails.
QString Lpstat(const QStringList& arguments) {
    QProcess lpstat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    lpstat.setProcessEnvironment(environment);
    lpstat.start(QStringLiteral("lpstat"), arguments);
    if (!lpstat.waitForFinished(30000) || lpstat.exitCode() != 0) return {};
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput());
}

// Every job line of the queue, pending or finished.
QSet<QString> Jobs() {
    const QStringList lines = Lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"),
                                      QString::fromLatin1(kRefusingQueue)})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QSet<QString> jobs;
    for (const QString& line : lines) jobs.insert(line.section(QLatin1Char(' '), 0, 0));
    return jobs;
}

}  // namespace

class PrintRejectTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedPageIsReportedAndNothingIsQueued();
};

void PrintRejectTest::initTestCase() {
    const QString state = Lpstat({QStringLiteral("-a"), QString::fromLatin1(kRefusingQueue)});
    if (!state.contains(QStringLiteral("not accepting"))) {
        QSKIP("no refusing CUPS queue Kirvo_Reject (scripts/test adds it)");
    }
}

void PrintRejectTest::refusedPageIsReportedAndNothingIsQueued() {
    ErrorBoxWatcher boxes;
    TForm1 form;
    TForm2 help;
    form.UseHelpWindow(help);
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(boxes.Seen.empty());
    const QSet<QString> before = Jobs();

    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(boxes.Seen.size(), std::size_t{1});
    const QString message = boxes.Seen.front().Text;
    QVERIFY2(message.startsWith(QStringLiteral("The page could not be handed to the printer Kirvo_Reject: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("not accepting jobs")), qPrintable(message));
    QCOMPARE(boxes.Seen.front().Title, kirvo::platform::TApplication::Title());
    QCOMPARE(boxes.Seen.front().Icon, QMessageBox::Critical);
    QCOMPARE(Jobs(), before);

    // The failed Print is over: the next one is refused by the queue again.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(boxes.Seen.size(), std::size_t{2});
    QCOMPARE(boxes.Seen.back().Text, message);
}

int main(int argc, char** argv) {
    // Before the application object: Qt's CUPS support reads the default printer once.
    qputenv("PRINTER", kRefusingQueue);
    qputenv("LPDEST", kRefusingQueue);
    kirvo::platform::TApplication application(argc, argv);
    PrintRejectTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PrintRejectTest.moc"
