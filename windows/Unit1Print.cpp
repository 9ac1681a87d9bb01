// Print: one page with the image of the main window's client area, at its
// physical size on the default printer.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include "SimulationError.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WindowPrint.h"

namespace {

// Ends the page and the job however printing ends.
class PageGuard {
public:
    PageGuard(QPainter& painter, bool& printing) : painter_(painter), printing_(printing) { printing_ = true; }
    ~PageGuard() {
        if (painter_.isActive()) painter_.end();
        printing_ = false;
    }
    PageGuard(const PageGuard&) = delete;
    PageGuard& operator=(const PageGuard&) = delete;

private:
    QPainter& painter_;
    bool& printing_;
};

// Throws when the page did not reach printerName's queue. Qt's print
// engine hands the finished page to CUPS when the painter ends and keeps
// CUPS's answer to itself; CUPS keeps it as this thread's last error.
void CheckHandedOver(const QPrinter& printer, const QString& printerName) {
    const bool refused = printer.outputFormat() == QPrinter::NativeFormat && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!refused && printer.printerState() != QPrinter::Error) return;
    const QString answer = refused ? QString::fromUtf8(cupsLastErrorString()) : QStringLiteral("the print job failed");
    throw kirvo::SimulationError(
        QStringLiteral("The page could not be handed to the printer %1: %2").arg(printerName, answer).toStdString());
}

}  // namespace

namespace kirvo {

void TForm1::PrintWindow() {
    if (printing_) throw kirvo::SimulationError("Printing in progress");
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) throw kirvo::SimulationError("There is no default printer currently selected");
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printer.setDocName("");
    QPainter painter;
    if (!painter.begin(&printer)) throw kirvo::SimulationError("Printer selected is not valid");
    {
        PageGuard page(painter, printing_);
        // The window's pixels go to paper as they are: no lossy (JPEG) encoding of
        // its 1-pixel lines and text.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const QImage image = WindowImage(*this);
        const QSize printerDpi(printer.logicalDpiX(), printer.logicalDpiY());
        const QSize screenDpi(logicalDpiX(), logicalDpiY());
        const QSize printable = printer.pageLayout().paintRectPixels(printer.resolution()).size();
        // The image may hold more pixels than the window (a scaled screen); its size on paper is the window's.
        const QSize windowPixels = image.deviceIndependentSize().toSize();
        const QSize onPaper = FitWithin(PhysicalSize(windowPixels, printerDpi, screenDpi), printable);
        painter.drawImage(QRect(QPoint(0, 0), onPaper), image);
    }
    CheckHandedOver(printer, defaultPrinter.printerName());
}

}  // namespace kirvo
