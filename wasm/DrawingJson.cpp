/*
 * Writes a drawing as a JSON array with one object per operation, in drawing order. DrawingJson
 * visits each operation and overload resolution picks the Json function for its type, which builds
 * the object from the small helpers for colours, boxes, points and strings. The "op" key names the
 * kind of operation.
 */
#include "DrawingJson.h"

#include <cstdio>

namespace kirvo::wasm {
namespace {

std::string Colour(drawing::Rgb c) {
    // Exactly enough for '#', six hex digits and the terminator: 255, 128, 0 gives #ff8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.Red, c.Green, c.Blue);
    return text;
}

// This overload brings its own quotes because null must stand bare; the plain one returns none, so
// its callers write them around it.
std::string Colour(const std::optional<drawing::Rgb>& c) { return c ? "\"" + Colour(*c) + "\"" : "null"; }

std::string Number(int value) { return std::to_string(value); }

std::string BoxJson(const drawing::Box& b) {
    return "[" + Number(b.Left) + "," + Number(b.Top) + "," + Number(b.Width) + "," + Number(b.Height) + "]";
}

std::string PointJson(const drawing::Point& p) { return "[" + Number(p.X) + "," + Number(p.Y) + "]"; }

// A JSON string: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& words) {
    std::string text = "\"";
    for (const char character : words) {
        // Where char is signed, bytes from 0x80 up would be negative, pass the test for control
        // characters and be escaped wrongly. As unsigned they are copied unchanged, which keeps
        // UTF-8 text whole.
        const auto c = static_cast<unsigned char>(character);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text += escape;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + "\"";
}

std::string Json(const drawing::FillRect& op) {
    return R"({"op":"fill","box":)" + BoxJson(op.Area) + R"(,"colour":")" + Colour(op.Colour) + "\"}";
}

std::string Json(const drawing::FrameRect& op) {
    return R"({"op":"frame","box":)" + BoxJson(op.Area) + R"(,"fill":)" + Colour(op.Fill) + R"(,"pen":")" +
           Colour(op.Pen) + "\"}";
}

std::string Json(const drawing::Line& op) {
    return R"({"op":"line","from":)" + PointJson(op.From) + R"(,"to":)" + PointJson(op.To) + R"(,"pen":")" +
           Colour(op.Pen) + R"(","width":)" + Number(op.PenWidth) + R"(,"dotted":)" +
           (op.Style == drawing::LineStyle::Dotted ? "true" : "false") + "}";
}

std::string Json(const drawing::Polyline& op) {
    std::string points;
    // The comma goes before each point but the first, so an empty list gives [].
    for (const drawing::Point& p : op.Points) points += (points.empty() ? "" : ",") + PointJson(p);
    return R"({"op":"polyline","points":[)" + points + R"(],"pen":")" + Colour(op.Pen) + R"(","width":)" +
           Number(op.PenWidth) + "}";
}

std::string Json(const drawing::Text& op) {
    return R"({"op":"text","words":)" + Quoted(op.Words) + R"(,"box":)" + BoxJson(op.Area) + R"(,"align":")" +
           (op.Placement == drawing::Align::Centre ? "centre" : "topleft") + R"(","face":")" +
           (op.Font == drawing::Face::Chart ? "chart" : "window") + R"(","ink":")" + Colour(op.Ink) + R"(","fill":)" +
           Colour(op.Fill) + R"(,"upward":)" + (op.Upward ? "true" : "false") + R"(,"clipped":)" +
           (op.Clipped ? "true" : "false") + "}";
}

std::string Json(const drawing::Clip& op) {
    // A clip without an area is written as a null box, so the key is present either way.
    return R"({"op":"clip","box":)" + (op.Area ? BoxJson(*op.Area) : std::string("null")) + "}";
}

}  // namespace

std::string DrawingJson(const drawing::Drawing& drawing) {
    std::string json = "[";
    for (const drawing::DrawOp& op : drawing) {
        // More than the opening bracket means an operation has already been written.
        if (json.size() > 1) json += ",";
        // A new alternative in DrawOp needs a Json overload above, or this call does not compile.
        json += std::visit([](const auto& each) { return Json(each); }, op);
    }
    return json + "]";
}

// The result includes its surrounding quotes, ready to be placed as a JSON value.
std::string JsonString(std::string_view words) { return Quoted(std::string(words)); }

}  // namespace kirvo::wasm
