// The width tables without Qt: the widths the README gives for both window
// faces, and a character the tables lack.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "WidthTableMeasure.h"

using namespace kirvo::drawing;

TEST(WidthTableMeasureTest, WindowFacesGiveTheDocumentedWidths) {
    struct Case {
        std::string Text;
        int Bitmap;    // MS Sans Serif, pixels
        int Scalable;  // Liberation Sans 11 px at 95 %, pixels
    };
    // "WHAT" is kerned in Liberation Sans ("AT").
    const Case cases[] = {{"Input Parameters", 80, 80}, {"No of Demes", 62, 61}, {"Result Summary", 76, 77},
                          {"Fix Demes", 49, 50},        {"Average Q", 51, 50},   {"Run", 20, 19},
                          {"Help", 22, 21},             {"Print", 21, 21},       {"Close", 26, 27},
                          {"0.905020352781547", 99, 96}, {"WHAT THE PROGRAM DOES:", 152, 145}};
    const WidthTableMeasure bitmap(WindowFace::Bitmap);
    const WidthTableMeasure scalable(WindowFace::Scalable);
    for (const Case& c : cases) {
        EXPECT_EQ(bitmap.Advance(Face::Window, c.Text), c.Bitmap) << c.Text;
        EXPECT_EQ(scalable.Advance(Face::Window, c.Text), c.Scalable) << c.Text;
    }
    EXPECT_EQ(bitmap.LineHeight(Face::Window), 13);
}

TEST(WidthTableMeasureTest, MultiByteSignsAreOneCharacterEach) {
    const WidthTableMeasure measure(WindowFace::Scalable);
    // U+2212 (minus) and U+202F (narrow no-break space), as a locale may write
    // a number: each decodes to a character of the table.
    EXPECT_GT(measure.Advance(Face::Chart, "\u2212"), measure.Advance(Face::Chart, "-"));
    EXPECT_GT(measure.Advance(Face::Chart, "1\u202F000"), measure.Advance(Face::Chart, "1000"));
}

TEST(WidthTableMeasureTest, CharacterWithoutWidthThrowsItsCode) {
    const WidthTableMeasure measure(WindowFace::Bitmap);
    try {
        measure.Advance(Face::Window, "caf\u00e9");
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "No width for U+00E9");
    }
}
