// Writes drawing/FontWidths.cpp: the advances of the windows' three faces as
// Qt measures them from the font files, with every pair of neighbouring
// characters whose shaped width is not the sum of their advances (kerning).
// Usage: FontWidthsTool > drawing/FontWidths.cpp (offscreen, at ratio 1).
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <cmath>
#include <cstdio>
#include <vector>

#include "FontWidthCodes.h"
#include "TApplication.h"
#include "TChart.h"

namespace {

// The text of code point code.
QString Character(char32_t code) { return QString::fromUcs4(&code, 1); }

// text's shaped advance in font, 1/64 pixel (Qt's own unit, so exact).
long Advance64(const QFontMetricsF& metrics, const QString& text) {
    return std::lround(metrics.horizontalAdvance(text) * 64.0);
}

// Prints the table of font named name.
void PrintFace(const char* name, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QFontMetrics whole(font);
    std::vector<long> advances;
    std::printf("\n// %s: %s, %d px.\nconstexpr GlyphAdvance k%sGlyphs[] = {\n", name,
                qPrintable(QFontInfo(font).family()), font.pixelSize(), name);
    for (const char32_t code : kMeasuredCodes) {
        advances.push_back(Advance64(metrics, Character(code)));
        std::printf("    {0x%04X, %ld},\n", static_cast<unsigned>(code), advances.back());
    }
    std::printf("};\nconstexpr PairAdjust k%sPairs[] = {\n", name);
    int pairs = 0;
    for (std::size_t a = 0; a < std::size(kMeasuredCodes); ++a) {
        for (std::size_t b = 0; b < std::size(kMeasuredCodes); ++b) {
            const long adjust = Advance64(metrics, Character(kMeasuredCodes[a]) + Character(kMeasuredCodes[b])) - advances[a] - advances[b];
            if (adjust == 0) continue;
            ++pairs;
            std::printf("    {0x%04X, 0x%04X, %ld},\n", static_cast<unsigned>(kMeasuredCodes[a]),
                        static_cast<unsigned>(kMeasuredCodes[b]), adjust);
        }
    }
    // An empty array is not C++: a pair that never occurs stands in.
    if (pairs == 0) std::printf("    {0, 0, 0},\n");
    std::printf("};\n\n}  // namespace\n\nconst FaceTable& %s() {\n"
                "    static const FaceTable table{%d, %d, k%sGlyphs, k%sPairs};\n    return table;\n}\n\nnamespace {\n",
                name, whole.height(), whole.ascent(), name, name);
}

}  // namespace

int main(int argc, char** argv) {
    kirvo::platform::TApplication application(argc, argv);
    const QFont bitmap = kirvo::platform::TApplication::WindowFontAt(1.0);
    if (QFontInfo(bitmap).family() != QStringLiteral("MS Sans Serif")) {
        std::fprintf(stderr, "FontWidthsTool: the bitmap font \"MS Sans Serif\" is missing (fonts-wine)\n");
        return 1;
    }
    std::printf("// The advances of the windows' faces, written by tests/drawing/FontWidthsTool\n"
                "// from the font files as Qt 6 reads and shapes them; do not edit.\n"
                "#include \"WidthTableMeasure.h\"\n\nnamespace kirvo::drawing {\nnamespace {\n");
    PrintFace("BitmapWindowWidths", bitmap);
    PrintFace("ScalableWindowWidths", kirvo::platform::TApplication::ScalableFace());
    PrintFace("ChartWidths", kirvo::platform::TChart::ChartFont());
    std::printf("\n}  // namespace\n}  // namespace kirvo::drawing\n");
    return 0;
}
