// The windows' pictures as files. The main window's: PNG (the client area's
// pixels, as Print takes them), SVG or PDF (the same figure in vectors: the
// plot frame, one polyline per deme, the chart, labels, boxes and buttons,
// text as text, in Arial where the window writes in its bitmap font). A
// picture of the core (TImage): PNG its pixels as the screen shows them, SVG
// or PDF its drawing laid out and written in Arial.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace kirvo {

namespace platform {
class TImage;
}

class TForm1;

class PictureWriter {
public:
    enum class Kind { Png, Svg, Pdf };

    // What the picture shows.
    enum class Part {
        Window,  // the whole client area
        Plot,    // the plot box alone
        Chart,   // the chart alone
    };

    // The kind named by path's suffix, in any case; throws SimulationError
    // for any other suffix.
    static Kind KindOf(const QString& path);

    // Where part lies in form's client area, in its pixels.
    static QRect PartRect(TForm1& form, Part part);

    // The picture of part of form in kind's format; a PNG at the window's
    // device resolution.
    static QByteArray Picture(TForm1& form, Kind kind, Part part = Part::Window);

    // Writes the picture of part of form to path as PictureFile::Write does: a
    // regular file replaced only once the whole picture is written, a device
    // or FIFO fed directly; throws SimulationError when it cannot be written.
    static void Write(TForm1& form, const QString& path, Part part = Part::Window);

    // Paints the vector figure in client-area pixels on painter, its texts in
    // textFont where the window writes in its own font.
    static void PaintVector(TForm1& form, QPainter& painter, const QFont& textFont);

    // The picture of image in kind's format; title: the SVG's or PDF's title.
    static QByteArray Picture(platform::TImage& image, Kind kind, const QString& title);
    // Writes the picture of image to path as Write does for the main window.
    static void Write(platform::TImage& image, const QString& path, const QString& title);

    // The vector pictures' text font: Arial at 11 pixels.
    static QFont VectorFont();

private:
    // Paints a vector picture's content, its corner at the painter's origin.
    using VectorPaint = std::function<void(QPainter& painter)>;

    static QByteArray Png(const QImage& image);
    static QByteArray Png(TForm1& form, const QRect& area);
    // A vector picture of size pixels (96 to the inch) titled title, drawn by paint.
    static QByteArray Svg(QSize size, const QString& title, const VectorPaint& paint);
    static QByteArray Pdf(QSize size, const QString& title, const VectorPaint& paint);
    // Paints the vector figure's area on painter, its corner at painter's origin.
    static void PaintArea(TForm1& form, QPainter& painter, const QRect& area);
    static void PaintPlot(TForm1& form, QPainter& painter, const QFont& textFont);
    static void PaintControls(TForm1& form, QPainter& painter, const QFont& textFont);
};

}  // namespace kirvo
