// The drawing surface of a window: pixels kept in an image, shown under the
// window's controls.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

class QPainter;
class QWidget;

namespace kirvo::platform {

// Drawing with immediate effect on a window's kept surface image. The pen is
// always solid black, 1 pixel wide; lines are not antialiased. The image is
// kept at the screen's device resolution, so that text stays sharp on a
// scaled screen: each client-area pixel covers a block of about ratio x ratio
// image pixels (exactly one at ratio 1).
class TCanvas {
public:
    // surface: the widget the image is shown on (client-area coordinates); size: least image size, pixels.
    TCanvas(QWidget& surface, QSize size);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Brush colour used by Rectangle and by TextOut's opaque cell.
    void SetBrushColor(QColor color);
    // true: Rectangle and TextOut fill with the brush; false: they leave the background.
    void SetBrushSolid(bool solid);
    // Filled with the brush, outlined with the pen; columns left..right-1, rows top..bottom-1.
    void Rectangle(int left, int top, int right, int bottom);
    // Pen line from (x0, y0) towards (x1, y1); the end point itself is not painted.
    void Line(int x0, int y0, int x1, int y1);
    // Text with its cell's top-left at (x, y), in the window font; cell filled with the brush when solid.
    void TextOut(int x, int y, const QString& text);
    // The font TextOut writes in: the window font of the primary screen.
    static QFont TextFont();
    // The kept pixels, at device resolution (its devicePixelRatio is the
    // screen's); transparent where nothing was drawn. At ratio 1 pixel (x, y)
    // is client-area pixel (x, y).
    const QImage& Image() const;
    // Makes every pixel transparent again (nothing drawn).
    void Clear();
    // Shows the pixels drawn since the last push, unless one happened less than ~16 ms ago.
    void Present();
    // Shows the pixels drawn since the last push now.
    void PresentNow();
    // Grows the image to at least size (client pixels), keeping what was drawn.
    void EnsureSize(QSize size);
    // Paints the window colour and over it the kept pixels of area (client coordinates).
    void PaintArea(QPainter& painter, const QRect& area) const;

private:
    // Adds area (clipped to the image) to what the next push shows.
    void MarkDrawn(const QRect& area);
    // Sets every pixel of area (client pixels) to color, replacing what was there.
    void Fill(const QRect& area, QColor color);
    // Sets every image pixel of pixels (image coordinates, clipped to the image) to value (premultiplied ARGB).
    void FillPixels(const QRect& pixels, QRgb value);
    // Width of the pen's lines, image pixels: the ratio rounded, at least 1.
    int PenWidth() const;
    // Sets client pixel (x, y) to the pen colour; outside the image: nothing.
    void PlotPixel(int x, int y);
    // The image pixels that client-pixel area covers.
    QRect DeviceRect(const QRect& area) const;
    // The client pixels the image covers.
    QRect ClientRect() const;
    // The part of area the surface shows on screen: visible and not under a control.
    QRegion ShownPart(const QRect& area) const;
    // Puts region (surface coordinates) of the image on the screen at once.
    void PaintOnWindow(const QRegion& region);

    QWidget& surface_;           // widget the image is shown on
    qreal ratio_;                // image pixels per client pixel (the screen's device-pixel ratio), > 0
    QSize size_;                 // client pixels the image covers
    QImage image_;               // kept pixels, premultiplied ARGB, transparent = never drawn
    QColor brushColor_ = Qt::white;  // fill colour of Rectangle and opaque text cells
    bool brushSolid_ = true;     // whether Rectangle and TextOut fill with the brush
    QRect drawn_;                // bounding box of pixels drawn since the last push, client coordinates
    QElapsedTimer lastPush_;     // time since the last push to the screen; invalid before the first
};

}  // namespace kirvo::platform
