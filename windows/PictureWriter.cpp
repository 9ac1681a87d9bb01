#include "PictureWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "NumberTexts.h"
#include "PictureFile.h"
#include "PlotFrame.h"
#include "SimulationError.h"
#include "TApplication.h"
#include "Unit1.h"
#include "VectorCanvas.h"
#include "WindowPrint.h"

namespace kirvo {
namespace {

// The layout's density: a vector picture's pixel is 1/96 inch.
constexpr int kPixelsPerInch = 96;

// The vector pictures' text font. The window's bitmap "MS Sans Serif" is on
// few machines, and Qt's PDF writer cannot embed it (it writes a broken font
// description and text readers lose words); Arial (Liberation Sans where
// fontconfig stands it in) is everywhere, scalable, and at 11 pixels as high
// as the window font's characters. The chart draws in Arial already.
constexpr const char* kVectorFontFamily = "Arial";
constexpr int kVectorFontPixels = 11;

QFont VectorFont() {
    QFont font(kVectorFontFamily);
    font.setPixelSize(kVectorFontPixels);
    return font;
}

}  // namespace

PictureWriter::Kind PictureWriter::KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png") return Kind::Png;
    if (suffix == "svg") return Kind::Svg;
    if (suffix == "pdf") return Kind::Pdf;
    throw SimulationError(("A picture is a .png, .svg or .pdf file, not '" + path + "'").toStdString());
}

QByteArray PictureWriter::Picture(TForm1& form, Kind kind) {
    if (kind == Kind::Svg) return Svg(form);
    if (kind == Kind::Pdf) return Pdf(form);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WindowImage(form).save(&buffer, "PNG");
    return bytes;
}

void PictureWriter::Write(TForm1& form, const QString& path) {
    PictureFile::Write(path, Picture(form, KindOf(path)));
}

QByteArray PictureWriter::Svg(TForm1& form) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(form.size());
    svg.setViewBox(QRect(QPoint(0, 0), form.size()));
    svg.setResolution(kPixelsPerInch);
    svg.setTitle(form.windowTitle().trimmed());
    QPainter painter(&svg);
    PaintVector(form, painter, VectorFont());
    painter.end();
    return bytes;
}

QByteArray PictureWriter::Pdf(TForm1& form) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(form.windowTitle().trimmed());
    pdf.setResolution(kPixelsPerInch);
    // One page exactly the size of the client area at 96 pixels per inch.
    const QSizeF points = QSizeF(form.size()) * 72.0 / kPixelsPerInch;
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    PaintVector(form, painter, VectorFont());
    painter.end();
    return bytes;
}

void PictureWriter::PaintVector(TForm1& form, QPainter& painter, const QFont& textFont) {
    painter.fillRect(QRect(QPoint(0, 0), form.size()), platform::TApplication::ButtonFaceColor());
    PaintPlot(form, painter, textFont);
    PaintControls(form, painter, textFont);
}

void PictureWriter::PaintPlot(TForm1& form, QPainter& painter, const QFont& textFont) {
    const PlotTrace& trace = form.Trace();
    if (!trace.Framed()) return;
    painter.save();
    VectorCanvas canvas(painter, textFont);
    const std::string& separator = form.Simulation().DecimalSeparator;
    DrawPlotFrame(canvas, trace.Generations(), QString::fromStdString(RealToText(1.0L, separator)),
                  QString::fromStdString(RealToText(0.5L, separator)));
    for (int deme = 1; deme <= trace.Demes(); ++deme) canvas.Polyline(trace.Line(deme));
    painter.restore();
}

void PictureWriter::PaintControls(TForm1& form, QPainter& painter, const QFont& textFont) {
    const QFont windowFont = form.font();
    // Bottom to top, as they lie on the window: labels, then the other controls.
    for (QObject* child : form.Client()->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || !control->isVisible() || control->isWindow()) continue;
        // Controls in the window font take the picture's text font while they paint.
        const QFont own = control->font();
        const bool standIn = own.family() == windowFont.family() && textFont != windowFont;
        if (standIn) control->setFont(textFont);
        control->render(&painter, control->pos(), QRegion(), QWidget::DrawChildren);
        if (standIn) control->setFont(own);
    }
}

}  // namespace kirvo
