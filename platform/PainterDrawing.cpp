#include "PainterDrawing.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>

#include <optional>
#include <variant>

namespace kirvo::platform {
namespace {

// The one-pixel border just inside area, in pen.
void Outline(QPainter& painter, const QRect& area, const QColor& pen) {
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), pen);
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), pen);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), pen);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), pen);
}

// The painter's state while it draws a drawing.
struct PaintState {
    const QtTextMeasure& Fonts;                // the fonts behind the faces
    std::optional<drawing::Face> Face;         // face of the last text written; none before the first
};

// Each Paint draws one operation.
void Paint(QPainter& painter, const drawing::FillRect& step, PaintState&) {
    painter.fillRect(QtRect(step.Area), QtColour(step.Colour));
}

void Paint(QPainter& painter, const drawing::FrameRect& step, PaintState&) {
    if (step.Fill) painter.fillRect(QtRect(step.Area), QtColour(*step.Fill));
    Outline(painter, QtRect(step.Area), QtColour(step.Pen));
}

void Paint(QPainter& painter, const drawing::Line& step, PaintState&) {
    const Qt::PenStyle style = step.Style == drawing::LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine;
    painter.setPen(QPen(QtColour(step.Pen), step.PenWidth, style));
    painter.drawLine(step.From.X, step.From.Y, step.To.X, step.To.Y);
}

void Paint(QPainter& painter, const drawing::Polyline& step, PaintState&) {
    QPolygon points;
    for (const drawing::Point& p : step.Points) points << QPoint(p.X, p.Y);
    painter.setPen(QPen(QtColour(step.Pen), step.PenWidth));
    painter.drawPolyline(points);
}

void Paint(QPainter& painter, const drawing::Clip& step, PaintState&) {
    if (!step.Area) {
        painter.restore();
        return;
    }
    painter.save();
    painter.setClipRect(QtRect(*step.Area));
}

// Gives painter the font of face unless it has it: every font change starts a new group in an SVG picture.
void UseFace(QPainter& painter, drawing::Face face, PaintState& state) {
    if (state.Face == face) return;
    state.Face = face;
    const QFont& font = state.Fonts.FontOf(face);
    if (painter.font() != font) painter.setFont(font);
}

void Paint(QPainter& painter, const drawing::Text& step, PaintState& state) {
    const QRect area = QtRect(step.Area);
    const QString words = QString::fromStdString(step.Words);
    if (step.Fill) painter.fillRect(area, QtColour(*step.Fill));
    UseFace(painter, step.Font, state);
    painter.setPen(QtColour(step.Ink));
    if (step.Placement == drawing::Align::TopLeft) {
        painter.drawText(QPoint(area.left(), area.top() + state.Fonts.Ascent(step.Font)), words);
        return;
    }
    const int flags = Qt::AlignCenter | (step.Clipped ? 0 : Qt::TextDontClip);
    if (!step.Upward) {
        painter.drawText(area, flags, words);
        return;
    }
    // Turned a quarter anticlockwise about the box's bottom-left corner, the
    // text reads upward and fills the box.
    painter.save();
    painter.translate(area.left(), area.top() + area.height());
    painter.rotate(-90.0);
    painter.drawText(QRect(0, 0, area.height(), area.width()), flags, words);
    painter.restore();
}

}  // namespace

QColor QtColour(drawing::Rgb colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

drawing::Rgb RgbOf(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return drawing::Rgb{static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                        static_cast<std::uint8_t>(rgb.blue())};
}

QRect QtRect(const drawing::Box& box) { return QRect(box.Left, box.Top, box.Width, box.Height); }

void PaintDrawing(QPainter& painter, const drawing::Drawing& drawing, const QtTextMeasure& fonts) {
    PaintState state{fonts, std::nullopt};
    for (const drawing::DrawOp& op : drawing) {
        std::visit([&](const auto& step) { Paint(painter, step, state); }, op);
    }
}

}  // namespace kirvo::platform
