// A drawing laid out at its own origin, moved to its place in a larger one.
#pragma once

#include "DrawOp.h"

namespace kirvo::drawing {

// Every operation of drawing shifted right by dx and down by dy pixels.
Drawing MovedDrawing(Drawing drawing, int dx, int dy);

}  // namespace kirvo::drawing
