// Checks shared by the tests of the pictures on white (Compare with Theory,
// Repeat Run): their words, that nothing leaves the picture, that every text
// fits its box as the surfaces measure it, and the colours' contrast.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColourContrast.h"
#include "DrawOp.h"
#include "TextMeasure.h"

namespace kirvo::drawing::testing {

// The texts of drawing in painting order.
inline std::vector<Text> TextsOf(const Drawing& drawing) {
    std::vector<Text> texts;
    for (const DrawOp& op : drawing) {
        if (const auto* text = std::get_if<Text>(&op)) texts.push_back(*text);
    }
    return texts;
}

// Every text's words in painting order, joined by spaces: a wrapped
// sentence reads whole again.
inline std::string AllWords(const Drawing& drawing) {
    std::string words;
    for (const Text& text : TextsOf(drawing)) words += (words.empty() ? "" : " ") + text.Words;
    return words;
}

// The polylines of drawing drawn in pen colour and width.
inline std::vector<Polyline> PolylinesOf(const Drawing& drawing, Rgb pen, int width) {
    std::vector<Polyline> lines;
    for (const DrawOp& op : drawing) {
        const auto* line = std::get_if<Polyline>(&op);
        if (line != nullptr && line->Pen == pen && line->PenWidth == width) lines.push_back(*line);
    }
    return lines;
}

// Whether box lies within width x height.
inline bool Inside(const Box& box, int width, int height) {
    return box.Left >= 0 && box.Top >= 0 && box.Right() <= width && box.Bottom() <= height;
}

// Whether a pen of penWidth centred on p stays within width x height.
inline bool Inside(const Point& p, int penWidth, int width, int height) {
    const int half = penWidth / 2;
    return p.X - half >= 0 && p.Y - half >= 0 && p.X + half < width && p.Y + half < height;
}

// Every operation of drawing within width x height.
inline void ExpectInside(const Drawing& drawing, int width, int height) {
    for (std::size_t i = 0; i < drawing.size(); ++i) {
        const DrawOp& op = drawing[i];
        if (const auto* fill = std::get_if<FillRect>(&op)) {
            EXPECT_TRUE(Inside(fill->Area, width, height)) << i;
        }
        if (const auto* frame = std::get_if<FrameRect>(&op)) {
            EXPECT_TRUE(Inside(frame->Area, width, height)) << i;
        }
        if (const auto* text = std::get_if<Text>(&op)) {
            EXPECT_TRUE(Inside(text->Area, width, height)) << i << " '" << text->Words << "'";
        }
        if (const auto* clip = std::get_if<Clip>(&op); clip != nullptr && clip->Area) {
            EXPECT_TRUE(Inside(*clip->Area, width, height)) << i;
        }
        if (const auto* line = std::get_if<Line>(&op)) {
            EXPECT_TRUE(Inside(line->From, line->PenWidth, width, height) &&
                        Inside(line->To, line->PenWidth, width, height))
                << i;
        }
        if (const auto* polyline = std::get_if<Polyline>(&op)) {
            for (const Point& p : polyline->Points) {
                EXPECT_TRUE(Inside(p, polyline->PenWidth, width, height)) << i << " at " << p.X << ", " << p.Y;
            }
        }
    }
}

// Every text at least as wide (a turned one as high) as measure makes its
// words, and as high as its face's line.
inline void ExpectTextsFit(const Drawing& drawing, const TextMeasure& measure) {
    for (const Text& text : TextsOf(drawing)) {
        const int across = text.Upward ? text.Area.Height : text.Area.Width;
        const int along = text.Upward ? text.Area.Width : text.Area.Height;
        EXPECT_LE(measure.Advance(text.Font, text.Words), across) << "'" << text.Words << "'";
        EXPECT_GE(along, measure.LineHeight(text.Font)) << "'" << text.Words << "'";
    }
}

// No two level texts share a pixel: none covers another.
inline void ExpectTextsApart(const Drawing& drawing) {
    const std::vector<Text> texts = TextsOf(drawing);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Box& a = texts[i].Area;
            const Box& b = texts[j].Area;
            const bool apart = a.Right() <= b.Left || b.Right() <= a.Left || a.Bottom() <= b.Top || b.Bottom() <= a.Top;
            EXPECT_TRUE(apart) << "'" << texts[i].Words << "' and '" << texts[j].Words << "'";
        }
    }
}

// Text at least 4.5:1 against background, solid lines and polylines at least
// 3:1 (dotted grid lines are guides and may be lighter).
inline void ExpectContrast(const Drawing& drawing, Rgb background) {
    for (const DrawOp& op : drawing) {
        if (const auto* text = std::get_if<Text>(&op)) {
            EXPECT_GE(ContrastRatio(text->Ink, text->Fill.value_or(background)), kLeastTextContrast)
                << "'" << text->Words << "'";
        }
        if (const auto* line = std::get_if<Polyline>(&op)) {
            EXPECT_GE(ContrastRatio(line->Pen, background), 3.0);
        }
        if (const auto* line = std::get_if<Line>(&op); line != nullptr && line->Style == LineStyle::Solid) {
            EXPECT_GE(ContrastRatio(line->Pen, background), 3.0);
        }
    }
}

}  // namespace kirvo::drawing::testing
