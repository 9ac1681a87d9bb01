/*
 * Measures UTF-8 text in whole pixels by looking it up in fixed width tables. Advance decodes the
 * text to code points, sums glyph advances and pair adjustments in 1/64 pixel, and rounds once at
 * the end. The constructor picks the table behind the window face, and the measuring methods all
 * go through TableOf, so a face's width, line height and ascent come from one table.
 */
#include "WidthTableMeasure.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kirvo::drawing {
namespace {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. E2 80 A6 starts as 2, becomes 0x80, then 0x2026.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        codes.push_back(code);
        i += length;
    }
    return codes;
}

// The advance of code in table, 1/64 pixel.
std::int32_t GlyphAdvanceOf(const FaceTable& table, char32_t code) {
    const auto found = std::lower_bound(table.Glyphs.begin(), table.Glyphs.end(), code,
                                        [](const GlyphAdvance& g, char32_t c) { return g.Code < c; });
    // lower_bound stops at the first entry not below code, so a missing character lands on a
    // larger neighbour or on the end, and both must be refused.
    if (found == table.Glyphs.end() || found->Code != code) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
        throw std::out_of_range(std::string("No width for ") + name);
    }
    return found->Advance;
}

// The adjustment of the pair (first, second) in table, 1/64 pixel; 0 when it has none.
std::int32_t PairAdjustOf(const FaceTable& table, char32_t first, char32_t second) {
    const auto found = std::lower_bound(table.Pairs.begin(), table.Pairs.end(), std::pair{first, second},
                                        [](const PairAdjust& p, std::pair<char32_t, char32_t> key) {
                                            return std::pair{p.First, p.Second} < key;
                                        });
    return found != table.Pairs.end() && found->First == first && found->Second == second ? found->Adjust : 0;
}

}  // namespace

WidthTableMeasure::WidthTableMeasure(WindowFace windowFace)
    : window_(windowFace == WindowFace::Bitmap ? BitmapWindowWidths() : ScalableWindowWidths()), chart_(ChartWidths()) {}

int WidthTableMeasure::Advance(Face face, std::string_view words) const {
    const FaceTable& table = TableOf(face);
    const std::vector<char32_t> codes = CodePoints(words);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        sum += GlyphAdvanceOf(table, codes[i]);
        if (i > 0) sum += PairAdjustOf(table, codes[i - 1], codes[i]);
    }
    // Adding 32, half a pixel, before the shift rounds: 95 gives 1, 96 gives 2. Rounding each
    // character instead would let the errors add up.
    return static_cast<int>((sum + 32) >> 6);
}

int WidthTableMeasure::LineHeight(Face face) const { return TableOf(face).LineHeight; }

int WidthTableMeasure::Ascent(Face face) const { return TableOf(face).Ascent; }

const FaceTable& WidthTableMeasure::TableOf(Face face) const { return face == Face::Chart ? chart_ : window_; }

}  // namespace kirvo::drawing
