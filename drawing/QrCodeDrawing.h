// A QR code as drawing operations: dark modules as squares on white with the
// four-module quiet zone a reader needs, as large as the picture allows in
// whole pixels, so that a projector shows it crisp. The modules come from a
// QR library (the desktop's and the page's); this draws them alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DrawOp.h"

namespace kirvo::drawing {

// Quiet zone round the symbol, modules.
inline constexpr int kQrQuietModules = 4;

// The picture of a symbol `size` modules wide (21..177), dark[row * size +
// column] nonzero for a dark module, in a square of side pixels: each module
// the same whole number of pixels, the symbol and its quiet zone centred.
// Throws std::invalid_argument when dark does not hold size x size modules or
// the symbol and its quiet zone need more than side pixels.
Drawing QrCodeDrawing(const std::vector<std::uint8_t>& dark, int size, int side);

// Whose window shows the code's note.
enum class CodeNoteFor {
    Desktop,  // the link is KIRVO_WEB_ADDRESS's, which a school sets
    Page,     // the link is the page's own address
};

// The two lines under the code for a link to address: both empty for an
// http or https address, which other devices can open; for any other (a
// file:// page, a folder) that other devices cannot open it and how to give
// it a web address.
std::array<std::string, 2> CodeAddressNote(const std::string& address, CodeNoteFor front);

}  // namespace kirvo::drawing
