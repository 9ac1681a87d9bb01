// Drawing operations as JSON, the form the page's executor reads.
#pragma once

#include <string>
#include <string_view>

#include "DrawOp.h"

namespace kirvo::wasm {

// The drawing as a JSON array, one object per operation in painting order:
//   {"op":"fill","box":[left,top,width,height],"colour":"#rrggbb"}
//   {"op":"frame","box":[…],"fill":"#rrggbb"|null,"pen":"#rrggbb"}
//   {"op":"line","from":[x,y],"to":[x,y],"pen":"#rrggbb","width":1,"dotted":false}
//   {"op":"polyline","points":[[x,y],…],"pen":"#rrggbb","width":1}
//   {"op":"text","words":"…","box":[…],"align":"topleft"|"centre","face":"window"|"chart",
//    "ink":"#rrggbb","fill":"#rrggbb"|null,"upward":false,"clipped":false}
//   {"op":"clip","box":[…]|null}
// Boxes and points are logical pixels; see DrawOp.h for what each means.
std::string DrawingJson(const drawing::Drawing& drawing);

// words as a JSON string, quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view words);

}  // namespace kirvo::wasm
