/*
 * Shifts a drawing by visiting each operation with a Mover, which adds the offset to its positions
 * and leaves sizes alone.
 */
#include "MovedDrawing.h"

namespace kirvo::drawing {
namespace {

// std::visit needs an overload for every alternative of DrawOp, so a new operation does not
// compile until it has one here.
struct Mover {
    int Dx = 0;
    int Dy = 0;

    void Move(Point& p) const {
        p.X += Dx;
        p.Y += Dy;
    }
    void Move(Box& box) const {
        box.Left += Dx;
        box.Top += Dy;
    }
    void operator()(FillRect& op) const { Move(op.Area); }
    void operator()(FrameRect& op) const { Move(op.Area); }
    void operator()(Line& op) const {
        Move(op.From);
        Move(op.To);
    }
    void operator()(Polyline& op) const {
        for (Point& p : op.Points) Move(p);
    }
    void operator()(Text& op) const { Move(op.Area); }
    void operator()(Clip& op) const {
        // A Clip that ends the clipping has no area to move.
        if (op.Area) Move(*op.Area);
    }
};

}  // namespace

Drawing MovedDrawing(Drawing drawing, int dx, int dy) {
    const Mover mover{dx, dy};
    for (DrawOp& op : drawing) std::visit(mover, op);
    return drawing;
}

}  // namespace kirvo::drawing
