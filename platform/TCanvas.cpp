#include "TCanvas.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "LinePixels.h"
#include "TApplication.h"

namespace kirvo::platform {

namespace {

// Pushes closer together than this are merged, so a run shows at most ~60 frames a second.
constexpr qint64 kFrameMilliseconds = 16;
// The pen: solid black whatever the window colours are (the plot box is white).
constexpr QRgb kPen = 0xff000000;

// First image pixel of client pixel v at ratio; consecutive client pixels tile the image.
int DeviceEdge(int v, qreal ratio) { return static_cast<int>(std::lround(v * ratio)); }

// An image of size client pixels at ratio, every pixel transparent.
QImage BlankImage(QSize size, qreal ratio) {
    QImage image(DeviceEdge(size.width(), ratio), DeviceEdge(size.height(), ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

TCanvas::TCanvas(QWidget& surface, QSize size)
    : surface_(surface), ratio_(surface.devicePixelRatioF()), size_(size), image_(BlankImage(size, ratio_)) {}

void TCanvas::SetBrushColor(QColor color) { brushColor_ = color; }

void TCanvas::SetBrushSolid(bool solid) { brushSolid_ = solid; }

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    const QRect cells(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (!cells.isValid()) {
        return;
    }
    if (brushSolid_) {
        Fill(cells, brushColor_);
    }
    // At a fractional ratio client pixels cover 1 or 2 image pixels in turn:
    // each edge is drawn as wide as the pen, from the box's outer boundary
    // inwards, so the four edges match whichever pixels they fall on.
    const QRect box = DeviceRect(cells);
    const int pen = PenWidth();
    FillPixels(QRect(box.left(), box.top(), box.width(), pen), kPen);
    FillPixels(QRect(box.left(), box.bottom() - pen + 1, box.width(), pen), kPen);
    FillPixels(QRect(box.left(), box.top(), pen, box.height()), kPen);
    FillPixels(QRect(box.right() - pen + 1, box.top(), pen, box.height()), kPen);
    MarkDrawn(cells);
}

int TCanvas::PenWidth() const { return std::max(1, DeviceEdge(1, ratio_)); }

void TCanvas::Line(int x0, int y0, int x1, int y1) {
    drawing::ForEachLinePixel({x0, y0}, {x1, y1}, [this](int x, int y) { PlotPixel(x, y); });
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFont font = TextFont();
    const QFontMetrics metrics(font);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (brushSolid_) {
        Fill(cell, brushColor_);
    }
    // Painted at the image's device resolution: the font is rasterised for the
    // screen, not enlarged from client pixels. The text is black like the pen:
    // it stands on the plot box's white cells in every theme.
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kPen));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    MarkDrawn(cell);
}

QFont TCanvas::TextFont() { return TApplication::WindowFont(); }

const QImage& TCanvas::Image() const { return image_; }

void TCanvas::Clear() {
    image_.fill(Qt::transparent);
    MarkDrawn(ClientRect());
}

void TCanvas::Present() {
    if (!lastPush_.isValid() || lastPush_.elapsed() >= kFrameMilliseconds) {
        PresentNow();
    }
}

void TCanvas::PresentNow() {
    const QRect area = std::exchange(drawn_, QRect());
    lastPush_.start();
    const QRegion shown = ShownPart(area);
    if (!shown.isEmpty()) {
        PaintOnWindow(shown);
    }
}

void TCanvas::EnsureSize(QSize size) {
    const QSize wanted = size.expandedTo(size_);
    if (wanted == size_) {
        return;
    }
    QImage grown = BlankImage(wanted, ratio_);
    QPainter painter(&grown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = std::move(grown);
    size_ = wanted;
}

void TCanvas::MarkDrawn(const QRect& area) {
    drawn_ |= area & ClientRect();
}

void TCanvas::Fill(const QRect& area, QColor color) {
    FillPixels(DeviceRect(area), qPremultiply(color.rgba()));
    MarkDrawn(area);
}

void TCanvas::FillPixels(const QRect& pixels, QRgb value) {
    const QRect inside = pixels & image_.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(row + inside.left(), row + inside.right() + 1, value);
    }
}

void TCanvas::PlotPixel(int x, int y) {
    if (!ClientRect().contains(x, y)) {
        return;
    }
    if (ratio_ == 1.0) {
        // The plot's hot path: one pixel, no rectangle arithmetic.
        image_.setPixel(x, y, kPen);
        MarkDrawn(QRect(x, y, 1, 1));
        return;
    }
    Fill(QRect(x, y, 1, 1), QColor::fromRgba(kPen));
}

QRect TCanvas::DeviceRect(const QRect& area) const {
    const int left = DeviceEdge(area.left(), ratio_);
    const int top = DeviceEdge(area.top(), ratio_);
    return {left, top, DeviceEdge(area.left() + area.width(), ratio_) - left,
            DeviceEdge(area.top() + area.height(), ratio_) - top};
}

QRect TCanvas::ClientRect() const { return {QPoint(0, 0), size_}; }

QRegion TCanvas::ShownPart(const QRect& area) const {
    if (area.isEmpty() || !surface_.isVisible()) {
        return {};
    }
    // Drawing never shows over a control, whatever its own painting does.
    QRegion shown = surface_.visibleRegion() & area;
    for (QObject* child : surface_.children()) {
        const auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && control->isVisible() && !control->isWindow()) {
            shown -= control->geometry();
        }
    }
    return shown;
}

void TCanvas::PaintOnWindow(const QRegion& region) {
    QWidget* window = surface_.window();
    QBackingStore* store = window->backingStore();
    QWindow* handle = window->windowHandle();
    if (store == nullptr || handle == nullptr || !handle->isExposed() || store->size() != window->size()) {
        // Not on the screen yet: the next ordinary paint shows the image.
        surface_.update(region);
        return;
    }
    // Painting straight into the window's backing store shows these pixels
    // without flushing what other widgets only marked for repainting, as a
    // repaint() would: labels and chart keep their look until the run ends.
    const QPoint offset = surface_.mapTo(window, QPoint(0, 0));
    const QRegion onWindow = region.translated(offset);
    store->beginPaint(onWindow);
    {
        QPainter painter(store->paintDevice());
        painter.setClipRegion(onWindow);
        painter.translate(offset);
        PaintArea(painter, region.boundingRect());
    }
    store->endPaint();
    store->flush(onWindow, handle);
}

void TCanvas::PaintArea(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, TApplication::ButtonFaceColor());
    // Image pixels onto screen pixels one for one wherever the ratios agree.
    painter.drawImage(QRectF(area), image_, QRectF(DeviceRect(area)));
}

}  // namespace kirvo::platform
