// Executes a drawing (drawing/DrawOp.h) on a canvas with TCanvas's operations:
// the window's pixel canvas, or the vector canvas of the SVG and PDF pictures.
#pragma once

#include <QString>

#include <stdexcept>
#include <type_traits>
#include <variant>

#include "DrawOp.h"
#include "PainterDrawing.h"

namespace kirvo {

// Draws drawing on surface, which offers SetBrushColor, SetBrushSolid,
// Rectangle, Line and TextOut as TCanvas does. The canvas pen is black and
// 1 pixel wide, and TextOut writes at a cell's top-left: an operation asking
// for anything else throws std::invalid_argument("The canvas cannot draw this operation").
template <typename Surface>
void DrawOnCanvas(Surface& surface, const drawing::Drawing& drawing) {
    const auto refuse = [] { throw std::invalid_argument("The canvas cannot draw this operation"); };
    const auto solidBlack = [](drawing::Rgb pen, int width) { return pen == drawing::kBlack && width == 1; };
    for (const drawing::DrawOp& op : drawing) {
        std::visit(
            [&](const auto& step) {
                using Step = std::decay_t<decltype(step)>;
                if constexpr (std::is_same_v<Step, drawing::FrameRect>) {
                    if (!solidBlack(step.Pen, 1)) refuse();
                    surface.SetBrushSolid(step.Fill.has_value());
                    if (step.Fill) surface.SetBrushColor(platform::QtColour(*step.Fill));
                    surface.Rectangle(step.Area.Left, step.Area.Top, step.Area.Right(), step.Area.Bottom());
                } else if constexpr (std::is_same_v<Step, drawing::Line>) {
                    if (!solidBlack(step.Pen, step.PenWidth) || step.Style != drawing::LineStyle::Solid) refuse();
                    surface.Line(step.From.X, step.From.Y, step.To.X, step.To.Y);
                } else if constexpr (std::is_same_v<Step, drawing::Polyline>) {
                    if (!solidBlack(step.Pen, step.PenWidth)) refuse();
                    for (std::size_t i = 1; i < step.Points.size(); ++i) {
                        surface.Line(step.Points[i - 1].X, step.Points[i - 1].Y, step.Points[i].X, step.Points[i].Y);
                    }
                } else if constexpr (std::is_same_v<Step, drawing::Text>) {
                    if (step.Ink != drawing::kBlack || step.Placement != drawing::Align::TopLeft || step.Upward || step.Clipped) refuse();
                    surface.SetBrushSolid(step.Fill.has_value());
                    if (step.Fill) surface.SetBrushColor(platform::QtColour(*step.Fill));
                    surface.TextOut(step.Area.Left, step.Area.Top, QString::fromStdString(step.Words));
                } else {
                    // A bare fill or a clip: the canvas outlines every rectangle and clips nothing.
                    refuse();
                }
            },
            op);
    }
}

}  // namespace kirvo
