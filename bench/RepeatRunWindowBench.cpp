// One experiment through the Repeat Run window, offscreen, from Run to its
// end: timed as a whole process beside kirvo --replicates of the same
// count and seed (farm-bench pairs the two), and its output the same.
//
// Usage: kirvo_repeat_window_bench REPLICATES SEED [PNG]
// writes the window's CSV on stdout and its summary on stderr, as kirvo does;
// with PNG, also the window's client area at the end (the README's picture).
#include <QCoreApplication>
#include <QEventLoop>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ReplicateReport.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit4.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: kirvo_repeat_window_bench REPLICATES SEED [PNG]\n";
        return 2;
    }
    // Offscreen unless the caller chose a display: the figures are the program's, not the X server's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kirvo::platform::TApplication application(argc, argv);
    kirvo::platform::TApplication::RegisterWindowFont();
    kirvo::TForm1 main;
    kirvo::TForm4& repeat = main.RepeatWindow();
    repeat.UseSeed(std::strtoull(argv[2], nullptr, 10));
    repeat.Edit1->setText(QString::fromLocal8Bit(argv[1]));
    repeat.ShowAndActivate();
    QEventLoop ended;
    QObject::connect(&repeat, &kirvo::TForm4::ExperimentEnded, &ended, &QEventLoop::quit);
    repeat.Button1Click();
    if (repeat.Running()) ended.exec();
    std::cout << repeat.Csv();
    if (argc == 4 && !repeat.Client()->grab().save(QString::fromLocal8Bit(argv[3]))) {
        std::cerr << "cannot write " << argv[3] << '\n';
        return 1;
    }
    if (repeat.Tally()) std::cerr << kirvo::drawing::ReplicateReportText(*repeat.Tally());
    return repeat.Tally() && repeat.Tally()->Replicates() == repeat.Begun()->Count ? 0 : 1;
}
