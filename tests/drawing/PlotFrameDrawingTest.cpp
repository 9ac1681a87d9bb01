// The plot frame's operations: what stands where, and the texts of the ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedMeasure.h"
#include "PlotFrameDrawing.h"

using namespace kirvo::drawing;

namespace {

// The texts of a frame, in painting order; they point into drawing.
std::vector<const Text*> Texts(const Drawing& drawing) {
    std::vector<const Text*> texts;
    for (const DrawOp& op : drawing) {
        // Other operations give null here and are skipped. The pointers hold only while the
        // drawing is alive and unchanged, so callers keep it in a named local.
        if (const auto* text = std::get_if<Text>(&op)) texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST(PlotFrameDrawingTest, BoxComesFirstWhiteWithBlackOutline) {
    const Drawing drawing = PlotFrameDrawing(100, "1", "0.5", FixedMeasure());
    // Must end the test on failure: front() of an empty drawing is undefined.
    ASSERT_FALSE(drawing.empty());
    const auto* box = std::get_if<FrameRect>(&drawing.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Area, (Box{0, 0, 685, 440}));
    EXPECT_EQ(box->Fill, kWhite);
    EXPECT_EQ(box->Pen, kBlack);
}

// The halves behind the third word: 101 gives 50.5, so "50"; 103 gives 51.5, so "52"; 1 gives 0.5,
// so "0".
TEST(PlotFrameDrawingTest, TextsStandInMeasuredWhiteCells) {
    struct Case {
        int Generations;
        std::vector<std::string> Words;
    };
    // The middle tick's text is half the limit, halves to even.
    const Case cases[] = {
        {100, {"0", "100", "50", "Generations", "1", "0,5", "Q"}},
        {101, {"0", "101", "50", "Generations", "1", "0,5", "Q"}},
        {103, {"0", "103", "52", "Generations", "1", "0,5", "Q"}},
        {1, {"0", "1", "0", "Generations", "1", "0,5", "Q"}},
    };
    for (const Case& c : cases) {
        const Drawing drawing = PlotFrameDrawing(c.Generations, "1", "0,5", FixedMeasure());
        const auto texts = Texts(drawing);
        // A differing count ends the test, because the loop indexes both lists by one position.
        ASSERT_EQ(texts.size(), c.Words.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->Words, c.Words[i]) << c.Generations;
            // Six pixels per byte: "Generations", 11 bytes, needs a cell 66 wide.
            EXPECT_EQ(texts[i]->Area.Width, 6 * static_cast<int>(c.Words[i].size()));
            EXPECT_EQ(texts[i]->Area.Height, FixedMeasure::kLineHeight);
            EXPECT_EQ(texts[i]->Fill, kWhite);
            EXPECT_EQ(texts[i]->Placement, Align::TopLeft);
        }
    }
}

TEST(PlotFrameDrawingTest, TickTextsHangUnderTheirTicks) {
    const Drawing drawing = PlotFrameDrawing(32767, "1", "0.5", FixedMeasure());
    const auto texts = Texts(drawing);
    ASSERT_EQ(texts.size(), 7u);
    // Corners follow painting order: 0, the limit, its half, Generations, 1, 0.5, Q. The
    // five-digit limit ends at 650 + 30 = 680, inside the 685 wide box, and tick texts end at 405
    // + 13 = 418, above Generations at 425.
    const std::vector<Point> corners{{25, 405}, {650, 405}, {340, 405}, {340, 425}, {15, 25}, {15, 205}, {5, 205}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ((Point{texts[i]->Area.Left, texts[i]->Area.Top}), corners[i]) << texts[i]->Words;
    }
}
