// A QR symbol's modules drawn alike everywhere: whole pixels per module, the
// quiet zone kept, every dark module dark and every light one light.
#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>
#include <vector>

#include "QrCodeDrawing.h"
#include "Rgb.h"

namespace kirvo::drawing {
namespace {

// The drawing painted into a side x side grid of colours.
std::vector<Rgb> Painted(const Drawing& drawing, int side) {
    // The starting colour is neither of the two expected ones, so a pixel that no rectangle covers
    // fails the comparison.
    std::vector<Rgb> pixels(static_cast<std::size_t>(side * side), Rgb{1, 2, 3});
    for (const DrawOp& op : drawing) {
        // std::get throws if an operation is something other than a filled rectangle, so the
        // drawing has to consist of fills alone. They are painted in order, a later one over an
        // earlier one, with Right() and Bottom() just outside the area.
        const auto& fill = std::get<FillRect>(op);
        for (int y = fill.Area.Top; y < fill.Area.Bottom(); ++y) {
            for (int x = fill.Area.Left; x < fill.Area.Right(); ++x) {
                pixels[static_cast<std::size_t>(y * side + x)] = fill.Colour;
            }
        }
    }
    return pixels;
}

TEST(QrCodeDrawingTest, ModulesAreWholeSquaresInsideTheQuietZone) {
    for (const int size : {21, 41, 57}) {
        std::vector<std::uint8_t> dark(static_cast<std::size_t>(size * size));
        // The i / 3 term shifts the pattern along, so that dark modules do not simply fall on each
        // third index: 0 is dark, 3 is light and 5 is dark. Swapped rows and columns or a shift by
        // one module would show.
        for (std::size_t i = 0; i < dark.size(); ++i) dark[i] = static_cast<std::uint8_t>((i * 7 + i / 3) % 3 == 0);
        const int side = 400;
        const std::vector<Rgb> pixels = Painted(QrCodeDrawing(dark, size, side), side);
        // Whole division gives the largest pitch at which the symbol and both quiet zones fit. The
        // pixels left over go to the margins, and an odd one to the right and bottom.
        const int pitch = side / (size + 2 * kQrQuietModules);
        const int origin = (side - pitch * size) / 2;
        ASSERT_GE(origin, kQrQuietModules * pitch);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int row = (y - origin) / pitch, column = (x - origin) / pitch;
                // Division rounds towards zero, so a pixel just before the origin would also give
                // row 0; y and x are therefore compared with the origin themselves.
                const bool inside = y >= origin && x >= origin && row < size && column < size;
                const bool expectDark = inside && dark[static_cast<std::size_t>(row * size + column)] != 0;
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * side + x)], expectDark ? kBlack : kWhite)
                    << "size " << size << " at " << x << "," << y;
            }
        }
    }
}

TEST(QrCodeDrawingTest, RefusesModulesThatDoNotFit) {
    // In turn: 20 is no QR size, the modules are fewer than 21 x 21, and 177 modules cannot get a
    // whole pixel each in 150.
    EXPECT_THROW(QrCodeDrawing(std::vector<std::uint8_t>(20 * 20), 20, 400), std::invalid_argument);
    EXPECT_THROW(QrCodeDrawing(std::vector<std::uint8_t>(21 * 20), 21, 400), std::invalid_argument);
    EXPECT_THROW(QrCodeDrawing(std::vector<std::uint8_t>(177 * 177), 177, 150), std::invalid_argument);
}

TEST(QrCodeDrawingTest, OnlyAWebAddressNeedsNoNote) {
    const struct {
        const char* Address;
        bool Note;
    } cases[] = {
        {"https://school.example/kirvo/", false}, {"HTTP://10.0.0.5:8000/", false},
        {"file:///home/t/kirvo-simulation.html", true}, {"/usr/share/kirvo/index.html", true}, {"", true},
        {"httpx://a/", true},
    };
    for (const auto& c : cases) {
        for (const CodeNoteFor front : {CodeNoteFor::Desktop, CodeNoteFor::Page}) {
            const auto note = CodeAddressNote(c.Address, front);
            EXPECT_EQ(!note[0].empty() && !note[1].empty(), c.Note) << c.Address;
        }
    }
    EXPECT_NE(CodeAddressNote("file:///k.html", CodeNoteFor::Desktop)[1].find("KIRVO_WEB_ADDRESS"), std::string::npos);
}

}  // namespace
}  // namespace kirvo::drawing
