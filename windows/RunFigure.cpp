// kirvo --image: the run through the real main window, offscreen, and its
// picture in a file.
#include "RunFigure.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "PictureWriter.h"
#include "TApplication.h"
#include "Unit1.h"

namespace kirvo::cli {
namespace {

// Qt's notes about the offscreen platform (no runtime directory, no raising
// of windows) mean nothing to a kirvo user; its errors still show.
void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "kirvo: %s\n", qPrintable(message));
}

// The application object kirvo needs for the window: offscreen, whatever
// display the user has, so no window shows.
std::unique_ptr<platform::TApplication> OffscreenApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    qInstallMessageHandler(QuietNotes);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kirvo";
    static char* argv[] = {name, nullptr};
    return std::make_unique<platform::TApplication>(argc, argv);
}

}  // namespace

void WriteRunFigure(const ParameterTexts& texts, std::uint64_t seed, const std::string& path) {
    const auto application = OffscreenApplication();
    TForm1 form;
    form.UseSeed(seed);
    form.Edit1->setText(QString::fromStdString(texts.DemeCount));
    form.Edit2->setText(QString::fromStdString(texts.DemeSize));
    form.Edit3->setText(QString::fromStdString(texts.InitialQ));
    form.Edit4->setText(QString::fromStdString(texts.Generations));
    form.ShowAndActivate();
    form.Button1Click();
    // The chart and the labels repaint once the run is over, as on the screen.
    QCoreApplication::processEvents();
    PictureWriter::Write(form, QString::fromStdString(path));
}

}  // namespace kirvo::cli
