#include "PictureWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "NumberTexts.h"
#include "PictureFile.h"
#include "PlotState.h"
#include "PlotFrame.h"
#include "SimulationError.h"
#include "TApplication.h"
#include "TChart.h"
#include "TImage.h"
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

}  // namespace

QFont PictureWriter::VectorFont() {
    QFont font(kVectorFontFamily);
    font.setPixelSize(kVectorFontPixels);
    return font;
}

PictureWriter::Kind PictureWriter::KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png") return Kind::Png;
    if (suffix == "svg") return Kind::Svg;
    if (suffix == "pdf") return Kind::Pdf;
    throw SimulationError(("A picture is a .png, .svg or .pdf file, not '" + path + "'").toStdString());
}

QRect PictureWriter::PartRect(TForm1& form, Part part) {
    if (part == Part::Plot) return {0, 0, kPlotBoxWidth, kPlotBoxHeight};
    if (part == Part::Chart) return {form.Chart1->mapTo(&form, QPoint(0, 0)), form.Chart1->size()};
    return {QPoint(0, 0), form.size()};
}

QByteArray PictureWriter::Picture(TForm1& form, Kind kind, Part part) {
    const QRect area = PartRect(form, part);
    const QString title = form.windowTitle().trimmed();
    const auto paint = [&](QPainter& painter) { PaintArea(form, painter, area); };
    if (kind == Kind::Svg) return Svg(area.size(), title, paint);
    if (kind == Kind::Pdf) return Pdf(area.size(), title, paint);
    return Png(form, area);
}

QByteArray PictureWriter::Picture(platform::TImage& image, Kind kind, const QString& title) {
    // The vector picture's texts are laid out in the font they are written in.
    const auto paint = [&](QPainter& painter) {
        image.Paint(painter, platform::TImage::Fonts(VectorFont(), platform::TChart::ChartFont()));
    };
    if (kind == Kind::Svg) return Svg(image.size(), title, paint);
    if (kind == Kind::Pdf) return Pdf(image.size(), title, paint);
    return Png(image.Image());
}

void PictureWriter::Write(platform::TImage& image, const QString& path, const QString& title) {
    PictureFile::Write(path, Picture(image, KindOf(path), title));
}

void PictureWriter::Write(TForm1& form, const QString& path, Part part) {
    PictureFile::Write(path, Picture(form, KindOf(path), part));
}

QByteArray PictureWriter::Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray PictureWriter::Png(TForm1& form, const QRect& area) {
    const QImage window = WindowImage(form);
    // The part's device pixels: on a scaled screen each window pixel is ratio x ratio of them.
    const qreal ratio = window.devicePixelRatio();
    const QRect pixels(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                       QPoint(qRound((area.right() + 1) * ratio) - 1, qRound((area.bottom() + 1) * ratio) - 1));
    return Png(window.copy(pixels));
}

QByteArray PictureWriter::Svg(QSize size, const QString& title, const VectorPaint& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(kPixelsPerInch);
    svg.setTitle(title);
    QPainter painter(&svg);
    paint(painter);
    painter.end();
    return bytes;
}

QByteArray PictureWriter::Pdf(QSize size, const QString& title, const VectorPaint& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(title);
    pdf.setResolution(kPixelsPerInch);
    // One page exactly the size of the picture at 96 pixels per inch.
    const QSizeF points = QSizeF(size) * 72.0 / kPixelsPerInch;
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    paint(painter);
    painter.end();
    return bytes;
}

void PictureWriter::PaintArea(TForm1& form, QPainter& painter, const QRect& area) {
    // The whole figure, moved so that the area's corner is the page's, and
    // cut to a part's area (the whole window needs no cut).
    if (area != QRect(QPoint(0, 0), form.size())) painter.setClipRect(QRect(QPoint(0, 0), area.size()));
    painter.translate(-area.topLeft());
    PaintVector(form, painter, VectorFont());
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
