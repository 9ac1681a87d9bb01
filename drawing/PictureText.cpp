/*
 * Turns words into Text operations: WrappedLines fills each line with as many words as the
 * measured width allows, and AddParagraph stacks the lines as LineText cells until the area is
 * full.
 */
#include "PictureText.h"

#include <utility>

#include "PictureColours.h"

namespace kirvo::drawing {

Text LineText(std::string words, int left, int top, Face face, const TextMeasure& measure) {
    const Box cell{left, top, measure.Advance(face, words), measure.LineHeight(face)};
    return Text{std::move(words), cell, Align::TopLeft, face, kPictureText, std::nullopt};
}

std::vector<std::string> WrappedLines(std::string_view words, int width, Face face, const TextMeasure& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < words.size()) {
        // Only the plain space breaks; a no-break space stays inside its word.
        std::size_t end = words.find(' ', start);
        if (end == std::string_view::npos) end = words.size();
        const std::string_view word = words.substr(start, end - start);
        start = end + 1;
        // Spaces in a row or at either end yield empty words; skipping them leaves single spaces.
        if (word.empty()) continue;
        std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        // The first word of a line is taken whatever its width, so no empty line is ever pushed.
        if (!line.empty() && measure.Advance(face, longer) > width) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

int AddParagraph(Drawing& drawing, std::string_view words, const Box& area, Face face, const TextMeasure& measure) {
    const int lineHeight = measure.LineHeight(face);
    int top = area.Top;
    for (std::string& line : WrappedLines(words, area.Width, face, measure)) {
        // Lines that do not fit are dropped: at 15 rows each in an area of 40, two are drawn, as a
        // third would end at 45.
        if (top + lineHeight > area.Bottom()) break;
        drawing.emplace_back(LineText(std::move(line), area.Left, top, face, measure));
        top += lineHeight;
    }
    return top;
}

}  // namespace kirvo::drawing
