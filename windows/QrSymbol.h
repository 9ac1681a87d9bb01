// A QR symbol's modules, from Debian's libqrencode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kirvo {

// The modules of the QR symbol of a text, in byte (8-bit) mode at error
// correction level M (some 15 % of the symbol may be lost, a smudged screen
// or a far projector), in the smallest version that holds it.
class QrSymbol {
public:
    // Encodes text's bytes; throws SimulationError when no QR version holds them.
    explicit QrSymbol(const std::string& text);

    // Modules across (and down), 21..177.
    int Size() const { return size_; }
    // Size() x Size() modules row by row, 1 for dark, 0 for light (as QrCodeDrawing takes them).
    const std::vector<std::uint8_t>& Dark() const { return dark_; }

private:
    int size_ = 0;                   // modules across
    std::vector<std::uint8_t> dark_;  // the modules, row by row
};

}  // namespace kirvo
