// kirvo --image: the run through the real main window, offscreen, and its
// picture, or its theory window's, in a file; an experiment's picture as the
// replicate window draws it, and a class's pooled runs as the class window does.
#include "RunFigure.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "FormLayout.h"
#include "PictureWriter.h"
#include "PoolDrawing.h"
#include "ReplicateDrawing.h"
#include "TApplication.h"
#include "TImage.h"
#include "Unit1.h"
#include "Unit3.h"

namespace kirvo::cli {
namespace {

// Qt's notes about the offscreen platform (no runtime directory, no raising
// of windows) mean nothing to a kirvo user; its errors still show.
void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "kirvo: %s\n", qPrintable(message));
}

// The application object kirvo needs for the window: offscreen, whatever
// display the user has, so no window shows, on a screen scaled by scale
// whatever scaling the user's environment asks for, so that a figure's
// pixels depend on its options alone.
std::unique_ptr<platform::TApplication> OffscreenApplication(std::uint32_t scale) {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    qInstallMessageHandler(QuietNotes);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's own high-DPI path: the screen's scale, as QT_SCALE_FACTOR gives a real one.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    for (const char* other : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR",
                              "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"}) {
        qunsetenv(other);
    }
    static int argc = 1;
    static char name[] = "kirvo";
    static char* argv[] = {name, nullptr};
    return std::make_unique<platform::TApplication>(argc, argv);
}

PictureWriter::Part WindowPart(FigurePart part) {
    if (part == FigurePart::Plot) return PictureWriter::Part::Plot;
    if (part == FigurePart::Chart) return PictureWriter::Part::Chart;
    return PictureWriter::Part::Window;
}

}  // namespace

void WriteRunFigure(const ParameterTexts& texts, std::uint64_t seed, const std::string& path, std::uint32_t scale,
                    FigurePart part) {
    const auto application = OffscreenApplication(scale);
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
    if (part == FigurePart::Theory) {
        TForm3& theory = form.TheoryWindow();
        PictureWriter::Write(*theory.Image1, QString::fromStdString(path), theory.windowTitle());
        return;
    }
    PictureWriter::Write(form, QString::fromStdString(path), WindowPart(part));
}

void WriteReplicateFigure(const ReplicateTally& tally, AbsorptionHistogram& histogram, std::uint32_t requested,
                          const std::string& path, std::uint32_t scale) {
    const auto application = OffscreenApplication(scale);
    // The replicate window's picture control, alone: the same sheet, fonts and drawing.
    const drawing::ControlLayout& place = drawing::FindControl(drawing::RepeatWindowLayout(), "Image1");
    platform::TImage image(nullptr, QRect(0, 0, place.Width, place.Height));
    image.SetPicture(
        [&](const drawing::TextMeasure& measure) { return drawing::ReplicateDrawing(tally, histogram, requested, measure); },
        QString::fromStdString(drawing::ReplicateDescription(tally, histogram, requested)));
    PictureWriter::Write(image, QString::fromStdString(path), platform::FormLayoutOf(drawing::RepeatWindowLayout()).Caption);
}

void WritePoolFigure(const ClassPool& pool, const std::string& path, std::uint32_t scale) {
    const auto application = OffscreenApplication(scale);
    // The class window's picture control, alone: the same sheet, fonts and drawing.
    const drawing::ControlLayout& place = drawing::FindControl(drawing::ClassWindowLayout(), "Image1");
    platform::TImage image(nullptr, QRect(0, 0, place.Width, place.Height));
    image.SetPicture([&](const drawing::TextMeasure& measure) { return drawing::PoolDrawing(pool, measure); },
                     QString::fromStdString(drawing::PoolDescription(pool)));
    PictureWriter::Write(image, QString::fromStdString(path), platform::FormLayoutOf(drawing::ClassWindowLayout()).Caption);
}

}  // namespace kirvo::cli
